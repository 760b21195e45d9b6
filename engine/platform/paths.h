#pragma once
// Where saved data and the log file live. Data: --data-dir, else $DUEL_DATA_DIR, else
// $XDG_DATA_HOME/corvane-duel, else ~/.local/share/corvane-duel. Log: the data folder when it was given
// explicitly, else $XDG_STATE_HOME/corvane-duel, else ~/.local/state/corvane-duel.
#include <string>

namespace engine {

struct GamePaths {
  std::string dataDir;
  std::string logDir;
  std::string prefsFile() const { return dataDir + "/prefs.sqlite"; }
  std::string logFile() const { return logDir + "/duel.log"; }
};

// `overrideDir` is the command line's --data-dir (empty when not given). Reads the environment.
GamePaths ResolveGamePaths(const std::string& overrideDir);

}  // namespace engine
