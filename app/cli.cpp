#include "app/cli.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <regex>

#include "engine/core/log.h"

namespace duel_app {
namespace {
std::string NonNegative(std::string& text) {
  const std::string message = "expected a number of at least 0, got '" + text + "'";
  try {
    size_t used = 0;
    double v = std::stod(text, &used);
    if (used != text.size() || !(v >= 0)) return message;
  } catch (const std::exception&) {
    return message;
  }
  return {};
}
const CLI::Validator kNonNegative(NonNegative, "NUMBER>=0");
}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv, AppOptions& o, std::string& error,
                             std::string& stdoutText) {
  CLI::App app{"Corvane Duel: a gunslinger's duel shooter.", "duel"};
  app.set_version_flag("--version", std::string("duel ") + DUEL_VERSION);
  std::string size;
  bool windowed = false;
  app.add_flag("--headless", o.headless, "Run without a window (virtual clock, scripted input)");
  app.add_option("--frames", o.frames, "Stop after N frames")->check(kNonNegative);
  app.add_option("--seconds", o.seconds, "Stop after S seconds of game time")->check(kNonNegative);
  app.add_option("--seed", o.seed, "Seed of the random generator")->check(kNonNegative);
  app.add_option("--script", o.script, "Scripted input file (headless)")->check(CLI::ExistingFile);
  app.add_option("--data-dir", o.dataDir, "Folder of saved data (overrides DUEL_DATA_DIR)");
  app.add_option("--content", o.contentDir, "Content folder")->check(CLI::ExistingDirectory);
  app.add_option("--screenshot", o.screenshot, "Write the last frame as PNG (windowed)");
  auto* fs = app.add_flag("--fullscreen", o.fullscreen, "Start full screen");
  app.add_flag("--windowed", windowed, "Start in a window")->excludes(fs);
  app.add_option("--size", size, "Window size WxH");
  app.add_option("--log-level", o.logLevel, "debug, info, warning, error");
  app.add_flag("--check-content", o.checkContent, "Validate all content and exit");
  app.add_option("--scene", o.scene, "Scene to start in");
  app.add_option("--transcript", o.transcript, "Write the headless transcript to this file");
  app.add_option("--dump-ui", o.dumpUi, "Write the canvases' texts, buttons and images to this file at the end");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    stdoutText = app.help();
    return ParseResult::ExitOk;
  } catch (const CLI::CallForVersion&) {
    stdoutText = std::string("duel ") + DUEL_VERSION + "\n";
    return ParseResult::ExitOk;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return ParseResult::ExitUsage;
  }
  o.seedGiven = app.count("--seed") > 0;
  if (!size.empty()) {
    std::smatch m;
    if (!std::regex_match(size, m, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
      error = "--size: expected WIDTHxHEIGHT such as 720x1280, got '" + size + "'";
      return ParseResult::ExitUsage;
    }
    o.width = std::stoi(m[1]);
    o.height = std::stoi(m[2]);
  }
  engine::LogType level;
  if (!engine::ParseLogLevel(o.logLevel, level)) {
    error = "--log-level: expected debug, info, warning, error or exception, got '" + o.logLevel + "'";
    return ParseResult::ExitUsage;
  }
  if (o.headless && !o.screenshot.empty()) {
    error = "--screenshot needs the windowed runner; drop --headless";
    return ParseResult::ExitUsage;
  }
  if (o.frames >= 0 && o.seconds >= 0) {
    error = "--frames and --seconds cannot be combined; give one limit";
    return ParseResult::ExitUsage;
  }
  return ParseResult::Run;
}

}  // namespace duel_app
