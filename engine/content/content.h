#pragma once
// The game's content in one place: open a content root, load and check every file, list the errors, and
// hand the result to the world (scenes) and to Resources (current database).
#include <memory>
#include <string>

#include "engine/content/asset_database.h"
#include "engine/content/content_error.h"

namespace engine {

class World;

class Content {
 public:
  // Loads everything under `root`. Declaration mistakes of registered types are reported as errors too.
  static Content Open(const std::string& root);
  // The content folder a program uses when it is given none: empty until the program names it (the game names
  // the folder of its installed layout, found from its own place; test programs name the source tree's).
  static std::string DefaultRoot();
  static void SetDefaultRoot(std::string root);
  // `relative` resolved against the running program's folder, so an installed program can move with its prefix
  // and no build-machine path is built in; `relative` itself where the program's place is not known.
  static std::string BesideProgram(const std::string& relative);

  bool ok() const { return m_errors.empty(); }
  const ContentErrorList& errors() const { return m_errors; }
  const std::shared_ptr<const AssetDatabase>& database() const { return m_database; }
  const std::string& root() const { return m_root; }

  // Makes this the database of Resources and AssetDatabase::Current.
  void MakeCurrent() const;
  // Gives the world this content's scenes for World::LoadScene.
  void Install(World& world) const;

 private:
  std::string m_root;
  std::shared_ptr<const AssetDatabase> m_database;
  ContentErrorList m_errors;
};

}  // namespace engine
