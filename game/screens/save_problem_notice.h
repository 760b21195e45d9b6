#pragma once
// Tells the player, once a run, that progress cannot be saved for now (a full disk, the save held by another
// program, a save folder that may not be written): a line across the top of the screen for a few seconds. While
// changes wait, it also asks the store to try them again every few seconds, so they reach the disk soon after
// space comes back even when nothing else is being saved.
#include <string>

#include "engine/core/component.h"

namespace engine {
class GameObject;
class PreferenceStore;
}  // namespace engine

namespace Corvane::Dueling {

class SaveProblemNotice final : public engine::Component {
 public:
  static constexpr const char* MESSAGE =
      "Progress cannot be saved right now. The game keeps it and saves it as soon as it can.";
  static constexpr float SHOW_SECONDS = 6.0f;   // real time
  static constexpr float RETRY_SECONDS = 5.0f;  // real time between tries while changes wait

  void Update() override;

  // Whether the notice is on screen now, and whether it was shown this run.
  bool Showing() const;
  bool Shown() const { return m_shown; }

 private:
  void Show();

  bool m_shown = false;
  float m_showLeft = 0.0f;
  float m_sinceTry = 0.0f;
  engine::GameObject* m_overlay = nullptr;
};

}  // namespace Corvane::Dueling
