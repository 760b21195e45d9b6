// Cost of one preference read and one write-through set, on the SQLite file and in memory.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/sqlite_preference_store.h"

namespace {

namespace fs = std::filesystem;

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) m_path = pattern;
  }
  ~BenchDir() {
    std::error_code ignored;
    if (!m_path.empty()) fs::remove_all(m_path, ignored);
  }
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

const std::string WALLET_KEY = "Dueling.PlayerWallet";
const std::string WEAPON_KEY = "Dueling.PlayerProgress_PlayerWeaponId";

void SetInt(benchmark::State& state, engine::PreferenceStore& store) {
  int value = 0;
  for (auto _ : state) store.SetInt(WALLET_KEY, ++value);
  state.SetItemsProcessed(state.iterations());
}

void GetInt(benchmark::State& state, engine::PreferenceStore& store) {
  store.SetInt(WALLET_KEY, 25);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(WALLET_KEY, 0));
  state.SetItemsProcessed(state.iterations());
}

void GetString(benchmark::State& state, engine::PreferenceStore& store) {
  store.SetString(WEAPON_KEY, "DefaultWeaponIdIsNotSpecified");
  for (auto _ : state) benchmark::DoNotOptimize(store.GetString(WEAPON_KEY));
  state.SetItemsProcessed(state.iterations());
}

template <void (*Run)(benchmark::State&, engine::PreferenceStore&)>
void BM_Sqlite(benchmark::State& state) {
  BenchDir dir;
  auto store = engine::SqlitePreferenceStore::OpenInDirectory(dir.Path());
  if (!store->IsPersistent()) {
    state.SkipWithError("no SQLite store could be opened in the temporary folder");
    return;
  }
  Run(state, *store);
}

template <void (*Run)(benchmark::State&, engine::PreferenceStore&)>
void BM_Memory(benchmark::State& state) {
  engine::MemoryPreferenceStore store;
  Run(state, store);
}

BENCHMARK(BM_Sqlite<SetInt>)->Name("Prefs/Sqlite/SetInt");
BENCHMARK(BM_Sqlite<GetInt>)->Name("Prefs/Sqlite/GetInt");
BENCHMARK(BM_Sqlite<GetString>)->Name("Prefs/Sqlite/GetString");
BENCHMARK(BM_Memory<SetInt>)->Name("Prefs/Memory/SetInt");
BENCHMARK(BM_Memory<GetInt>)->Name("Prefs/Memory/GetInt");
BENCHMARK(BM_Memory<GetString>)->Name("Prefs/Memory/GetString");

}  // namespace
