/*
 * Works out the data, log and cache folders from an override, the environment or defaults under
 * the home directory. It only builds strings; no folder is created here.
 */
#include "engine/platform/paths.h"

#include <cstdlib>

namespace engine {
namespace {
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string();
}
std::string XdgDir(const char* name) {
  std::string dir = Env(name);
  // A relative value counts as unset, as the XDG specification asks, so the caller uses its
  // default.
  return dir.starts_with('/') ? dir : std::string();
}
std::string Home() {
  std::string home = Env("HOME");
  return home.empty() ? std::string(".") : home;
}
}  // namespace

GamePaths ResolveGamePaths(const AppNames& names, const std::string& overrideDir) {
  const std::string app = "/" + names.folder;
  GamePaths p;
  p.logFileName = names.logFileName;
  // The override beats the variable. Either is used as it stands, without the app folder: "/tmp/x"
  // gives data and logs in "/tmp/x" and the cache in "/tmp/x/cache".
  std::string explicitDir = !overrideDir.empty() ? overrideDir
                            : names.dataDirVariable.empty() ? std::string()
                                                            : Env(names.dataDirVariable.c_str());
  if (!explicitDir.empty()) {
    p.dataDir = explicitDir;
    p.logDir = explicitDir;
    p.cacheDir = explicitDir + "/cache";
    return p;
  }
  std::string data = XdgDir("XDG_DATA_HOME");
  p.dataDir = (data.empty() ? Home() + "/.local/share" : data) + app;
  std::string state = XdgDir("XDG_STATE_HOME");
  p.logDir = (state.empty() ? Home() + "/.local/state" : state) + app;
  std::string cache = XdgDir("XDG_CACHE_HOME");
  p.cacheDir = (cache.empty() ? Home() + "/.cache" : cache) + app;
  return p;
}

}  // namespace engine
