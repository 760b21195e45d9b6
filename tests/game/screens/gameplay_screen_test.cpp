// The gameplay screen as shipped in the game scene, driven by bus events and real pointer input, with
// hand-made hit zones standing in for a gang.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/content/content.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/prefs/scoped_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_dump.h"
#include "game/actors/player_character_controller.h"
#include "game/actors/shot_aiming_data.h"
#include "game/actors/shot_target.h"
#include "game/actors/shot_target_definition.h"
#include "game/actors/weapon_controller.h"
#include "game/actors/weapon_definition.h"
#include "game/camera/camera_parameters.h"
#include "game/duel/duel_events.h"
#include "game/duel/shot_target_list.h"
#include "game/progress/player_progress.h"
#include "game/progression/game_manager.h"
#include "game/screens/countdown_canvas_controller.h"
#include "game/screens/gameplay_canvas_controller.h"
#include "game/screens/shot_target_marker.h"
#include "game/shell/application.h"
#include "game/shell/application_scene.h"
#include "game/shell/event_manager.h"
#include "game/shell/i_game.h"
#include "game/shell/view_state.h"

using namespace engine;
using Corvane::Controlling::Application;
using Corvane::Controlling::Core::ViewState;
using Corvane::Core::EventManager;
using Corvane::Dueling::PlayerProgress;
using Corvane::Dueling::ShotAimingData;
using Corvane::Dueling::ShotTarget;
using Corvane::Dueling::ShotTargetDefinition;
using Corvane::Dueling::ShotTargetList;
using Corvane::Dueling::CanvasControllers::CountdownCanvasController;
using Corvane::Dueling::CanvasControllers::GameplayCanvasController;
using Corvane::Dueling::CanvasControllers::ShotTargetMarker;
using Visibility = ShotTarget::TargetVisibilityType;

namespace {

// One hit zone as a test writes it down; Offer turns it into a ShotTarget with its own definition.
// Reputation sets the order on the bar, highest at the top, and a hidden zone is placed at 0
// instead of among the visible ones.
struct Zone {
  float reputation;
  float proximity;  // percent of the bar
  Visibility visibility = Visibility::Random;
  bool hidden = false;
};

class GameplayScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Screen::Reset();
    Input::ResetState();
    Application::Instance().ResetForTests();
    Audio::InitBackend(true);
    Random::InitState(1);
    ASSERT_TRUE(content.ok()) << content.errors().ToString();
    world.MakeCurrent();
    world.AddSystem<InputSystem>(input);
    content.MakeCurrent();
    content.Install(world);
    ASSERT_TRUE(world.LoadScene("GameScene"));
    Frame();
    screen = world.FindObjectOfType<GameplayCanvasController>(true);
    ASSERT_NE(screen, nullptr);
    bus = EventManager::Instance();
    bus->LogListenersToConsole = false;
    ViewState* gameplay = View("Gameplay");
    ASSERT_NE(gameplay, nullptr);
    Application::Instance().CurrentScene()->SetViewState(gameplay);
    Frame();
    // The store covers the lower half until the duel starts.
    bus->DispatchEvent(PlayerProgress::EVENT_HIDE_INGAME_STORE_CANVAS);
    Listen(Corvane::Dueling::DuelEvents::RegisterPlayerShot);
    Listen(Corvane::Dueling::DuelEvents::PlayerFirstInput);
    Listen(Corvane::Dueling::DuelEvents::PlayerStartDrag);
    Listen(Corvane::Dueling::DuelEvents::ForceEndGame);
  }
  void TearDown() override { Audio::Shutdown(); }

  void Frame() { world.Step(1.0f / 60.0f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The gun in hand, then the way a player reaches a level: main menu, the highest unfinished level, the gameplay
  // view and its start.
  void StartLevelWith(const char* weapon) {
    PlayerProgress::SetCurrentWeaponId(weapon);
    Application::Instance().CurrentScene()->SetViewState(View("MainMenu"));
    Frame();
    Corvane::Core::GameManager::Instance()->PrepareHighestUnfinishedLevel();
    Application::Instance().CurrentScene()->SetViewState(View("Gameplay"));
    Frame();
    bus->DispatchEvent(PlayerProgress::EVENT_START_LEVEL);
    Frames(2);
  }
  ViewState* View(const std::string& name) {
    for (ViewState* v : world.FindObjectsOfType<ViewState>(true))
      if (v->Name == name) return v;
    return nullptr;
  }
  void Listen(const Corvane::Core::EventType<ShotAimingData*>& event) {
    bus->StartListening(event, Corvane::Core::ObjectEvent::Listener::Make(this, "shot", [this](Object* o) {
                          seen.push_back("shot");
                          shots.push_back(ShotAimingData::SharedFrom(o));
                        }));
  }
  void Listen(const Corvane::Core::EventType<>& event) {
    const std::string name = event.Name;
    bus->StartListening(event, Corvane::Core::VoidEvent::Listener::Make(this, event.Name, [this, name] {
                          seen.push_back(name);
                        }));
  }

  // Hit zones on a stand-in actor, offered to the bar as the duel offers them.
  void Offer(const std::vector<Zone>& zones) {
    GameObject* actor = world.CreateGameObject("Gang member");
    list = std::make_shared<ShotTargetList>();
    for (size_t i = 0; i < zones.size(); ++i) {
      auto definition = std::make_shared<ShotTargetDefinition>();
      definition->Reputation = zones[i].reputation;
      definition->ShotBarProximity = zones[i].proximity;
      definitions.push_back(definition);
      auto* target = world.CreateGameObject("Zone " + std::to_string(i), &actor->transform())->AddComponent<ShotTarget>();
      target->Definition = definition;
      target->Visibility = zones[i].visibility;
      target->IsHiddenOnAimingBar = zones[i].hidden;
      list->Targets.emplace_back(target);
    }
    bus->DispatchEvent(PlayerProgress::EVENT_UPDATE_SHOT_TARGETS, list.get());
  }
  std::vector<ShotTargetMarker*> ActiveMarkers() const {
    std::vector<ShotTargetMarker*> out;
    for (const auto& m : screen->markers())
      if (m && m->gameObject().activeSelf()) out.push_back(m.Get());
    return out;
  }
  // Screen height (pixels) of a bar value: the bar's rectangle in the shipped layout.
  float BarY(float value) const {
    Rect r = screen->AimingBar->rectTransform()->GetScreenRect();
    return r.y + r.height * value;
  }
  void Send(InputEventType type, Vector2 p) { input->Enqueue(InputEvent::Pointer(type, p)); }
  // Height in screen pixels of the bar as drawn: the default speeds fill it once over that travel.
  float BarHeight() const { return screen->AimingBar->rectTransform()->GetScreenRect().height; }
  // A drag straight up from near the bottom of the screen that fills the bar to `value`, released there.
  void DragTo(float value, bool release = true) {
    const float x = 300.0f, y0 = 100.0f;
    Send(InputEventType::PointerDown, {x, y0});
    Frame();
    const float total = value * BarHeight();
    for (int step = 1; step <= 4; ++step) {
      Send(InputEventType::PointerMove, {x, y0 + total * static_cast<float>(step) / 4.0f});
      Frame();
    }
    if (release) {
      Send(InputEventType::PointerUp, {x, y0 + total});
      Frame();
    }
  }
  void EnableControls() { bus->DispatchEvent(PlayerProgress::EVENT_ENABLE_UI_GAME_CONTROLS, true); }

  // Members are built in this order and destroyed in reverse. Standing first, the preference scope
  // is in place before content and world exist and ends after both are gone, so a kill count or
  // weapon stored by a test stays within it.
  ScopedPrefs prefs;
  Content content = Content::Open(Content::DefaultRoot());
  World world;
  // Shared with the world's InputSystem: the fixture queues pointer events here and the system
  // takes them up when a frame is stepped.
  std::shared_ptr<ScriptedInputBackend> input = std::make_shared<ScriptedInputBackend>();
  GameplayCanvasController* screen = nullptr;
  EventManager* bus = nullptr;
  std::shared_ptr<ShotTargetList> list;
  std::vector<std::shared_ptr<ShotTargetDefinition>> definitions;
  std::vector<std::string> seen;
  std::vector<std::shared_ptr<ShotAimingData>> shots;
};

TEST_F(GameplayScreen, FourVisibleZonesStandFromTheTopDownInReputationOrderWithWindowsAndHints) {
  screen->MinimumShotTargetMarkerCount = screen->MaximumShotTargetMarkerCount = 4;
  Offer({{10, 10, Visibility::AlwaysShow}, {40, 4, Visibility::AlwaysShow}, {20, 6, Visibility::AlwaysShow},
         {30, 8, Visibility::AlwaysShow}, {99, 20, Visibility::NeverShow}});
  std::vector<ShotTargetMarker*> markers = ActiveMarkers();
  ASSERT_EQ(markers.size(), 4u);
  const float barHeight = screen->AimingBar->rectTransform()->rect().height;
  const auto* manager = Corvane::Core::GameManager::Instance();
  const float level = manager ? manager->GetPlayerAccuracyMultiplierForCurrentLevel() : 1.0f;
  float previousReputation = 1e9f;
  for (size_t i = 0; i < markers.size(); ++i) {
    const ShotTargetDefinition& d = *markers[i]->Target->Definition;
    EXPECT_LT(d.Reputation, previousReputation) << "highest reputation highest on the bar";
    previousReputation = d.Reputation;
    EXPECT_NE(d.Reputation, 99) << "a never-shown zone came onto the bar";
    const float spacing = 0.5f / static_cast<float>(markers.size() - 1);
    EXPECT_NEAR(markers[i]->ProgressbarPosition, 0.9f - spacing * static_cast<float>(i), 1e-4f);
    // The marker stands at its place beside the bar, its hot zone as high as the window.
    EXPECT_NEAR(markers[i]->UiTransform()->GetScreenRect().center().y, BarY(markers[i]->ProgressbarPosition), 1.0f);
    EXPECT_NEAR(markers[i]->HotZone->rectTransform()->rect().height, level * barHeight * d.ShotBarProximity / 100.0f, 0.01f);
    EXPECT_TRUE(markers[i]->AimHereAnimation->gameObject().activeSelf()) << "a player without a kill gets the hint";
  }
  // With a kill behind them, the next layout shows no hints.
  PlayerProgress::IncrementTotalKillCount();
  bus->DispatchEvent(PlayerProgress::EVENT_UPDATE_SHOT_TARGETS, list.get());
  for (ShotTargetMarker* m : ActiveMarkers()) EXPECT_FALSE(m->AimHereAnimation->gameObject().activeSelf());
}

TEST_F(GameplayScreen, AReleaseOnAMarkerHitsItAndOneOutsideEveryWindowMisses) {
  // Three visible zones stand at 0.9, 0.65 and 0.4. A proximity of 10 reaches 0.05 to each side,
  // so the two upper windows cover 0.85 to 0.95 and 0.60 to 0.70, and 0.78 falls in the gap
  // between them.
  Offer({{40, 10, Visibility::AlwaysShow}, {30, 10, Visibility::AlwaysShow}, {20, 10, Visibility::AlwaysShow}});
  EnableControls();
  DragTo(0.9f);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]->Target.Get(), list->Targets[0].Get());
  EXPECT_LT(shots[0]->DistanceToPerfect, 0.1f);
  EXPECT_EQ(seen, (std::vector<std::string>{"PlayerFirstInputEvent", "PlayerStartDragEvent", "shot"}));
  // The release empties the bar. The next drag relies on it, since its fill is added to what is
  // already there.
  EXPECT_FLOAT_EQ(screen->fill(), 0.0f);
  // Between two windows: a miss, drawn red.
  DragTo(0.78f);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_FALSE(shots[1]->Target);
  EXPECT_FLOAT_EQ(shots[1]->DistanceToPerfect, 1.0f);
  EXPECT_EQ(shots[1]->Color, Color::Red());
  // The first input is announced once per reset.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "PlayerFirstInputEvent"), 1);
}

// Every release says what it did in a word as well as a colour: a hit lights the picked zone's window and pulses
// its icon, a release outside every window says MISS; the word and the light go after the feedback's time.
TEST_F(GameplayScreen, EachReleaseShowsItsOutcomeInAWordAndLightsThePickedZone) {
  Offer({{40, 10, Visibility::AlwaysShow}, {30, 10, Visibility::AlwaysShow}, {20, 10, Visibility::AlwaysShow}});
  EnableControls();
  ASSERT_TRUE(screen->ShotFeedback);
  ASSERT_TRUE(screen->ShotFeedbackText);
  const std::vector<ShotTargetMarker*> markers = ActiveMarkers();
  ASSERT_EQ(markers.size(), 3u);
  const Color unlit = markers[0]->HotZone->color;
  struct Case {
    float value;
    const char* word;
    int lit;  // the marker whose zone lights, -1 for none
  } cases[] = {{0.9f, "PERFECT", 0}, {0.9f + 0.5f * 0.05f, "HIT", 0}, {0.78f, "MISS", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    DragTo(c.value);
    ASSERT_TRUE(screen->ShotFeedback->gameObject().activeInHierarchy());
    EXPECT_EQ(screen->ShotFeedbackText->text, c.word);
    // The word stands by the release, above the top marker's arrow (22 units above its level) and within the
    // bar's frame (8 units past the bar), and short of the screen's side.
    const engine::Rect word = screen->ShotFeedback->GetScreenRect();
    EXPECT_NEAR(word.center().y, std::min(BarY(c.value) + 50.0f, BarY(1.0f) + 8.0f - 22.0f), 3.0f);
    EXPECT_GT(word.yMin(), BarY(std::min(c.value, 0.9f)) + 22.0f);
    EXPECT_LE(word.yMax(), BarY(1.0f) + 8.0f + 0.5f);
    EXPECT_LE(word.xMax(), static_cast<float>(engine::Screen::width()) - 4.0f);
    for (size_t i = 0; i < markers.size(); ++i) {
      const bool lit = static_cast<int>(i) == c.lit;
      EXPECT_EQ(markers[i]->HotZone->color == screen->PickedZoneColor, lit) << "marker " << i;
    }
    if (c.lit >= 0) {
      Frames(10);  // a beat into the pulse
      EXPECT_GT(markers[c.lit]->Image->transform().localScale().x, 1.05f);
    }
    Frames(static_cast<int>(screen->FeedbackDuration * 60.0f) + 2);
    EXPECT_FALSE(screen->ShotFeedback->gameObject().activeInHierarchy());
    for (ShotTargetMarker* m : markers) {
      EXPECT_EQ(m->HotZone->color, unlit);
      EXPECT_FLOAT_EQ(m->Image->transform().localScale().x, 1.0f);
    }
  }
}

// The large UI setting draws the markers' icons (and the word of a release) larger, the pulse on top of it.
TEST_F(GameplayScreen, TheLargeUiSettingDrawsTheMarkersLarger) {
  PlayerProgress::SetLargeUi(true);
  Offer({{40, 10, Visibility::AlwaysShow}, {30, 10, Visibility::AlwaysShow}, {20, 10, Visibility::AlwaysShow}});
  EnableControls();
  const float large = PlayerProgress::LARGE_UI_SCALE;
  for (ShotTargetMarker* m : ActiveMarkers()) EXPECT_FLOAT_EQ(m->Image->transform().localScale().x, large);
  DragTo(0.9f);
  // The word grows as far as it fits between the icons and the screen's side.
  EXPECT_GT(screen->ShotFeedback->transform().localScale().x, 1.1f);
  EXPECT_LE(screen->ShotFeedback->transform().localScale().x, large);
  EXPECT_LE(screen->ShotFeedback->GetScreenRect().xMax(), static_cast<float>(engine::Screen::width()) - 4.0f);
  for (ShotTargetMarker* m : ActiveMarkers())
    EXPECT_GE(screen->ShotFeedback->GetScreenRect().xMin(), m->Image->rectTransform()->GetScreenRect().xMax());
  Frames(10);
  EXPECT_GT(ActiveMarkers()[0]->Image->transform().localScale().x, large);
  Frames(static_cast<int>(screen->FeedbackDuration * 60.0f) + 2);
  EXPECT_FLOAT_EQ(ActiveMarkers()[0]->Image->transform().localScale().x, large);
  PlayerProgress::SetLargeUi(false);
}

// What the hint promises: a finger dragged along the bar as drawn, from its bottom up to the level of a marker,
// brings the fill to that marker and hits it, whichever marker it is and however large the window is.
TEST_F(GameplayScreen, AFingerDraggedAlongTheBarToAMarkerHitsThatMarker) {
  Offer({{40, 10, Visibility::AlwaysShow}, {30, 10, Visibility::AlwaysShow}, {20, 10, Visibility::AlwaysShow}});
  EnableControls();
  const std::vector<ShotTargetMarker*> markers = ActiveMarkers();
  ASSERT_EQ(markers.size(), 3u);
  const Rect bar = screen->AimingBar->rectTransform()->GetScreenRect();
  for (size_t i = 0; i < markers.size(); ++i) {
    SCOPED_TRACE("marker " + std::to_string(i));
    shots.clear();
    const float x = bar.center().x, top = markers[i]->UiTransform()->GetScreenRect().center().y;
    Send(InputEventType::PointerDown, {x, bar.y});
    Frame();
    for (int step = 1; step <= 3; ++step) {
      Send(InputEventType::PointerMove, {x, bar.y + (top - bar.y) * static_cast<float>(step) / 3.0f});
      Frame();
    }
    EXPECT_NEAR(screen->fill(), markers[i]->ProgressbarPosition, 1.0f / bar.height) << "the fill is level with the finger";
    Send(InputEventType::PointerUp, {x, top});
    Frame();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->Target.Get(), markers[i]->Target.Get());
  }
}

// A swipe to the top marker hits it however the frames cut it: all of it within one frame, a frame for each
// step, the press together with its whole travel, or the moves and the release within one long frame.
TEST_F(GameplayScreen, ASwipeHitsTheMarkerItReachesHoweverTheFramesCutIt) {
  Offer({{40, 10, Visibility::AlwaysShow}, {30, 10, Visibility::AlwaysShow}, {20, 10, Visibility::AlwaysShow}});
  EnableControls();
  const float x = 300.0f, y0 = 100.0f, travel = 0.9f * BarHeight();
  using T = InputEventType;
  struct Step {
    T type;
    float share;  // of the travel
  };
  struct Case {
    const char* name;
    std::vector<std::vector<Step>> frames;
    float longFrame = 1.0f / 60.0f;  // the time of each frame
  };
  const std::vector<Case> cases = {
      {"in one frame", {{{T::PointerDown, 0}, {T::PointerMove, 0.5f}, {T::PointerMove, 1}, {T::PointerUp, 1}}}},
      {"a frame a step",
       {{{T::PointerDown, 0}}, {{T::PointerMove, 0.25f}}, {{T::PointerMove, 0.5f}}, {{T::PointerMove, 1}}, {{T::PointerUp, 1}}}},
      {"the press and its whole travel in one frame", {{{T::PointerDown, 0}, {T::PointerMove, 1}}, {}, {{T::PointerUp, 1}}}},
      {"moves and release in one long frame",
       {{{T::PointerDown, 0}}, {{T::PointerMove, 0.3f}, {T::PointerMove, 0.7f}, {T::PointerMove, 1}, {T::PointerUp, 1}}},
       0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shots.clear();
    for (const auto& frame : c.frames) {
      for (const Step& step : frame) Send(step.type, {x, y0 + travel * step.share});
      world.Step(c.longFrame);
    }
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->Target.Get(), list->Targets[0].Get());
    EXPECT_LT(shots[0]->DistanceToPerfect, 0.1f);
    EXPECT_FALSE(screen->isDragging());
    EXPECT_FLOAT_EQ(screen->fill(), 0.0f);
  }
}

TEST_F(GameplayScreen, WhileDraggingTheBarTakesTheGradientsColourInsideAWindowAndTheDefaultOutside) {
  Offer({{40, 10, Visibility::AlwaysShow}, {30, 10, Visibility::AlwaysShow}, {20, 10, Visibility::AlwaysShow}});
  EnableControls();
  DragTo(0.9f, false);
  EXPECT_EQ(screen->AimingBar->color, screen->TargetProximityGradient.Evaluate(0.0f));
  // Moves the held finger on from 0.9 to 0.98, past the top window's upper edge at 0.95, without a
  // new press.
  Send(InputEventType::PointerMove, {300, 100 + 0.98f * 1280});
  Frame();
  EXPECT_EQ(screen->AimingBar->color, screen->AimingBarDefaultColor);
  // The gradient's ends differ in lightness, so hit quality reads without telling hues apart.
  auto lightness = [](Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
  // The weights turn a colour into perceived lightness from 0 to 1, with green counting most. The
  // perfect end of the gradient has to be the lighter one, by more than half of that range.
  EXPECT_GT(lightness(screen->TargetProximityGradient.Evaluate(0.0f)) -
                lightness(screen->TargetProximityGradient.Evaluate(1.0f)),
            0.5f);
}

TEST_F(GameplayScreen, DragsDoNothingWhileTheControlsAreOffOrTheScreenIsHidden) {
  Offer({{40, 10, Visibility::AlwaysShow}});
  // The controls have not been enabled yet in this test, so even a full drag and release on a
  // marker must raise none of the recorded events.
  DragTo(0.9f);
  EXPECT_TRUE(seen.empty());
  EnableControls();
  screen->Hide();
  EnableControls();  // even with the flag back on, a hidden screen's input area takes no pointer
  DragTo(0.9f);
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(screen->InputArea->raycastTarget);
}

// The duel enables the controls in answer to "StartLevelEvent"; whichever of the two hears it first, the
// controls end up enabled.
TEST_F(GameplayScreen, StartLevelLeavesTheControlsEnabledWhicheverListenerRunsFirst) {
  for (bool duelFirst : {true, false}) {
    SCOPED_TRACE(duelFirst ? "duel listens first" : "screen listens first");
    screen->gameObject().SetActive(false);
    auto duel = Corvane::Core::VoidEvent::Listener::Make(this, "duel", [this] { EnableControls(); });
    if (duelFirst) bus->StartListening(Corvane::Dueling::DuelEvents::StartLevel, duel);
    screen->gameObject().SetActive(true);
    if (!duelFirst) bus->StartListening(Corvane::Dueling::DuelEvents::StartLevel, duel);
    bus->DispatchEvent(PlayerProgress::EVENT_START_LEVEL);
    EXPECT_TRUE(screen->isControlsEnabled());
    bus->StopListening(Corvane::Dueling::DuelEvents::StartLevel, duel);
    bus->DispatchEvent(PlayerProgress::EVENT_ENABLE_UI_GAME_CONTROLS, false);
  }
}

TEST_F(GameplayScreen, AShotWhoseTimeRunsOutIsTakenAtTheFillReached) {
  Offer({{40, 10, Visibility::AlwaysShow}, {30, 10, Visibility::AlwaysShow}, {20, 10, Visibility::AlwaysShow}});
  EnableControls();
  DragTo(0.65f, false);
  EXPECT_TRUE(shots.empty());
  // The deadline lies 0.1 s ahead and eight frames take about 0.13 s, so it passes while the
  // finger rests. The fill stays at 0.65, the centre of the second marker, which is why Targets[1]
  // is expected.
  bus->DispatchEvent(PlayerProgress::EVENT_SET_CURRENT_SHOT_END_TIME, Time::GameTime() + 0.1f);
  Frames(8);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]->Target.Get(), list->Targets[1].Get());
  EXPECT_FALSE(screen->isDragging());
  // The finger lifting later registers nothing more.
  Send(InputEventType::PointerUp, {300, 900});
  Frame();
  EXPECT_EQ(shots.size(), 1u);
}

TEST_F(GameplayScreen, TheShootoutForcesInADragInProgressButNothingWithAnEmptyBar) {
  Offer({{40, 10, Visibility::AlwaysShow}});
  EnableControls();
  // Nothing has been dragged, so the bar is empty and the forced registration has no shot to take.
  bus->DispatchEvent(PlayerProgress::EVENT_FORCE_REGISTER_PLAYER_SHOT);
  EXPECT_TRUE(shots.empty());
  DragTo(0.9f, false);
  // The shot is registered during the dispatch itself, at the fill of 0.9 reached so far; no frame
  // or release is needed.
  bus->DispatchEvent(PlayerProgress::EVENT_FORCE_REGISTER_PLAYER_SHOT);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]->Target.Get(), list->Targets[0].Get());
}

TEST_F(GameplayScreen, HiddenZonesSitAtZeroAreHitThereAndShowRed) {
  screen->MinimumShotTargetMarkerCount = screen->MaximumShotTargetMarkerCount = 4;
  Offer({{40, 10, Visibility::AlwaysShow}, {30, 10, Visibility::AlwaysShow}, {20, 10, Visibility::AlwaysShow},
         {5, 10, Visibility::AlwaysShow, true}});
  std::vector<float> positions;
  // Goes by the target and not by the active object, because the marker of a hidden zone is
  // switched off and would be missed.
  for (const auto& m : screen->markers())
    if (m->Target) positions.push_back(m->ProgressbarPosition);
  // The hidden zone takes no spacing: the visible three stand as three would.
  EXPECT_EQ(positions, (std::vector<float>{0.9f, 0.65f, 0.4f, 0.0f}));
  // The hidden zone's window is centred on 0 and reaches up to 0.05, so 0.02 hits it. The
  // indicator's colour is still red, as for a miss, so the player is not shown that something was
  // hit.
  screen->RegisterDebugShot(0.02f);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]->Target.Get(), list->Targets[3].Get());
  EXPECT_EQ(shots[0]->Color, Color::Red());
  EXPECT_FALSE(screen->markers()[3]->gameObject().activeSelf());
}

TEST_F(GameplayScreen, AnEmptyOfferMissesEveryShotAndABadPayloadIsRefused) {
  Offer({});
  EXPECT_TRUE(ActiveMarkers().empty());
  screen->RegisterDebugShot(0.9f);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_FALSE(shots[0]->Target);
  // An engine object of the wrong type: the screen has to tell it from a ShotTargetList and refuse
  // it, just as it refuses null.
  ShotAimingData notAList;
  EXPECT_THROW(screen->SetTargetsOnAimingBar(&notAList), ArgumentException);
  EXPECT_THROW(screen->SetTargetsOnAimingBar(nullptr), ArgumentException);
}

TEST_F(GameplayScreen, MoreZonesThanMarkersAndMoreShotsThanIndicatorsAreCappedWithAWarning) {
  std::vector<Zone> zones{{50, 10, Visibility::AlwaysShow}};
  // Hidden random zones come on top of the requested count, each about half the time. Of 40
  // roughly 20 are picked, well above the 12 markers, so the cap is reached.
  for (int i = 0; i < 40; ++i) zones.push_back({1, 10, Visibility::Random, true});
  LogCapture log;
  Offer(zones);
  EXPECT_EQ(screen->targetsOnAimingBar().size(), screen->markers().size());
  EXPECT_TRUE(log.Contains("The aiming bar has 12 markers for "));
  // One indicator per bullet of the player's magazine, and six bullet icons: a shot beyond both still goes out,
  // shown nowhere.
  const size_t beyond = std::max<size_t>(screen->shotPositionIndicators().size(), screen->BulletIcons.size()) + 1;
  // One shot more than the larger of the two collections, so both run out and both warnings must
  // appear.
  for (size_t i = 0; i < beyond; ++i) screen->RegisterDebugShot(0.9f);
  EXPECT_EQ(shots.size(), beyond);
  EXPECT_TRUE(log.Contains("More shots than shot position indicators"));
  EXPECT_TRUE(log.Contains("More shots than bullet icons"));
}

// The screen carries icons for the largest magazine of the game's guns; each gun shows exactly its own rounds,
// also after a bigger gun was shown.
TEST_F(GameplayScreen, TheBulletIconsShowTheRoundsOfThePlayersGunAndNoMore) {
  auto* manager = Corvane::Core::GameManager::Instance();
  ASSERT_NE(manager, nullptr);
  for (const char* weapon : {"golden_revolver", "revolver", "long_colt"}) {
    SCOPED_TRACE(weapon);
    StartLevelWith(weapon);
    ASSERT_EQ(manager->GetCurrentWeaponDefinition()->Id, weapon);
    const int capacity = manager->GetCurrentWeaponDefinition()->MagazineCapacity;
    ASSERT_LE(capacity, static_cast<int>(screen->BulletIcons.size())) << "a gun with more rounds than icons";
    int shown = 0;
    // Counts an icon only if its parents are active too, because an icon under a switched-off
    // parent is not seen. An empty entry adds 0.
    for (const auto& icon : screen->BulletIcons) shown += icon && icon->gameObject().activeInHierarchy();
    EXPECT_EQ(shown, capacity);
  }
}

// The cylinder has one chamber per round of the gun in hand, not a fixed six: each chamber apart from its
// neighbours and inside the cylinder. Fired rounds show spent, the cylinder turns the next loaded one to the top.
TEST_F(GameplayScreen, TheCylinderHasAChamberPerRoundAndShowsTheFiredOnesSpent) {
  auto* manager = Corvane::Core::GameManager::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(screen->Magazine, nullptr);
  for (const char* weapon : {"golden_revolver", "revolver", "silver_peacemaker"}) {
    SCOPED_TRACE(weapon);
    StartLevelWith(weapon);
    auto* game = manager->CurrentGame();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->Player(), nullptr);
    // Taken from the player and not from the manager, because the test lowers the bullet count of
    // this very gun further down.
    Corvane::Dueling::WeaponController* gun = game->Player()->Weapon();
    ASSERT_NE(gun, nullptr);
    const int capacity = gun->Definition->MagazineCapacity;
    ASSERT_EQ(static_cast<int>(screen->chambers().size()), capacity);

    const Rect cylinder = screen->Magazine->GetScreenRect();
    std::vector<Rect> places;
    for (const auto& chamber : screen->chambers()) {
      ASSERT_NE(chamber, nullptr);
      EXPECT_TRUE(chamber->gameObject().activeInHierarchy());
      // The chambers hang under the magazine's transform, so turning the cylinder carries them
      // round with it.
      EXPECT_EQ(chamber->transform().parent(), &screen->Magazine->transform());
      EXPECT_EQ(chamber->color, screen->ChamberLoadedColor);
      places.push_back(chamber->rectTransform()->GetScreenRect());
      EXPECT_TRUE(cylinder.Contains(places.back().center()));
    }
    for (size_t i = 0; i < places.size(); ++i) {
      const Rect& a = places[i];
      // The remainder joins the last chamber to the first, so the ring is checked all the way
      // round. Two round chambers 20 wide need centres more than 20 apart.
      const Rect& b = places[(i + 1) % places.size()];
      EXPECT_GT(glm::distance(a.center(), b.center()), (a.width + b.width) * 0.5f) << "chambers " << i << " overlap";
    }

    // Three rounds are gone, so chambers 0 to 2 must look spent and chamber 3 is the next to fire.
    // The 180 frames give the cylinder 3 s to finish turning before positions are compared.
    gun->BulletCount = capacity - 3;
    Frames(180);
    int topmost = 0;
    for (int i = 0; i < capacity; ++i) {
      EXPECT_EQ(screen->chambers()[i]->color, i < 3 ? screen->ChamberSpentColor : screen->ChamberLoadedColor) << i;
      if (screen->chambers()[i]->rectTransform()->GetScreenRect().center().y >
          screen->chambers()[topmost]->rectTransform()->GetScreenRect().center().y)
        topmost = i;
    }
    EXPECT_EQ(topmost, 3) << "the next round to fire stands at the top";
  }
}

TEST_F(GameplayScreen, TheCountdownShowsAtItsEventAndTheFirstDragCancelsItAndTheTutorial) {
  auto* countdown = world.FindObjectOfType<CountdownCanvasController>(true);
  ASSERT_NE(countdown, nullptr);
  bus->DispatchEvent(PlayerProgress::EVENT_START_COUNTDOWN);
  EnableControls();
  Frame();
  EXPECT_TRUE(countdown->gameObject().activeSelf());
  EXPECT_EQ(countdown->CountdownTextField->text, "3");
  EXPECT_TRUE(screen->TutorialCanvas->gameObject().activeSelf());
  LogCapture log;
  // The finger is not lifted, so starting the drag is enough to end the countdown and put the
  // tutorial away.
  DragTo(0.5f, false);
  EXPECT_FALSE(countdown->gameObject().activeSelf());
  EXPECT_FALSE(screen->TutorialCanvas->gameObject().activeSelf());
  EXPECT_EQ(log.Count("Cancelling countdown"), 1);
  EXPECT_EQ(countdown->CountdownTextField->text, "");
}

TEST_F(GameplayScreen, TheLevelsEndLeavesForTheResultViewsWithTheGameplayCamera) {
  struct Case {
    const char* event;
    const char* view;
  } cases[] = {{PlayerProgress::EVENT_LEVEL_COMPLETED, "LevelSuccess"}, {PlayerProgress::EVENT_LEVEL_FAILED, "LevelFailed"}};
  for (const Case& c : cases) {
    ApplicationScene* scene = Application::Instance().CurrentScene();
    // Each case starts from the Gameplay view again, since the one before it ended in a result
    // view.
    scene->SetViewState(View("Gameplay"));
    auto camera = scene->CurrentViewState->TargetCameraParameters;
    bool exitRan = false;
    // Set on the view that is about to be left, to show that this way out does not run its exit
    // callback. The result view must also take over the same camera parameters, with their
    // distance easing off.
    scene->CurrentViewState->StateExitCallback = [&] { exitRan = true; };
    bus->DispatchEvent(c.event);
    ASSERT_TRUE(scene->CurrentViewState);
    EXPECT_EQ(scene->CurrentViewState->Name, c.view);
    EXPECT_EQ(scene->CurrentViewState->TargetCameraParameters, camera);
    EXPECT_FALSE(camera->DistanceEasing);
    EXPECT_FALSE(exitRan);
  }
}

TEST_F(GameplayScreen, TheMenuButtonWorksOnlyWithControlsAndExitEnabled) {
  Vector2 menu = screen->MenuButton->GetComponent<Image>()->rectTransform()->GetScreenRect().center();
  auto tap = [&] {
    Send(InputEventType::PointerDown, menu);
    Frame();
    Send(InputEventType::PointerUp, menu);
    Frame();
  };
  tap();
  EXPECT_TRUE(seen.empty());
  EnableControls();
  bus->DispatchEvent(PlayerProgress::EVENT_ENABLE_UI_EXIT_TO_MENU_BUTTON, false);
  EXPECT_FALSE(screen->MenuButton->gameObject().activeSelf());
  screen->UserRequestGoToMainMenu();
  EXPECT_TRUE(seen.empty());
  bus->DispatchEvent(PlayerProgress::EVENT_ENABLE_UI_EXIT_TO_MENU_BUTTON, true);
  LogCapture log;
  tap();
  EXPECT_EQ(seen, std::vector<std::string>{"ForceEndGameEvent"});
  // Leaving a level is not reported to analytics as a quit.
  EXPECT_EQ(log.Count("Analytic Event: Level_Quit (Level1)."), 0) << ::testing::PrintToString(log.Messages());
  EXPECT_EQ(Application::Instance().CurrentScene()->CurrentViewState->Name, "Transition");
}

TEST_F(GameplayScreen, AnnouncementsShowTheirTextAndTheLevelAnnouncementItsMode) {
  bus->DispatchEvent(PlayerProgress::EVENT_SHOW_ANNOUNCEMENT, "Sharpshooter!");
  // Ten frames are about 0.17 s: the text has grown past half its size but is still being
  // revealed, which is the state the next dispatch must not disturb. The 120 frames later on give
  // the reveal 2 s to finish.
  Frames(10);
  EXPECT_EQ(screen->AnnouncementText->text, "Sharpshooter!");
  EXPECT_GT(screen->AnnouncementText->transform().localScale().x, 0.5f);
  // A hit announcement does not cut into one being revealed.
  bus->DispatchEvent("event_show_announcement", "Headshot!");
  EXPECT_EQ(screen->AnnouncementText->text, "Sharpshooter!");
  Frames(120);
  bus->DispatchEvent("event_show_announcement", "Headshot!");
  EXPECT_EQ(screen->AnnouncementText->text, "Headshot!");

  bus->DispatchEvent(PlayerProgress::EVENT_SHOW_LEVEL_ANNOUNCEMENT_WITH_HEARTBEAT, "The Hollow Gang");
  Frames(5);
  EXPECT_EQ(screen->LevelAnnouncementText->text, "The Hollow Gang");
  // The animator's integer tells the modes apart: 1 with heartbeat, 2 without and 0 for hidden.
  // The changes to 2 and 0 are read straight after their events, so they must be set during the
  // dispatch.
  EXPECT_EQ(screen->LevelAnnouncementAnimation->GetInteger("LevelAnnouncement"), 1);
  bus->DispatchEvent(PlayerProgress::EVENT_SHOW_LEVEL_ANNOUNCEMENT, "Bottles");
  EXPECT_EQ(screen->LevelAnnouncementAnimation->GetInteger("LevelAnnouncement"), 2);
  bus->DispatchEvent(PlayerProgress::EVENT_HIDE_LEVEL_ANNOUNCEMENT);
  EXPECT_EQ(screen->LevelAnnouncementAnimation->GetInteger("LevelAnnouncement"), 0);
  Frames(5);
  // The object is not checked for being switched off: the hidden state shows in the text's scale,
  // which is down to 0 after five frames.
  EXPECT_FLOAT_EQ(screen->LevelAnnouncementText->transform().localScale().x, 0.0f);
}

}  // namespace
