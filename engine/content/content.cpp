#include "engine/content/content.h"

#include <filesystem>

#include "engine/content/content_scene_provider.h"
#include "engine/core/world.h"

#ifndef DUEL_CONTENT_RELATIVE
#define DUEL_CONTENT_RELATIVE "../share/corvane-duel/content"
#endif

namespace engine {

Content Content::Open(const std::string& root) {
  Content c;
  c.m_root = root;
  for (const std::string& e : TypeRegistry::Instance().declarationErrors()) c.m_errors.Add("(registry)", "", e);
  c.m_database = AssetDatabase::LoadDirectory(root, c.m_errors);
  return c;
}

std::string Content::DefaultRoot() {
  // Relative to the running program, so an installed game can move with its prefix and no build-machine path
  // is built in; the build tree has the same layout (see the top-level CMakeLists.txt).
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return DUEL_CONTENT_RELATIVE;
  return (exe.parent_path() / DUEL_CONTENT_RELATIVE).lexically_normal().string();
}

void Content::MakeCurrent() const { AssetDatabase::SetCurrent(m_database); }

void Content::Install(World& world) const { world.SetSceneProvider(std::make_shared<ContentSceneProvider>(m_database)); }

}  // namespace engine
