/*
 * Opening a root collects registry and file errors in one list beside the database. MakeCurrent
 * and Install pass that database on without looking at the errors, so asking ok() first is up to
 * the caller.
 */
#include "engine/content/content.h"

#include <filesystem>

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

namespace {

// Built on first use, so a static initialiser in another source file can already set it.
std::string& DefaultRootStorage() {
  static std::string root;
  return root;
}

}  // namespace

std::string Content::DefaultRoot() { return DefaultRootStorage(); }

void Content::SetDefaultRoot(std::string root) { DefaultRootStorage() = std::move(root); }

std::string Content::BesideProgram(const std::string& relative) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return relative;
  // /opt/game/bin/run with ../share gives /opt/game/share; the ".." is resolved as text, without
  // reading the disk.
  return (exe.parent_path() / relative).lexically_normal().string();
}

void Content::MakeCurrent() const { AssetDatabase::SetCurrent(m_database); }

void Content::Install(World& world) const { world.SetSceneProvider(std::make_shared<ContentSceneProvider>(m_database)); }

}  // namespace engine
