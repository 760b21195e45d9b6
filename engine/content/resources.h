#pragma once
// Templates under the content's resources/ folder, loaded by name: Resources::Load("GameManager") is
// resources/GameManager.json of the current asset database.
#include <string_view>

#include "engine/content/template_ref.h"

namespace engine {

class Resources {
 public:
  // Null (and an error line) when there is no current database or no such resource.
  static TemplateRef Load(std::string_view name);
};

}  // namespace engine
