/*
 * Asks the asset database that is current at the moment of the call, caches nothing itself, and
 * logs an error whenever the result will be null.
 */
#include "engine/content/resources.h"

#include "engine/content/asset_database.h"
#include "engine/core/log.h"

namespace engine {

TemplateRef Resources::Load(std::string_view name) {
  auto db = AssetDatabase::Current();
  if (!db) {
    Log::Error("Resources.Load(\"" + std::string(name) + "\"): no content is loaded");
    return {};
  }
  TemplateRef t = db->GetResource(name);
  if (!t) Log::Error("Resources.Load(\"" + std::string(name) + "\"): no resource template of that name");
  return t;
}

}  // namespace engine
