#pragma once
// Data asset listing one render-settings asset per quality index (0, 1, 2); filled in content, read by nothing.
// The shadow rule of the quality option is the only quality behaviour the game has.
#include <string>
#include <vector>

#include "engine/content/definition.h"

namespace Corvane::Controlling::Core {

class QualitySettingContainer : public engine::Definition {
 public:
  std::vector<std::string> Assets = std::vector<std::string>(3);  // asset ids, one per quality index
};

}  // namespace Corvane::Controlling::Core
