#pragma once
// Every content file under a content root, loaded and checked at once. Each file is a JSON object
//   { "format": 1, "id": "weapons/revolver", "type": "WeaponDefinition", ...fields }
// whose "type" is a registered definition type, "Template" (template.h) or "Scene":
//   { "format": 1, "id": "scenes/Demo", "type": "Scene", "objects": [ {object} | {"template": "@id", ...} ] }
// Scenes are loaded by their file name ("scenes/Demo.json" is the scene "Demo"); templates under resources/ by
// their path below it ("resources/GameManager.json" is the resource "GameManager"). Files refer to each other by
// id ("@weapons/revolver"), in any order: every file is known before any field is read.
//
// Loading never stops at the first problem: every file is read and every error collected.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/content/definition.h"
#include "engine/content/template.h"
#include "engine/content/type_registry.h"

namespace engine {

struct SceneAsset {
  std::string name;  // "Demo"
  std::string id;
  std::string file;
  std::vector<TemplateNode> roots;
  bool loaded = false;  // false when the file had errors: such a scene is never built
};

class AssetDatabase final : public AssetLookup {
 public:
  static constexpr int kFormatVersion = 1;  // newest "format" this build reads
  // Sizes users can write, bounded so that one small file cannot make the start-up take minutes.
  static constexpr size_t kMaxFileBytes = 256 * 1024;  // ten times the largest shipped file
  static constexpr size_t kMaxArrayLength = 1000;      // entries of any one array

  // Loads every *.json below `root` (file names in errors are relative to it).
  static std::shared_ptr<AssetDatabase> LoadDirectory(const std::string& root, ContentErrorList& errors);
  // Loads in-memory files: (relative path, text) pairs. Same rules as a directory.
  static std::shared_ptr<AssetDatabase> LoadFiles(const std::vector<std::pair<std::string, std::string>>& files,
                                                  ContentErrorList& errors);
  ~AssetDatabase() override;

  // The definition with this id when it is a T (or derives from it); null otherwise.
  template <class T>
  std::shared_ptr<const T> Get(std::string_view id) const {
    return std::dynamic_pointer_cast<const T>(FindDefinition(id));
  }
  template <class T>
  std::vector<std::shared_ptr<const T>> GetAll() const;

  std::shared_ptr<const Definition> FindDefinition(std::string_view id) const override;
  std::shared_ptr<const Template> FindTemplate(std::string_view id) const override;
  TemplateRef GetTemplate(std::string_view id) const { return TemplateRef(FindTemplate(id)); }
  TemplateRef GetResource(std::string_view name) const;  // template under resources/ by its path there
  const SceneAsset* FindScene(std::string_view name) const;
  std::vector<std::string> sceneNames() const;
  std::vector<std::string> templateIds() const;
  size_t fileCount() const { return m_fileCount; }

  // The database the game runs on (used by Resources and by the scene provider made without one).
  static std::shared_ptr<const AssetDatabase> Current();
  static void SetCurrent(std::shared_ptr<const AssetDatabase> database);

 private:
  struct Loader;
  AssetDatabase() = default;

  std::map<std::string, std::shared_ptr<Definition>, std::less<>> m_definitions;
  std::map<std::string, std::shared_ptr<Template>, std::less<>> m_templates;
  std::map<std::string, std::shared_ptr<Template>, std::less<>> m_resources;
  std::map<std::string, SceneAsset, std::less<>> m_scenes;
  size_t m_fileCount = 0;
};

template <class T>
std::vector<std::shared_ptr<const T>> AssetDatabase::GetAll() const {
  std::vector<std::shared_ptr<const T>> out;
  for (const auto& [id, d] : m_definitions)
    if (auto t = std::dynamic_pointer_cast<const T>(d)) out.push_back(std::move(t));
  return out;
}

}  // namespace engine
