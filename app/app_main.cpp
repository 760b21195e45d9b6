#include "app/app_main.h"

#include <cstdio>

#include "app/cli.h"

namespace duel_app {

int RunApp(int argc, const char* const* argv) {
  AppOptions options;
  std::string error, text;
  switch (ParseCommandLine(argc, argv, options, error, text)) {
    case ParseResult::ExitOk: std::fputs(text.c_str(), stdout); return 0;
    case ParseResult::ExitUsage: std::fprintf(stderr, "duel: %s\n", error.c_str()); return 2;
    case ParseResult::Run: break;
  }
  return 0;
}

}  // namespace duel_app
