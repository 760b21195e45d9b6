#pragma once
// Commands beside the console's own tree, for testing the game by hand:
//   help                      lists every command line the console accepts
// and, in a developer build only (ProgressCommandsEnabled), the ones that change the player's progress:
//   wallet [coins]            sets the stored wallet; shows it
//   level [index]             makes <index> (0 = the first level) the next level to play: the stored highest
//                             completed level becomes <index> - 1, and the prepared level follows; shows it
// They write through the stored progress, so the game sees the change at once and after a restart.
namespace Corvane::Controlling::Core::Debugging {

class CrypticConsoleCommandContainerNode;

// Adds help, and the progress commands when `progressCommands`.
void AddDeveloperCommands(CrypticConsoleCommandContainerNode& root, bool progressCommands);

// Whether consoles made from now on have the progress commands. Off unless the program turns it on: only the
// developer build of the game (duel_developer, or duel configured with DUEL_DEVELOPER_COMMANDS) does; the
// installed game, the Debian package and the web build never do, so no settings file can hand a player a
// wallet of their choosing.
bool ProgressCommandsEnabled();
void EnableProgressCommands(bool enabled);

}  // namespace Corvane::Controlling::Core::Debugging
