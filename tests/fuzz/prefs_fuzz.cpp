// libFuzzer target for the preference store file: any bytes written as prefs.sqlite must open (moved aside or
// used), answer reads and take writes without crashing. Built by scripts/fuzz; never by the normal build.
#if defined(__clang__)

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_preference_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const fs::path dir = fs::temp_directory_path() / ("duel-prefs-fuzz-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "prefs.sqlite", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    engine::SqlitePreferenceStore store(dir / "prefs.sqlite");
    store.SetInt("Dueling.Coins", store.GetInt("Dueling.Coins", 0) + 1);
    store.SetString("k", store.GetString("k", "x") + "y");
    (void)store.GetFloat("f", 1.5f);
  }
  return 0;
}

#endif
