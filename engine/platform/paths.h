#pragma once
// Where saved data and the log file live, for the application named `appName` (a folder name such as
// "corvane-duel"). Data: --data-dir, else $DUEL_DATA_DIR, else $XDG_DATA_HOME/<app>, else
// ~/.local/share/<app>. Log: the data folder when it was given explicitly, else $XDG_STATE_HOME/<app>, else
// ~/.local/state/<app>. Cache (what can be made again, such as rendered sounds): the data folder's "cache"
// folder when that was given explicitly, else $XDG_CACHE_HOME/<app>, else ~/.cache/<app>. As the XDG rules
// say, an XDG_* value that is not an absolute path is ignored.
#include <string>

namespace engine {

struct GamePaths {
  std::string dataDir;
  std::string logDir;
  std::string cacheDir;
  std::string prefsFile() const { return dataDir + "/prefs.sqlite"; }
  std::string logFile() const { return logDir + "/duel.log"; }
};

// `overrideDir` is the command line's --data-dir (empty when not given). Reads the environment.
GamePaths ResolveGamePaths(const std::string& appName, const std::string& overrideDir);

}  // namespace engine
