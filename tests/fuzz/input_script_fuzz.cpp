// libFuzzer target for scripted input: any bytes either parse into a script or raise InputScriptError; a
// parsed script then plays through the scripted backend for its frames. Anything else is a bug.
// Built by scripts/fuzz (clang with -fsanitize=fuzzer); the normal build never compiles this file.
#if defined(__clang__)

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/input/input_script.h"
#include "engine/input/scripted_input_backend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    engine::InputScript script = engine::ParseInputScript(text, "fuzz");
    engine::ScriptedInputBackend backend(script);
    std::vector<engine::InputEvent> events;
    for (int frame = 0; frame < 200 && !backend.finished(); ++frame) {
      events.clear();
      backend.Poll(events);
    }
  } catch (const engine::InputScriptError&) {
  }
  return 0;
}

#endif
