// libFuzzer target for the readers of deployment settings and other configuration JSON: any bytes either give a
// document within the size and nesting limits or one failure line, and the settings reader turns any of them
// into settings plus problem lines. Anything else (a crash, a hang, an exception) is a bug.
// Built by scripts/fuzz (clang with -fsanitize=fuzzer); the normal build never compiles this file.
#if defined(__clang__)

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_parse.h"
#include "game/services/deployment_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::JsonParseFailure failure;
  if (auto document = engine::ParseJson(text, engine::JsonLimits{1 << 20, 32}, failure)) {
    // A copy and a dump walk the whole tree recursively: the nesting limit keeps them shallow.
    nlohmann::json copy = *document;
    (void)copy.dump();
  } else if (failure.message.empty()) {
    std::abort();  // a failure must say what is wrong
  }
  std::vector<std::string> problems;
  Corvane::Integration::DeploymentSettings::Parse(text, "/fuzz", problems);
  return 0;
}

#endif
