/*
 * Enables progress commands first if DUEL_DEVELOPER_COMMANDS is defined; RunApp's result becomes
 * the exit code.
 */
#include "app/app_main.h"
#include "game/devtools/developer_commands.h"

int main(int argc, char** argv) {
#ifdef DUEL_DEVELOPER_COMMANDS
  Corvane::Controlling::Core::Debugging::EnableProgressCommands(true);
#endif
  return duel_app::RunApp(argc, argv);
}
