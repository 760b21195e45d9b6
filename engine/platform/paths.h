#pragma once
// Where saved data and the log file live, for the application the caller names (its folder, the environment
// variable that overrides the data folder, the log file's name). Data: --data-dir, else that variable, else
// $XDG_DATA_HOME/<app>, else ~/.local/share/<app>. Log: the data folder when it was given explicitly, else $XDG_STATE_HOME/<app>, else
// ~/.local/state/<app>. Cache (what can be made again, such as rendered sounds): the data folder's "cache"
// folder when that was given explicitly, else $XDG_CACHE_HOME/<app>, else ~/.cache/<app>. As the XDG rules
// say, an XDG_* value that is not an absolute path is ignored.
#include <string>

namespace engine {

// The application's own names, which the engine does not know.
struct AppNames {
  std::string folder;           // the program's folder under each of the XDG folders
  std::string dataDirVariable;  // an environment variable naming the data folder (empty: none)
  std::string logFileName;      // the log file's name in the log folder
};

struct GamePaths {
  std::string dataDir;
  std::string logDir;
  std::string cacheDir;
  std::string logFileName;
  std::string prefsFile() const { return dataDir + "/prefs.sqlite"; }
  std::string logFile() const { return logDir + "/" + logFileName; }
};

// `overrideDir` is the command line's --data-dir (empty when not given). Reads the environment.
GamePaths ResolveGamePaths(const AppNames& app, const std::string& overrideDir);

}  // namespace engine
