#pragma once
// Receives the "LogEvent" animation event and logs its text, so a controller's events can be watched (demo
// scenes, transcripts) before the components they are meant for exist.
#include <string>

#include "engine/core/component.h"

namespace engine {

class AnimationEventLogger final : public Component {
 public:
  std::string prefix = "Animation event";

  // Logs "<prefix>: <text> (<object name>)".
  void LogEvent(const std::string& text);
};

}  // namespace engine
