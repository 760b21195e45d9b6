#pragma once
// Commands beside the console's own tree, for testing the game by hand:
//   help                      lists every command line the console accepts
//   wallet [coins]            sets the stored wallet; shows it
//   level [index]             makes <index> (0 = the first level) the next level to play: the stored highest
//                             completed level becomes <index> - 1, and the prepared level follows; shows it
// They write through the stored progress, so the game sees the change at once and after a restart.
namespace Corvane::Controlling::Core::Debugging {

class CrypticConsoleCommandContainerNode;

void AddDeveloperCommands(CrypticConsoleCommandContainerNode& root);

}  // namespace Corvane::Controlling::Core::Debugging
