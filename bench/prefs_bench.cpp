// Cost of one preference read and one write-through set, on the SQLite file and in memory; the set against
// raw SQLite in the same mode (PrefsSetInt/ours and /floor); and of a checkpoint: the durable commit and backup
// generation taken at a level completion, a purchase or a collected reward. Sets sync nothing
// (synchronous=NORMAL), so only the checkpoint pays for file syncs. The checkpoint cases come in pairs, the
// calling (frame) thread's time with the work on the caller and with it on the store's worker, plus how long the
// worker takes until the moment is durable and backed up.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/sqlite_preference_store.h"

// The raw case is the floor of a set: SQLite on purpose.
#include <sqlite3.h>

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

// A purchase as the store screen makes it (wallet, upgrade level), then the checkpoint that makes it durable.
// Timed: what the calling thread spends, from the first set until the checkpoint returns (and, when asked, until
// the worker is done). Between two purchases the worker is let finish, as a player's taps leave it time to.
enum class Timed { Caller, UntilDone };

template <bool onWorker, Timed timed, int backupGenerations = 2>
void BM_PurchaseThenCheckpoint(benchmark::State& state) {
  BenchDir dir;
  engine::SqlitePreferenceStore::Options options;
  options.backupGenerations = backupGenerations;
  options.checkpointOnWorker = onWorker;
  engine::SqlitePreferenceStore store(dir.Path() / engine::SqlitePreferenceStore::FILE_NAME, options);
  if (!store.IsPersistent()) {
    state.SkipWithError("no SQLite store could be opened in the temporary folder");
    return;
  }
  for (int i = 0; i < 40; ++i) store.SetString("Dueling.PlayerProgress_IsRewardOffered_" + std::to_string(i), "1");
  int value = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    store.SetInt(WALLET_KEY, ++value);
    store.SetInt("Dueling.PlayerDamageMultiplierLevel", value);
    store.Checkpoint();
    if (timed == Timed::UntilDone) store.WaitForCheckpoints();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    store.WaitForCheckpoints();
  }
  state.SetItemsProcessed(state.iterations());
}

template <void (*Run)(benchmark::State&, engine::PreferenceStore&)>
void BM_Sqlite(benchmark::State& state) {
  BenchDir dir;
  auto store = std::make_shared<engine::SqlitePreferenceStore>(dir.Path() / engine::SqlitePreferenceStore::FILE_NAME);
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

BENCHMARK(BM_Sqlite<SetInt>)->Name("PrefsSetInt/ours");
BENCHMARK(BM_Sqlite<GetInt>)->Name("Prefs/Sqlite/GetInt");
BENCHMARK(BM_Sqlite<GetString>)->Name("Prefs/Sqlite/GetString");
// A checkpoint costs milliseconds to a second of file syncs: a fixed count of them, five times over, for a median.
#define CHECKPOINT_CASE(NAME, ...)                          \
  BENCHMARK(BM_PurchaseThenCheckpoint<__VA_ARGS__>)         \
      ->Name(NAME)                                          \
      ->UseManualTime()                                     \
      ->Iterations(20)                                      \
      ->Repetitions(5)                                      \
      ->ReportAggregatesOnly(true)                          \
      ->Unit(benchmark::kMillisecond)
CHECKPOINT_CASE("Prefs/Sqlite/PurchaseThenCheckpoint/OnTheCaller", false, Timed::Caller);
CHECKPOINT_CASE("Prefs/Sqlite/PurchaseThenCheckpoint/OnTheWorker", true, Timed::Caller);
CHECKPOINT_CASE("Prefs/Sqlite/PurchaseThenCheckpoint/WorkerUntilDone", true, Timed::UntilDone);
// No backup kept: the durability sync alone.
CHECKPOINT_CASE("Prefs/Sqlite/PurchaseThenCheckpointNoBackup/OnTheCaller", false, Timed::Caller, 0);
CHECKPOINT_CASE("Prefs/Sqlite/PurchaseThenCheckpointNoBackup/OnTheWorker", true, Timed::Caller, 0);
BENCHMARK(BM_Memory<SetInt>)->Name("Prefs/Memory/SetInt");
BENCHMARK(BM_Memory<GetInt>)->Name("Prefs/Memory/GetInt");
BENCHMARK(BM_Memory<GetString>)->Name("Prefs/Memory/GetString");

// The floor of a write-through set: SQLite itself in the store's mode (WAL, synchronous=NORMAL, one
// autocommitted upsert of a prepared statement a set, the same table), without the store around it.
void BM_RawSqliteSetInt(benchmark::State& state) {
  BenchDir dir;
  sqlite3* db = nullptr;
  std::string path = (dir.Path() / "raw.sqlite").string();
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    state.SkipWithError("no SQLite file could be opened in the temporary folder");
    sqlite3_close(db);
    return;
  }
  sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* set = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                     -1, &set, nullptr);
  int value = 0;
  for (auto _ : state) {
    sqlite3_bind_text(set, 1, WALLET_KEY.c_str(), static_cast<int>(WALLET_KEY.size()), SQLITE_STATIC);
    sqlite3_bind_int(set, 2, 0);
    sqlite3_bind_int(set, 3, ++value);
    if (sqlite3_step(set) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_reset(set);
  }
  state.SetItemsProcessed(state.iterations());
  sqlite3_finalize(set);
  sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteSetInt)->Name("PrefsSetInt/floor");

}  // namespace
