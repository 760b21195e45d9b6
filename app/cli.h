#pragma once
// The `duel` command line.
#include <cstdint>
#include <string>

namespace duel_app {

struct AppOptions {
  bool headless = false;
  int64_t frames = -1;
  double seconds = -1;
  uint32_t seed = 0;
  bool seedGiven = false;
  std::string script;
  std::string dataDir;
  std::string contentDir;
  std::string screenshot;
  bool fullscreen = false;
  int width = 720;
  int height = 1280;
  std::string logLevel = "info";
  bool checkContent = false;
  std::string scene;       // empty: the first scene of the game
  std::string transcript;  // headless: write the transcript here
  std::string dumpUi;      // write what the canvases show here at the end (and on F9 in the window)
};

enum class ParseResult { Run, ExitOk, ExitUsage };

// Parses argv. Help and version go to stdout (ExitOk); a bad option or value leaves one line in `error`
// (ExitUsage, exit code 2).
ParseResult ParseCommandLine(int argc, const char* const* argv, AppOptions& out, std::string& error,
                             std::string& stdoutText);

}  // namespace duel_app
