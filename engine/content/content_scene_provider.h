#pragma once
// Scene loading for World::LoadScene from the scene files of an asset database.
#include <memory>

#include "engine/content/asset_database.h"
#include "engine/core/world.h"

namespace engine {

class ContentSceneProvider final : public SceneProvider {
 public:
  explicit ContentSceneProvider(std::shared_ptr<const AssetDatabase> database) : m_database(std::move(database)) {}

  bool HasScene(const std::string& name) const override;
  // Builds every root object of the scene in one instantiation batch.
  void LoadInto(World& world, const std::string& name) override;

 private:
  std::shared_ptr<const AssetDatabase> m_database;
};

}  // namespace engine
