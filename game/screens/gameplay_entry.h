#pragma once
// The ways the screens move to the gameplay view. Through the transition view, the camera is first framed on the
// current game's duel (a freshly prepared level's anchors are new objects; the view's old framing would point at
// the level that is gone). Refuses, with `NO_GAME_TO_PLAY_MESSAGE`, when there is no current game.
namespace Corvane::Controlling::Core {
class IGame;
class IProgression;
class ViewState;
}  // namespace Corvane::Controlling::Core

namespace Corvane::Dueling::CanvasControllers {

inline constexpr const char* NO_GAME_TO_PLAY_MESSAGE = "Cannot start playing: no level with a game is prepared.";

// The progression's current game, or none with the refusal logged (also without a progression).
Controlling::Core::IGame* CurrentGameOrRefuse(const Controlling::Core::IProgression* progression);
// Frames the view on the progression's current game and goes there through the transition view; false when refused.
bool GoToGameplayThroughTransition(const Controlling::Core::IProgression* progression,
                                   Controlling::Core::ViewState* gameplayView, const char* screen);

}  // namespace Corvane::Dueling::CanvasControllers
