// libFuzzer target for the content loader: the input is split at NUL bytes into up to eight content files,
// which are loaded together; every template and scene that loads is then built in a world. Anything but a
// clean error list or a built tree (a crash, a hang, a sanitizer report) is a bug.
//
// Only for clang with -fsanitize=fuzzer; the normal build never compiles this file. By hand, from the repo root:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. -DDUEL_CONTENT_DIR='"content"' \
//     -DDUEL_VERSION='"fuzz"' tests/fuzz/content_fuzz.cpp engine/core/*.cpp engine/math/*.cpp \
//     engine/content/*.cpp game/demo/lifecycle_logger.cpp game/demo/delayed_logger.cpp game/demo/spinner.cpp -lfmt -o content_fuzz && ./content_fuzz tests/data/content/good
#if defined(__clang__)

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/asset_database.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* kNames[] = {"templates/a.json", "templates/b.json", "resources/R.json", "scenes/S.json",
                                 "defs/d.json",      "defs/e.json",      "x/f.json",         "x/g.json"};
  std::vector<std::pair<std::string, std::string>> files;
  std::string current;
  for (size_t i = 0; i <= size; ++i) {
    if (i == size || data[i] == 0) {
      if (files.size() < 8) files.emplace_back(kNames[files.size()], current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  engine::LogCapture quiet;  // built trees may log; keep the fuzzer's output readable
  engine::ContentErrorList errors;
  auto db = engine::AssetDatabase::LoadFiles(files, errors);
  engine::World world;
  for (const std::string& id : db->templateIds()) db->FindTemplate(id)->Instantiate(world);
  for (const std::string& name : db->sceneNames())
    if (const auto* scene = db->FindScene(name); scene && scene->loaded)
      engine::InstantiateRoots(scene->roots, world, "scene '" + name + "'");
  for (int frame = 0; frame < 3; ++frame) world.Step(1.0f / 60);
  return 0;
}

#endif
