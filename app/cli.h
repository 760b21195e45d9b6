#pragma once
// The `duel` command line.
#include <cstdint>
#include <string>
#include <vector>

#include "game/autoplay/autoplay_skill.h"

namespace duel_app {

struct AppOptions {
  bool headless = false;
  int64_t frames = -1;  // < 0: not given
  double seconds = -1;  // < 0: not given
  uint32_t seed = 0;
  bool seedGiven = false;
  std::string script;
  std::string dataDir;
  std::string contentDir;
  std::string screenshot;
  bool fullscreen = false;
  int width = 720;
  int height = 1280;
  double renderScale = -1;  // < 0: not given (the quality settings' default)
  std::string logLevel = "info";  // one of kLogLevels
  bool logLevelGiven = false;     // else a window or the bot keeps the terminal to paths, warnings and results
  bool checkContent = false;
  std::string scene;       // empty: the first scene of the game
  std::string transcript;  // headless: write the transcript here
  std::string dumpUi;      // write what the canvases show here at the end (and on F9 in the window)
  std::string settings;    // deployment settings file (else $DUEL_SETTINGS, else settings.json in the data folder)

  // --autoplay: the bot plays, headless unless a window is asked for (--window, --windowed, --fullscreen).
  bool autoplay = false;
  bool window = false;
  Corvane::Autoplay::AutoplaySkill skill = *Corvane::Autoplay::FindSkillPreset("good");
  int levels = 1;
  int retries = 3;
  std::string report;  // JSON lines, one per level played and a summary
};

// The values --log-level takes, in the order help lists them.
inline constexpr const char* kLogLevels[] = {"debug", "info", "warning", "error"};

// The longest run a limit may ask for. Beyond it a limit is a typing mistake, and a headless clock that
// adds 1/60 s per frame stops advancing long before 1e30 s, so the run would never end.
inline constexpr double kMaxSeconds = 366.0 * 24 * 3600;
inline constexpr int64_t kMaxFrames = static_cast<int64_t>(kMaxSeconds) * 60;

enum class ParseResult { Run, Help, Version, ExitUsage };

// Parses argv. A bad option or value leaves one line in `error` (ExitUsage, exit code 2). Help needs the
// scene list of the content folder, so the caller prints it with HelpText. Checks that need no content
// (numbers, folders of output files, the script being a regular file) are all done here, before start-up.
ParseResult ParseCommandLine(int argc, const char* const* argv, AppOptions& out, std::string& error);

// `duel --help`: the options (as the README shows them), log levels, scenes, keys, environment, exit codes.
std::string HelpText(const std::vector<std::string>& scenes, const std::string& contentDir,
                     const std::string& defaultScene);
std::string VersionText();

// Plain decimal numbers only: no sign, exponent, hex, "inf" or "nan"; out of [min, max] is an error.
// Both return "" or the error, in the one style every number option uses.
std::string ParseWholeNumber(const std::string& option, const std::string& text, int64_t min, int64_t max,
                             int64_t& out);
std::string ParseDecimalNumber(const std::string& option, const std::string& text, double min, double max,
                               double& out);

}  // namespace duel_app
