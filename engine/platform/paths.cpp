#include "engine/platform/paths.h"

#include <cstdlib>

namespace engine {
namespace {
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string();
}
std::string Home() {
  std::string home = Env("HOME");
  return home.empty() ? std::string(".") : home;
}
}  // namespace

GamePaths ResolveGamePaths(const std::string& overrideDir) {
  static const char* kApp = "/corvane-duel";
  GamePaths p;
  std::string explicitDir = !overrideDir.empty() ? overrideDir : Env("DUEL_DATA_DIR");
  if (!explicitDir.empty()) {
    p.dataDir = explicitDir;
    p.logDir = explicitDir;
    return p;
  }
  std::string data = Env("XDG_DATA_HOME");
  p.dataDir = (data.empty() ? Home() + "/.local/share" : data) + kApp;
  std::string state = Env("XDG_STATE_HOME");
  p.logDir = (state.empty() ? Home() + "/.local/state" : state) + kApp;
  return p;
}

}  // namespace engine
