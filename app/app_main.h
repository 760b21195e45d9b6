#pragma once
namespace duel_app {
// The whole `duel` program; returns the process exit code.
int RunApp(int argc, const char* const* argv);
}  // namespace duel_app
