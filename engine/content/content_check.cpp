/*
 * Content is checked in stages: opening it reads the files, CheckStartable looks for the start
 * scene, and the registered checks run only if neither found an error. RunContentCheck drives
 * these stages, gathers their errors in one list and prints it in the order RootCausesFirst gives.
 * The registered checks are shared by the whole process, so a check has to register before that
 * run to take part.
 */
#include "engine/content/content_check.h"

#include <cstdio>
#include <set>

#include "engine/content/content.h"

namespace engine {

ContentErrorList CheckStartable(const Content& content, const std::string& startScene) {
  ContentErrorList out;
  // Returning here keeps an empty folder to one error instead of adding a missing scene too.
  if (content.database()->fileCount() == 0) {
    out.Add(content.root(), "", "the folder has no content (no .json files)");
    return out;
  }
  if (!content.database()->FindScene(startScene))
    out.Add("scenes/" + startScene + ".json", "",
            "missing: the game starts in scene '" + startScene + "' (scenes: " + SceneList(content) + ")");
  return out;
}

std::vector<ContentError> RootCausesFirst(const ContentErrorList& errors) {
  // Ids are file paths without the extension; a file with errors of its own is a root cause.
  std::set<std::string> brokenIds;
  for (const ContentError& e : errors) {
    std::string id = e.file;
    if (id.ends_with(".json")) id.resize(id.size() - 5);
    brokenIds.insert(id);
  }
  // Messages quote references as '@id'. With levels/level_01.json broken, "no definition
  // '@levels/level_01'" reported for scenes/Demo.json is a knock-on error; the same text reported
  // for levels/level_01.json is not, because a file is no knock-on of itself.
  auto knockOn = [&](const ContentError& e) {
    for (size_t at = e.message.find("'@"); at != std::string::npos; at = e.message.find("'@", at + 2)) {
      const size_t end = e.message.find('\'', at + 2);
      if (end == std::string::npos) break;
      const std::string id = e.message.substr(at + 2, end - at - 2);
      if (brokenIds.count(id) && e.file != id + ".json") return true;
    }
    return false;
  };
  std::vector<ContentError> first, later;
  for (const ContentError& e : errors) (knockOn(e) ? later : first).push_back(e);
  first.insert(first.end(), later.begin(), later.end());
  return first;
}

namespace {
std::vector<LaterContentCheck>& LaterChecks() {
  // A function-local static exists from its first use, whichever source file's initialiser
  // registers first.
  static std::vector<LaterContentCheck> checks;
  return checks;
}
}  // namespace

bool RegisterLaterContentCheck(LaterContentCheck check) {
  LaterChecks().push_back(std::move(check));
  return true;
}

ContentErrorList RunLaterContentChecks(const Content& content) {
  ContentErrorList errors;
  for (const LaterContentCheck& check : LaterChecks()) check(content, errors);
  return errors;
}

std::string SceneList(const Content& content) {
  std::string out;
  for (const std::string& name : content.database()->sceneNames()) out += (out.empty() ? "" : ", ") + name;
  return out.empty() ? "none" : out;
}

int RunContentCheck(const std::string& contentDir, const std::string& startScene) {
  Content content = Content::Open(contentDir);
  // A copy, because the later stages append to it while content keeps only its load errors.
  ContentErrorList errors = content.errors();
  errors.Append(CheckStartable(content, startScene));
  // The later checks build from the content, which only content without errors can be trusted to allow.
  if (errors.empty()) errors.Append(RunLaterContentChecks(content));
  for (const ContentError& e : RootCausesFirst(errors)) std::fprintf(stderr, "%s\n", e.ToString().c_str());
  if (!errors.empty()) {
    std::fprintf(stderr, "%zu content error%s in %s\n", errors.size(), errors.size() == 1 ? "" : "s",
                 contentDir.c_str());
    return 1;
  }
  std::printf("content OK: %zu files in %s\n", content.database()->fileCount(), contentDir.c_str());
  return 0;
}

}  // namespace engine
