/*
 * Adds the commands help, wallet and level to a console's command tree. Each action receives the
 * split command line and the index of its first argument, checks a number through ReadNumber,
 * writes it to PlayerProgress and then reports what it reads back. Without an argument, wallet and
 * level only report. The process-wide flag is not consulted by AddDeveloperCommands; its caller
 * passes the choice in.
 */
#include "game/devtools/developer_commands.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "game/devtools/cryptic_console.h"
#include "game/devtools/cryptic_console_command_node.h"
#include "game/progress/player_progress.h"
#include "game/progression/game_manager.h"

namespace Corvane::Controlling::Core::Debugging {
namespace {

// The whole-number argument of a command, within [minimum, maximum].
int ReadNumber(const CommandArguments& words, int index, const char* name, int minimum, int maximum) {
  // The caller must have checked that index lies within words; there is no bounds check here.
  const std::string& text = words[static_cast<size_t>(index)];
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars skips no blanks and takes no plus sign, and it stops at the first character that
  // doesn't fit. Comparing end with the end of the text therefore rejects "12x", where it stops at
  // the x.
  if (error == std::errc() && end == text.data() + text.size() && value >= minimum && value <= maximum) return value;
  // Two cases end here: digits too large for an int, and a complete number outside the bounds,
  // such as -5 for a minimum of 0.
  if (error == std::errc::result_out_of_range || (error == std::errc() && end == text.data() + text.size()))
    throw engine::ArgumentException(std::string(name) + " " + text + " is out of range (" + std::to_string(minimum) +
                                    " to " + std::to_string(maximum) + ")");
  throw engine::ArgumentException(std::string(name) + " '" + text + "' is not a whole number");
}

}  // namespace

namespace {
bool s_progressCommands = false;
}  // namespace

bool ProgressCommandsEnabled() { return s_progressCommands; }
void EnableProgressCommands(bool enabled) { s_progressCommands = enabled; }

void AddDeveloperCommands(CrypticConsoleCommandContainerNode& root, bool progressCommands) {
  // The action holds a reference to root and is stored in root's own map, so root must stay at its
  // address. The list is built when help runs, so it includes commands added after this call.
  root.AddAction("help", [&root](CrypticConsole& console, const CommandArguments&, int) {
    std::vector<std::string> lines;
    root.ListCommands("", lines);
    for (const std::string& line : lines) console.AppendOutput("\n" + line);
  });
  if (!progressCommands) return;
  root.AddAction("wallet", [](CrypticConsole& console, const CommandArguments& words, int index) {
    if (index < static_cast<int>(words.size()))
      Dueling::PlayerProgress::SetPlayerWealth(ReadNumber(words, index, "Wallet", 0, std::numeric_limits<int>::max()));
    console.AppendOutput("\nWallet: " + std::to_string(Dueling::PlayerProgress::GetPlayerWealth()));
  });
  root.AddAction("level", [](CrypticConsole& console, const CommandArguments& words, int index) {
    // The highest completed index is stored as index - 1, so the upper bound keeps that sum from overflowing
    // the next-level arithmetic of the game.
    if (index < static_cast<int>(words.size())) {
      // Index 3 stores 2 as the highest completed level, and index 0 stores -1, meaning none. The
      // report below then reads 2 back and prints "Next level: 3 (level number 4)".
      int level = ReadNumber(words, index, "Level index", 0, std::numeric_limits<int>::max() - 1);
      Dueling::PlayerProgress::SetHighestCompletedLevelIndex(level - 1);
      // The progress is stored first, so that the level is prepared from the new value. Without a
      // game manager only the stored value changes.
      if (auto* manager = Corvane::Core::GameManager::Instance()) manager->PrepareHighestUnfinishedLevel();
    }
    // A stored index below -1 (not written by the game) still names level 0 as the next.
    const long long level = std::max(Dueling::PlayerProgress::GetHighestCompletedLevelIndex(), -1) + 1LL;
    console.AppendOutput("\nNext level: " + std::to_string(level) + " (level number " + std::to_string(level + 1) +
                         ")");
  });
}

}  // namespace Corvane::Controlling::Core::Debugging
