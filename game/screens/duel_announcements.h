#pragma once
// The two announcement lines of the gameplay screen: the hit and performance line ("Sharpshooter!", a zone's
// own words), played by a trigger of its animator, and the level's intro line, held by an integer of its
// animator (0 hidden, 1 shown with a heartbeat, 2 shown plain). The hit line plays at normal speed during slow
// motion, and its trigger never stays pending past the frame that set it.
//
// It plays the screen's editor parts (bound by reference when the screen is made); it decides nothing about
// when a line is due: the screen's handlers do.
#include <string>

#include "engine/core/ref.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace Corvane::Dueling::CanvasControllers {

class DuelAnnouncements {
 public:
  struct Parts {
    const engine::Ref<engine::Text>& text;
    const engine::Ref<engine::Animator>& animation;
    const std::string& triggerName;
    const engine::Ref<engine::Text>& levelText;
    const engine::Ref<engine::Animator>& levelAnimation;
    const std::string& levelParameterName;
  };
  explicit DuelAnnouncements(Parts parts) : m_parts(parts) {}

  // A hit line is still being revealed (the animator's state on layer 0 is "AnnouncementReveal"): a new hit
  // line would cut it short.
  bool IsRevealing() const;
  // The hit or performance line: its text set and its trigger fired.
  void Show(const std::string& text);
  // The level's line: its text set and shown with a heartbeat or plain; Hide takes it away.
  void ShowLevel(const std::string& text, bool heartbeat);
  void HideLevel();
  // Every frame: the hit line's animator runs at 1 / time scale, so it plays in real time.
  void Update(float timeScale);
  // After every frame's updates: the trigger reset, so a trigger set in a frame does not stay pending.
  void LateUpdate();

 private:
  Parts m_parts;
};

}  // namespace Corvane::Dueling::CanvasControllers
