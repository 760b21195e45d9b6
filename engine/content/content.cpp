#include "engine/content/content.h"

#include "engine/content/content_scene_provider.h"
#include "engine/core/world.h"

namespace engine {

Content Content::Open(const std::string& root) {
  Content c;
  c.m_root = root;
  for (const std::string& e : TypeRegistry::Instance().declarationErrors()) c.m_errors.Add("(registry)", "", e);
  c.m_database = AssetDatabase::LoadDirectory(root, c.m_errors);
  return c;
}

std::string Content::DefaultRoot() { return DUEL_CONTENT_DIR; }

void Content::MakeCurrent() const { AssetDatabase::SetCurrent(m_database); }

void Content::Install(World& world) const { world.SetSceneProvider(std::make_shared<ContentSceneProvider>(m_database)); }

}  // namespace engine
