// libFuzzer target for the preference store file: any bytes written as prefs.sqlite must open (moved aside, a
// backup restored, or used), answer reads and take writes and a checkpoint without crashing. Built by
// scripts/fuzz; never by the normal build.
//
// Given DUEL_PREFS_FUZZ_SEEDS=DIR, it first writes a few real store files there (a store file is binary and
// several KB, so the seeds are made here rather than kept in the repository).
#if defined(__clang__)

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_preference_store.h"

namespace {

namespace fs = std::filesystem;

void WriteSeeds(const fs::path& seeds) {
  fs::create_directories(seeds);
  const fs::path work = fs::temp_directory_path() / ("duel-prefs-seeds-" + std::to_string(getpid()));
  for (int seed = 0; seed < 3; ++seed) {
    fs::remove_all(work);
    {
      engine::SqlitePreferenceStore store(work / "prefs.sqlite");
      for (int i = 0; i < seed * 20; ++i) store.SetInt("Dueling.Key" + std::to_string(i), i);
      if (seed > 0) store.SetString("Dueling.PlayerProgress_PlayerWeaponId", "Colt");
      if (seed > 1) store.SetFloat("Dueling.GameOptions_Volume", 0.5f);
    }
    fs::copy_file(work / "prefs.sqlite", seeds / ("store-" + std::to_string(seed)), fs::copy_options::overwrite_existing);
  }
  fs::remove_all(work);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* seeds = std::getenv("DUEL_PREFS_FUZZ_SEEDS")) {
    engine::LogCapture quiet;
    WriteSeeds(seeds);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path dir = fs::temp_directory_path() / ("duel-prefs-fuzz-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "prefs.sqlite", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // The same bytes as the newest backup: a damaged store is replaced by it when it passes the checks.
  fs::copy_file(dir / "prefs.sqlite", engine::SqlitePreferenceStore::BackupPath(dir / "prefs.sqlite", 1));
  {
    engine::LogCapture quiet;
    engine::SqlitePreferenceStore store(dir / "prefs.sqlite");
    store.SetInt("Dueling.Coins", store.GetInt("Dueling.Coins", 0) + 1);
    store.SetString("k", store.GetString("k", "x") + "y");
    (void)store.GetFloat("f", 1.5f);
    store.Checkpoint();
  }
  return 0;
}

#endif
