/*
 * Turns the command line into checked options for RunApp and writes the help and version texts.
 * ParseCommandLine registers the options with CLI11, takes numbers as text, converts them through
 * ParseWholeNumber and ParseDecimalNumber, then checks paths and combinations, and leaves the
 * bot's options to ParseAutoplay. The checking helpers share one convention: they return an error
 * text, and an empty string means the value is accepted. A refusal ends the parse with ExitUsage
 * and one message, which RunApp prints before it exits with code 2. HelpText builds its list from
 * a table that the parser does not read, so an option has to be added in both places.
 */
#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <sys/stat.h>

#include "engine/core/file_text.h"
#include "game/services/deployment_settings.h"

namespace duel_app {
namespace {

// One row per option: the help text and the README show exactly these lines.
struct OptionRow {
  const char* usage;  // "--frames N"
  // With an empty text HelpText prints the usage alone, without padding.
  const char* text;
};
// Only HelpText reads these rows. A row without a matching add_option or add_flag in
// ParseCommandLine would advertise an option that the parser refuses as unknown.
constexpr OptionRow kOptionRows[] = {
    {"--headless", "run without a window: virtual clock at 60 frames a second, scripted input"},
    {"--frames N", "stop after N frames"},
    {"--seconds S", "stop after S seconds of game time"},
    {"--seed N", "seed of the random generator (same seed and script, same game)"},
    {"--script FILE", "scripted input (headless, or in a window in place of the mouse, on the game's clock)"},
    {"--transcript FILE", "write the run's log lines, one per line, frame numbers for timestamps"},
    {"--scene NAME", "start in this scene instead of the game's first one"},
    {"--data-dir DIR", "folder of saved data and the log file (also DUEL_DATA_DIR)"},
    {"--content DIR", "content folder (default: the one the game was built or installed with)"},
    {"--screenshot PNG", "write the last frame as a PNG (windowed; with --frames)"},
    {"--dump-ui FILE", "write the canvases' texts, buttons and images to FILE at the end (and on F9)"},
    {"--settings FILE", "deployment settings (also DUEL_SETTINGS; default settings.json in the data folder)"},
    {"--fullscreen | --windowed", "start in full screen, or in a window (the default)"},
    {"--size WxH", "window size, default 720x1280 (portrait)"},
    {"--render-scale S", "draw the 3D scene at S of the window's resolution (0.25 to 1, default 0.5)"},
    {"--log-level LEVEL", "debug, info (default), warning, error"},
    {"--check-content", "validate every content file, print one line per problem, exit non-zero on any"},
    {"--autoplay", "a bot plays through the screens (headless unless --window; see below)"},
    {"--window", "with --autoplay: play in a window to watch"},
    {"--skill NAME", "the bot's skill: perfect, good (default), average, poor, random"},
    {"--aim-noise X", "spread of its releases around the marker, in bar units (0 to 1)"},
    {"--reaction S", "its reaction time in seconds (0 to 10)"},
    {"--target KIND", "the marker it picks: highest (reputation), nearest, random"},
    {"--buy POLICY", "what it buys in the store: never, damage, accuracy, alternate"},
    {"--levels N", "stop after completing N levels (default 1)"},
    {"--retries N", "retries of a failed level before it gives up (default 3)"},
    {"--report FILE", "write one JSON line per level played and a summary line"},
    {"--version, --help", ""},
};

// A plain comparison, because std::isdigit is undefined for a negative char, which a byte of
// non-ASCII text can be.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Formats a limit for an error message without trailing zeros: 0.25 stays "0.25" and 10 stays
// "10", where std::to_string would give "10.000000".
std::string Range(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", v);
  return text;
}

// The folder a new output file goes into must exist before the run, not be found missing at its end.
std::string CheckOutputFile(const std::string& option, const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) return option + ": expected a file name, got an empty one";
  // The error_code overloads do not throw, so a path that cannot be examined counts as "not a
  // folder" instead of ending the program with an exception.
  std::error_code ec;
  if (fs::is_directory(path, ec)) return option + ": '" + path + "' is a folder; expected a file name";
  fs::path parent = fs::path(path).parent_path();
  // A bare name such as "out.txt" has no parent and goes into the current folder. The check below
  // would refuse it, since an empty path is not a directory.
  if (parent.empty()) return "";
  if (!fs::is_directory(parent, ec)) return option + ": the folder '" + parent.string() + "' does not exist";
  return "";
}

// The bot's options: a preset first, then the single values over it; all of them need --autoplay.
std::string ParseAutoplay(const CLI::App& app, AppOptions& o, const std::string& skill, const std::string& aimNoise,
                          const std::string& reaction, const std::string& target, const std::string& buy,
                          const std::string& levels, const std::string& retries) {
  using namespace Corvane::Autoplay;
  // Without --autoplay the bot's options would have no effect, so the first one found in this list
  // is refused by name instead of being ignored.
  if (!o.autoplay) {
    for (const char* option : {"--window", "--skill", "--aim-noise", "--reaction", "--target", "--buy", "--levels",
                               "--retries", "--report"})
      if (app.count(option)) return std::string(option) + " goes with --autoplay";
    return "";
  }
  if (app.count("--script")) return "--autoplay plays by itself, without --script";
  // Here o.headless still holds what the user typed; ParseCommandLine derives the autoplay value
  // from o.window only after this function returns.
  if (o.headless && app.count("--window")) return "--headless and --window cannot be combined";
  if (app.count("--skill")) {
    auto preset = FindSkillPreset(skill);
    if (!preset) return "--skill: expected one of " + SkillPresetNames() + ", got '" + skill + "'";
    // The preset replaces the whole skill, so it has to come before the single values: "--skill
    // poor --aim-noise 0.1" keeps the poor preset except for its aim noise, in whichever order the
    // two were typed.
    o.skill = *preset;
  }
  double value = 0;
  if (app.count("--aim-noise")) {
    if (auto e = ParseDecimalNumber("--aim-noise", aimNoise, 0, 1, value); !e.empty()) return e;
    o.skill.AimNoise = static_cast<float>(value);
  }
  if (app.count("--reaction")) {
    if (auto e = ParseDecimalNumber("--reaction", reaction, 0, 10, value); !e.empty()) return e;
    o.skill.ReactionTime = static_cast<float>(value);
  }
  if (app.count("--target")) {
    auto choice = ParseTargetChoice(target);
    if (!choice) return "--target: expected highest, nearest or random, got '" + target + "'";
    o.skill.Target = *choice;
  }
  if (app.count("--buy")) {
    auto policy = ParseBuyingPolicy(buy);
    if (!policy) return "--buy: expected never, damage, accuracy or alternate, got '" + buy + "'";
    o.skill.Buying = *policy;
  }
  // Both ranges below end at 1000000, so the casts to int lose nothing. A run needs at least one
  // level to complete, while 0 retries is a valid choice.
  int64_t whole = 0;
  if (app.count("--levels")) {
    if (auto e = ParseWholeNumber("--levels", levels, 1, 1000000, whole); !e.empty()) return e;
    o.levels = static_cast<int>(whole);
  }
  if (app.count("--retries")) {
    if (auto e = ParseWholeNumber("--retries", retries, 0, 1000000, whole); !e.empty()) return e;
    o.retries = static_cast<int>(whole);
  }
  if (app.count("--report")) return CheckOutputFile("--report", o.report);
  return "";
}

// The parser's own words ("1 required TEXT missing") say the same as ours would, in another voice: say it in ours,
// naming the option, and point at the list of options.
std::string UsageError(const CLI::ParseError& e) {
  const std::string what = e.what();
  const std::string seeHelp = " (duel --help lists the options)";
  // CLI11 puts the leftover arguments after ": ", so the text behind it is what the user typed.
  // Its first character picks the wording: "--foo" becomes "unknown option: --foo", and "foo"
  // becomes "unexpected argument: foo".
  if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
    const size_t colon = what.find(": ");
    const std::string extras = colon == std::string::npos ? what : what.substr(colon + 2);
    return (extras.rfind("-", 0) == 0 ? "unknown option: " : "unexpected argument: ") + extras + seeHelp;
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
    // The part before the first colon is the option's name, so "--frames: 1 required TEXT missing"
    // becomes "--frames: expected a value after it". A message without a colon falls through and
    // keeps the parser's words.
    const size_t colon = what.find(':');
    if (colon != std::string::npos) return what.substr(0, colon) + ": expected a value after it" + seeHelp;
  }
  return what + seeHelp;
}

}  // namespace

// Accepts digits only, so a sign, a space or a decimal point is refused. On failure out is left
// untouched and the caller's default survives.
std::string ParseWholeNumber(const std::string& option, const std::string& text, int64_t min, int64_t max,
                             int64_t& out) {
  const std::string error = option + ": expected a whole number from " + std::to_string(min) + " to " +
                            std::to_string(max) + ", got '" + text + "'";
  // Leading zeros count towards the 19 characters too.
  if (text.empty() || text.size() > 19) return error;
  int64_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return error;
    // Worked example with max 16384: for "16385" the value is 1638 when the digit 5 arrives, and
    // (16384 - 5) / 10 is 1637, so it is refused. For "16384" the last digit gives (16384 - 4) /
    // 10 = 1638, which still passes.
    const int digit = c - '0';
    // Refused before the value passes max: 19 digits do not all fit in int64_t, and signed overflow is undefined.
    if (value > (max - digit) / 10) return error;
    value = value * 10 + digit;
  }
  if (value < min || value > max) return error;
  out = value;
  return "";
}

// Accepts digits with at most one dot; out is written only when the value lies within min and max,
// both included.
std::string ParseDecimalNumber(const std::string& option, const std::string& text, double min, double max,
                               double& out) {
  const std::string error =
      option + ": expected a decimal number from " + Range(min) + " to " + Range(max) + ", got '" + text + "'";
  // The digits on both sides of the dot are counted together, so ".5" and "5." pass while a lone
  // "." has none and fails. Anything left after the scan is refused, which rules out forms strtod
  // would take, such as "-1", "1e5", "0x10" and "inf".
  size_t i = 0, digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0 || i != text.size() || text.size() > 40) return error;
  double value = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(value) || value < min || value > max) return error;
  out = value;
  return "";
}

// Fills o step by step, so after ExitUsage it may be partly changed and should not be used. Error
// is set only together with ExitUsage.
ParseResult ParseCommandLine(int argc, const char* const* argv, AppOptions& o, std::string& error) {
  CLI::App app{"Corvane Duel: a gunslinger's duel shooter.", "duel"};
  // Called without arguments this removes CLI11's built-in help flag, which would throw out of
  // parse. The --help below is then an ordinary bool, and RunApp can print its own text with the
  // scene names.
  app.set_help_flag();
  bool help = false, version = false, windowed = false;
  // Every value is taken as text and converted here, so each number error reads the same way.
  std::string frames, seconds, seed, size, dataDir, renderScale;
  app.add_flag("--help,-h", help);
  app.add_flag("--version", version);
  app.add_flag("--headless", o.headless);
  app.add_option("--frames", frames);
  app.add_option("--seconds", seconds);
  app.add_option("--seed", seed);
  app.add_option("--script", o.script);
  app.add_option("--data-dir", dataDir);
  app.add_option("--content", o.contentDir);
  app.add_option("--screenshot", o.screenshot);
  auto* fs = app.add_flag("--fullscreen", o.fullscreen);
  app.add_flag("--windowed", windowed)->excludes(fs);
  app.add_option("--size", size);
  app.add_option("--render-scale", renderScale);
  app.add_option("--log-level", o.logLevel);
  app.add_flag("--check-content", o.checkContent);
  app.add_option("--scene", o.scene);
  app.add_option("--transcript", o.transcript);
  app.add_option("--dump-ui", o.dumpUi);
  app.add_option("--settings", o.settings);
  std::string skill, aimNoise, reaction, target, buy, levels, retries;
  app.add_flag("--autoplay", o.autoplay);
  app.add_flag("--window", o.window);
  app.add_option("--skill", skill);
  app.add_option("--aim-noise", aimNoise);
  app.add_option("--reaction", reaction);
  app.add_option("--target", target);
  app.add_option("--buy", buy);
  app.add_option("--levels", levels);
  app.add_option("--retries", retries);
  app.add_option("--report", o.report);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    error = UsageError(e);
    return ParseResult::ExitUsage;
  }
  // Checked before any value is converted, so "--help --frames abc" still shows the help; an
  // unknown option has already failed in parse. Help wins when --version is given as well.
  if (help) return ParseResult::Help;
  if (version) return ParseResult::Version;

  // The messages carry no "duel: " prefix, because RunApp adds it when printing.
  auto fail = [&](std::string message) {
    error = std::move(message);
    return ParseResult::ExitUsage;
  };
  if (app.count("--frames"))
    if (auto e = ParseWholeNumber("--frames", frames, 0, kMaxFrames, o.frames); !e.empty()) return fail(e);
  if (app.count("--seconds"))
    if (auto e = ParseDecimalNumber("--seconds", seconds, 0, kMaxSeconds, o.seconds); !e.empty()) return fail(e);
  if (app.count("--seed")) {
    int64_t value = 0;
    // The upper limit is UINT32_MAX, so the cast below cannot cut the seed.
    if (auto e = ParseWholeNumber("--seed", seed, 0, UINT32_MAX, value); !e.empty()) return fail(e);
    o.seed = static_cast<uint32_t>(value);
    // A windowed run takes its seed from the clock unless this is set, so an explicit "--seed 0"
    // must be told apart from no seed.
    o.seedGiven = true;
  }
  if (app.count("--size")) {
    // Splits at the first 'x': "720x1280" gives 720 and 1280, while "720x1280x2" leaves "1280x2"
    // for the height, which the digit check refuses. The option name passed is empty because only
    // success matters here and the message below replaces the helper's own.
    const size_t x = size.find('x');
    int64_t w = 0, h = 0;
    if (x == std::string::npos || !ParseWholeNumber("", size.substr(0, x), 16, 16384, w).empty() ||
        !ParseWholeNumber("", size.substr(x + 1), 16, 16384, h).empty())
      return fail("--size: expected WIDTHxHEIGHT, each a whole number from 16 to 16384, such as 720x1280, got '" +
                  size + "'");
    o.width = static_cast<int>(w);
    o.height = static_cast<int>(h);
  }
  if (app.count("--render-scale"))
    if (auto e = ParseDecimalNumber("--render-scale", renderScale, 0.25, 1, o.renderScale); !e.empty()) return fail(e);
  // RunApp keeps the terminal quiet in a window or with the bot only when no level was typed, so
  // giving "info" explicitly differs from leaving it out.
  o.logLevelGiven = app.count("--log-level") > 0;
  bool knownLevel = false;
  // The level is checked even when the option is absent, so the default in AppOptions has to be
  // one of kLogLevels or no run would start.
  for (const char* level : kLogLevels) knownLevel = knownLevel || o.logLevel == level;
  if (!knownLevel) return fail("--log-level: expected debug, info, warning or error, got '" + o.logLevel + "'");

  if (app.count("--data-dir")) {
    // An empty name would quietly fall back to the player's real data folder.
    if (dataDir.empty()) return fail("--data-dir: expected a folder, got an empty name");
    o.dataDir = dataDir;
  }
  std::error_code ec;
  // An empty name is refused here as well, since it is not a directory; RunApp would otherwise
  // take it as "use the default folder".
  if (app.count("--content") && !std::filesystem::is_directory(o.contentDir, ec))
    return fail("--content: '" + o.contentDir + "' is not a folder");
  if (app.count("--script")) {
    // Only a regular file is read: a device or a pipe could be endless or block the start for ever.
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (o.script.empty() || ::stat(o.script.c_str(), &st) != 0)
      return fail("--script: no file '" + o.script + "'");
    if (!S_ISREG(st.st_mode)) return fail("--script: '" + o.script + "' is not a regular file");
  }
  if (app.count("--transcript"))
    if (auto e = CheckOutputFile("--transcript", o.transcript); !e.empty()) return fail(e);
  if (app.count("--screenshot"))
    if (auto e = CheckOutputFile("--screenshot", o.screenshot); !e.empty()) return fail(e);
  if (app.count("--dump-ui"))
    if (auto e = CheckOutputFile("--dump-ui", o.dumpUi); !e.empty()) return fail(e);
  if (app.count("--scene") && o.scene.empty()) return fail("--scene: expected a scene name, got an empty one");
  if (app.count("--settings") && o.settings.empty()) return fail("--settings: expected a file name, got an empty one");
  if (app.count("--settings")) {
    // Read here to be refused here: a device, a pipe, a folder or a huge file is a mistake on the command line.
    engine::FileTextResult read = engine::ReadFileText(o.settings, Corvane::Integration::DeploymentSettings::MAX_FILE_BYTES);
    // A missing file passes this check. The text read here is dropped: RunApp hands the path to
    // DeploymentSettings::Load later.
    if (!read.text && read.error != engine::FileTextError::Missing)
      return fail("--settings: '" + o.settings + "' " + read.message);
  }

  if (auto e = ParseAutoplay(app, o, skill, aimNoise, reaction, target, buy, levels, retries); !e.empty())
    return fail(e);
  if (o.autoplay) {
    // Anything that needs something to look at turns the bot's run into a windowed one:
    // "--autoplay --screenshot a.png" opens a window, plain "--autoplay" runs headless. This has
    // to come before the screenshot check below, which relies on the final o.headless.
    o.window = o.window || windowed || o.fullscreen || !o.screenshot.empty();
    o.headless = !o.window;
  }
  if (o.headless && !o.screenshot.empty()) return fail("--screenshot needs the windowed runner; drop --headless");
  // A negative value means no limit was given, so 0 counts as a limit and conflicts too.
  if (o.frames >= 0 && o.seconds >= 0) return fail("--frames and --seconds cannot be combined; give one limit");
  return ParseResult::Run;
}

std::string HelpText(const std::vector<std::string>& scenes, const std::string& contentDir,
                     const std::string& defaultScene) {
  std::string out = "Corvane Duel: a gunslinger's duel shooter.\n\nduel [options]\n";
  for (const OptionRow& row : kOptionRows) {
    std::string line = std::string("  ") + row.usage;
    if (*row.text) {
      // Descriptions start at column 24, or one space after a longer usage: "  --frames N" has 12
      // characters and is padded to 24, while "  --fullscreen | --windowed" has 27 and grows to
      // 28.
      line.resize(std::max<size_t>(line.size() + 1, 24), ' ');
      line += row.text;
    }
    out += line + "\n";
  }
  // The limits come from the constants the parser checks against, so the text follows when they
  // change. The cast prints the seconds without decimals.
  out += "\nNumbers are plain decimals. --frames and --seconds allow at most a year (" +
         std::to_string(kMaxFrames) + " frames,\n" + std::to_string(static_cast<int64_t>(kMaxSeconds)) +
         " s); a headless run without either stops after 10 s.\n";
  out += "\nScenes in " + contentDir + ":";
  if (scenes.empty()) out += " none";
  for (size_t i = 0; i < scenes.size(); ++i)
    out += std::string(i ? ", " : " ") + scenes[i] + (scenes[i] == defaultScene ? " (the default)" : "");
  out += "\n";
  out +=
      "\nKeys in the window: F11 full screen, ` (back-quote) the log window, F9 the UI dump (with --dump-ui).\n"
      "In GameScene a key presses the button it names on the screen shown:\n"
      "  main menu        G or Space play, S store, O settings, Esc asks to quit (then Return quits)\n"
      "  in-game store    1 damage upgrade, 2 accuracy upgrade, Return or Space DUEL!, M or Esc main menu\n"
      "  duel             M or Esc the menu button (main menu)\n"
      "  level failed     C continue, R or Return retry, M or Esc main menu\n"
      "  level complete   Return continue, D double the coins (for a rewarded advert), M or Esc main menu\n"
      "  reward chest     Space open it, Return collect the gun, N decline it\n"
      "  store, settings  M or Esc main menu\n"
      "\nEnvironment:\n"
      "  DUEL_DATA_DIR         folder of saved data and the log file, as --data-dir\n"
      "  DUEL_SETTINGS         the deployment settings file, as --settings\n"
      "  XDG_DATA_HOME         saved data in $XDG_DATA_HOME/corvane-duel (absolute paths only)\n"
      "  XDG_STATE_HOME        the log file in $XDG_STATE_HOME/corvane-duel (absolute paths only)\n"
      "  SDL_VIDEODRIVER       the display driver, e.g. x11 or wayland\n"
      "\nAutoplay: --autoplay plays from the main menu on: it taps the buttons, buys by its policy, drags the\n"
      "aiming bar to the marker it picks, collects chests, retries failed levels and goes on, until --levels are\n"
      "completed or it gives up after --retries. Presets:\n"
      "  preset    aim noise  reaction  target   buying\n";
  // The widths match the heading above: 6 characters and " s" fill the 8 of "reaction". A longer
  // preset name or wider column needs the heading changed with it.
  for (const auto& p : Corvane::Autoplay::SkillPresets())
    out += fmt::format("  {:<9} {:>9.3f}  {:>6.2f} s  {:<8} {}\n", p.Name, p.AimNoise, p.ReactionTime,
                       Corvane::Autoplay::TargetChoiceName(p.Target), Corvane::Autoplay::BuyingPolicyName(p.Buying));
  // RunApp and the two run functions return these codes, so a new return value there has to agree
  // with this line.
  out +=
      "\nExit codes: 0 done, 1 failed (content errors, a file not written), 2 bad usage or no display.\n";
  return out;
}

// The line break is part of the text because RunApp writes it with fputs, which adds none.
std::string VersionText() { return std::string("duel ") + DUEL_VERSION + "\n"; }

}  // namespace duel_app
