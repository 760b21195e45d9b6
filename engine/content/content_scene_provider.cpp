/*
 * Answers scene lookups from the asset database and builds a found scene's root objects into the
 * world; a scene that is absent or did not load is logged and nothing is instantiated.
 */
#include "engine/content/content_scene_provider.h"

#include "engine/core/log.h"

namespace engine {

bool ContentSceneProvider::HasScene(const std::string& name) const {
  return m_database && m_database->FindScene(name) != nullptr;
}

void ContentSceneProvider::LoadInto(World& world, const std::string& name) {
  const SceneAsset* scene = m_database ? m_database->FindScene(name) : nullptr;
  if (!scene) {
    Log::Error("Scene '" + name + "' is not in the content");
    return;
  }
  if (!scene->loaded) {
    Log::Error("Scene '" + name + "' has content errors and is not loaded (" + scene->file + ")");
    return;
  }
  InstantiateRoots(scene->roots, world, "scene '" + name + "'");
}

}  // namespace engine
