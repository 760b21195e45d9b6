// What the SQLite store keeps when the process dies in the middle of a change, when the disk or another process
// refuses its writes, and when its file is emptied or lost while backups remain.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "tests/engine/prefs/store_files.h"

namespace engine {
namespace {

using namespace engine::test;

// The first two keys hold integers in these tests, the third a piece of text.
const std::string WALLET_KEY = "Dueling.PlayerWallet";
const std::string LEVEL_KEY = "Dueling.PlayerProgress_DamageUpgradeLevel";
const std::string WEAPON_KEY = "Dueling.PlayerProgress_PlayerWeaponId";

// A test's own stores close before these members go, so the folder outlives them. Members are
// destroyed in reverse order, so the capture still listens while the folder is removed.
class StoreFaultTest : public ::testing::Test {
 protected:
  fs::path File() const { return m_dir.Path() / SqlitePreferenceStore::FILE_NAME; }
  fs::path Backup(int generation) const { return SqlitePreferenceStore::BackupPath(File(), generation); }

  LogCapture m_log;
  TempDir m_dir;
};

// ---------------------------------------------------------------------------------------------------------------
// A process killed in the middle of a change.

// Runs `body` on the store in a child process, which the store's write hook ends with SIGKILL just before it
// writes `killAt`. Returns the signal that ended the child (0 when it ran to its end).
int RunUntilKilled(const fs::path& file, const std::string& killAt,
                   const std::function<void(SqlitePreferenceStore&)>& body) {
  const pid_t child = fork();
  if (child == 0) {
    SqlitePreferenceStore::Options options;
    // SIGKILL cannot be caught, so no destructor, rollback or commit runs in the child after this
    // point.
    options.writeHook = [&killAt](const std::string& key) {
      if (key == killAt) raise(SIGKILL);
    };
    {
      // The inner scope closes the store before _exit, which runs no destructors.
      SqlitePreferenceStore store(file, options);
      body(store);
    }
    // Leaving by _exit keeps the child out of the rest of the test run and away from its copy of
    // the fixture, whose TempDir would delete the folder the parent still reads.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child that ends by exiting, with whatever code, also gives 0.
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

struct KillCase {
  const char* name;
  bool grouped;
  std::string killAt;
  int wallet;  // what the file holds after the kill
  int level;
};

// GoogleTest finds this overload by the argument's type and prints the name for a failing case
// instead of raw bytes.
void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

const KillCase KILL_CASES[] = {
    // The purchase pays 20 of 25 coins for level 1: in a group, all of it or none survives.
    {"GroupKilledBeforeItsFirstKey", true, WALLET_KEY, 25, 0},
    {"GroupKilledBeforeItsLastKey", true, LEVEL_KEY, 25, 0},
    // Without a group each set is its own transaction: the coins are paid and the level is lost.
    {"UngroupedSetsKilledBetweenThem", false, LEVEL_KEY, 5, 0},
};

class StoreKillTest : public StoreFaultTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(StoreKillTest, AKillInTheMiddleOfAChangeKeepsAllOfAGroupOrNone) {
  const KillCase& c = GetParam();
  { SqlitePreferenceStore(File()).SetInt(WALLET_KEY, 25); }
  // The store holding 25 coins is a temporary, closed before the fork: an SQLite connection must
  // not be carried into a child process.
  const int signal = RunUntilKilled(File(), c.killAt, [&c](SqlitePreferenceStore& store) {
    // Declared outside the condition so that an open group lasts to the end of the lambda. Its
    // keys are written when it is destroyed, which is when the hook sees them.
    std::optional<ChangeGroup> group;
    // ChangeGroup takes a shared pointer, but the store is a local of RunUntilKilled, so the empty
    // deleter keeps the pointer from deleting it.
    std::shared_ptr<PreferenceStore> alias(&store, [](PreferenceStore*) {});
    if (c.grouped) group.emplace(alias);
    // Writes 25 - 20 = 5, then level 0 + 1 = 1. Ungrouped, a kill before the level leaves the 5
    // already committed; grouped, the file still says 25.
    store.SetInt(WALLET_KEY, store.GetInt(WALLET_KEY) - 20);
    store.SetInt(LEVEL_KEY, store.GetInt(LEVEL_KEY) + 1);
  });
  // Without this check, a misspelt killAt would let the body finish, and the values below would
  // say nothing about a kill.
  ASSERT_EQ(signal, SIGKILL) << "the hook was reached";
  SqlitePreferenceStore after(File());
  EXPECT_EQ(after.GetInt(WALLET_KEY), c.wallet);
  EXPECT_EQ(after.GetInt(LEVEL_KEY), c.level);
}

// The generator turns each case's name into part of the test's name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Kill, StoreKillTest, ::testing::ValuesIn(KILL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFaultTest, AGroupIsReadBackAtOnceAndWrittenAtItsEndWithTheCheckpointAskedForInside) {
  auto store = std::make_shared<SqlitePreferenceStore>(File());
  {
    ChangeGroup group(store);
    store->SetInt(WALLET_KEY, 5);
    store->SetInt(LEVEL_KEY, 1);
    store->Checkpoint();  // waits for the group's end
    EXPECT_EQ(store->GetInt(WALLET_KEY), 5);
    EXPECT_FALSE(fs::exists(Backup(1)));
    // A second store on the same file has its own connection, so it sees committed data and none
    // of what the first one holds in memory.
    EXPECT_FALSE(SqlitePreferenceStore(File()).HasKey(WALLET_KEY)) << "nothing of an open group is in the file";
    {
      ChangeGroup inner(store);
      store->DeleteKey(LEVEL_KEY);
    }
    EXPECT_FALSE(SqlitePreferenceStore(File()).HasKey(LEVEL_KEY)) << "an inner group ends with the outer one";
    EXPECT_FALSE(store->HasKey(LEVEL_KEY));
  }
  // The outer group has ended, but its checkpoint may still be running on a worker, so the backup
  // is looked for only after this wait.
  store->WaitForCheckpoints();
  SqlitePreferenceStore after(File());
  EXPECT_EQ(after.GetInt(WALLET_KEY), 5);
  EXPECT_FALSE(after.HasKey(LEVEL_KEY));
  EXPECT_TRUE(fs::exists(Backup(1))) << "the checkpoint asked for in the group ran at its end";
  EXPECT_EQ(CountOfType(m_log, LogType::Warning) + CountOfType(m_log, LogType::Error), 0)
      << ::testing::PrintToString(m_log.Messages());
}

// ---------------------------------------------------------------------------------------------------------------
// Writes refused: another process holds the store, or the disk is full.

// Another connection to the store, as another process would hold it.
class OtherConnection {
 public:
  explicit OtherConnection(const fs::path& file) { sqlite3_open(file.c_str(), &m_db); }
  ~OtherConnection() { sqlite3_close(m_db); }
  // ASSERT_EQ needs a function returning void. A failure leaves Exec alone, and the calling test
  // goes on, marked as failed.
  void Exec(const char* sql) { ASSERT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

 private:
  sqlite3* m_db = nullptr;
};

TEST_F(StoreFaultTest, AStoreLockedByAnotherProcessLosesNoWrite) {
  SqlitePreferenceStore::Options options;
  // One millisecond makes a write against the lock fail almost at once, and the hour between
  // retries keeps the later sets from retrying, so the explicit RetryUnsaved below is what saves.
  options.busyTimeout = std::chrono::milliseconds(1);
  options.retryInterval = std::chrono::hours(1);
  SqlitePreferenceStore store(File(), options);
  store.SetInt(WALLET_KEY, 25);
  OtherConnection other(File());
  // BEGIN IMMEDIATE takes SQLite's write lock right away, without waiting for a first write, and
  // holds it until COMMIT.
  other.Exec("BEGIN IMMEDIATE");
  // Sets 26 to 30, all refused. The store answers with the latest, 30, and logs one error for the
  // whole run of refusals rather than five.
  for (int coin = 1; coin <= 5; ++coin) store.SetInt(WALLET_KEY, 25 + coin);
  EXPECT_EQ(store.GetInt(WALLET_KEY), 30);
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(CountOfType(m_log, LogType::Error), 1) << ::testing::PrintToString(m_log.Messages());
  other.Exec("COMMIT");

  EXPECT_TRUE(store.RetryUnsaved());
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(SqlitePreferenceStore(File()).GetInt(WALLET_KEY), 30);
}

TEST_F(StoreFaultTest, ARetryComesWithALaterSetOnceTheIntervalHasPassed) {
  SqlitePreferenceStore::Options options;
  options.busyTimeout = std::chrono::milliseconds(1);
  // With no interval to wait out, the next set may retry at once.
  options.retryInterval = std::chrono::milliseconds(0);
  SqlitePreferenceStore store(File(), options);
  store.SetInt(WALLET_KEY, 25);
  {
    OtherConnection other(File());
    other.Exec("BEGIN IMMEDIATE");
    store.SetInt(WALLET_KEY, 26);
    EXPECT_TRUE(store.HasUnsavedChanges());
    other.Exec("COMMIT");
  }
  // Setting a different key also carries the refused 26 to the file, so both values are there on
  // reopening.
  store.SetString(WEAPON_KEY, "Colt");
  EXPECT_FALSE(store.HasUnsavedChanges());
  SqlitePreferenceStore after(File());
  EXPECT_EQ(after.GetInt(WALLET_KEY), 26);
  EXPECT_EQ(after.GetString(WEAPON_KEY), "Colt");
  EXPECT_TRUE(m_log.Contains("saved")) << ::testing::PrintToString(m_log.Messages());
}

TEST_F(StoreFaultTest, AStoreThatCannotBeOpenedForWritingAtTheStartKeepsItsProgressAndSavesLater) {
  {
    SqlitePreferenceStore saved(File());
    saved.SetInt(WALLET_KEY, 140);
    saved.SetString(WEAPON_KEY, "Colt");
  }
  SqlitePreferenceStore::Options options;
  options.retryInterval = std::chrono::hours(1);
  // An optional lets the store be opened under the size limit and outlive it, so the same object
  // can save once there is room again.
  std::optional<SqlitePreferenceStore> store;
  {
    // A disk with no room left: the log and its index beside the store cannot be created.
    FileSizeLimit full(0);
    store.emplace(File(), options);
    // The fallback of 25 differs from the saved 140, so a store that had started empty would show
    // here.
    EXPECT_EQ(store->GetInt(WALLET_KEY, 25), 140) << "the saved progress, not the defaults";
    store->SetInt(WALLET_KEY, 150);
    EXPECT_EQ(store->GetInt(WALLET_KEY), 150);
    EXPECT_TRUE(store->HasUnsavedChanges());
    EXPECT_FALSE(store->RetryUnsaved());
  }
  EXPECT_EQ(CountOfType(m_log, LogType::Warning), 1) << ::testing::PrintToString(m_log.Messages());
  EXPECT_TRUE(m_log.Contains("its saved values are used"));
  // The limit was lifted at the end of the block, so the 150 refused above can now be written.
  EXPECT_TRUE(store->RetryUnsaved());
  // Closes the store before the file is read again by a fresh one.
  store.reset();
  SqlitePreferenceStore after(File());
  EXPECT_EQ(after.GetInt(WALLET_KEY), 150);
  EXPECT_EQ(after.GetString(WEAPON_KEY), "Colt") << "only the changes were written over the saved progress";
}

TEST_F(StoreFaultTest, ChangesStillUnsavedAtTheEndAreTriedOnceMore) {
  SqlitePreferenceStore::Options options;
  options.busyTimeout = std::chrono::milliseconds(1);
  options.retryInterval = std::chrono::hours(1);
  {
    SqlitePreferenceStore store(File(), options);
    store.SetInt(WALLET_KEY, 25);
    {
      OtherConnection other(File());
      other.Exec("BEGIN IMMEDIATE");
      // No later set or RetryUnsaved follows, and the lock is released before the store goes out
      // of scope, so the 99 can reach the file only through the store's destructor.
      store.SetInt(WALLET_KEY, 99);
      other.Exec("COMMIT");
    }
  }
  EXPECT_EQ(SqlitePreferenceStore(File()).GetInt(WALLET_KEY), 99);
}

// ---------------------------------------------------------------------------------------------------------------
// A store file emptied or removed while backups remain.

struct LostCase {
  const char* name;
  bool remove;  // removed, or truncated to nothing
  // Text the warning must contain.
  const char* says;
};

void PrintTo(const LostCase& c, std::ostream* out) { *out << c.name; }

const LostCase LOST_CASES[] = {
    {"Removed", true, "is missing; restored the backup"},
    {"Emptied", false, "is not a valid store (the file is empty); moved it to"},
};

class StoreLostTest : public StoreFaultTest, public ::testing::WithParamInterface<LostCase> {};

TEST_P(StoreLostTest, TheNewestGoodBackupTakesItsPlaceWithAWarning) {
  const LostCase& c = GetParam();
  {
    SqlitePreferenceStore store(File());
    // A checkpoint at each level leaves the newest backup at level 3, the value expected after the
    // restore.
    for (int level = 1; level <= 3; ++level) {
      store.SetInt(LEVEL_KEY, level);
      store.Checkpoint();
    }
  }
  if (c.remove) fs::remove(File());
  else WriteBytes(File(), "");
  // Drops what the first store logged, so the count below covers the reopening alone.
  m_log.Clear();
  {
    SqlitePreferenceStore store(File());
    EXPECT_EQ(store.GetInt(LEVEL_KEY), 3);
    ASSERT_EQ(CountOfType(m_log, LogType::Warning), 1) << ::testing::PrintToString(m_log.Messages());
    EXPECT_TRUE(m_log.Contains(c.says)) << ::testing::PrintToString(m_log.Messages());
    EXPECT_TRUE(m_log.Contains(Backup(1).string()));
  }
  std::vector<fs::path> aside = FilesStartingWith(m_dir.Path(), "prefs.corrupt-");
  // A removed file leaves nothing to set aside; an emptied one is moved, not deleted.
  EXPECT_EQ(aside.size(), c.remove ? 0u : 1u);
  if (!aside.empty()) EXPECT_EQ(ReadBytes(aside[0]), "") << "the emptied file is kept as it was";
}

INSTANTIATE_TEST_SUITE_P(Lost, StoreLostTest, ::testing::ValuesIn(LOST_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFaultTest, AFirstStartWithoutBackupsIsAFreshStoreWithoutAWarning) {
  SqlitePreferenceStore store(File());
  EXPECT_FALSE(store.HasKey(LEVEL_KEY));
  EXPECT_EQ(CountOfType(m_log, LogType::Warning), 0) << ::testing::PrintToString(m_log.Messages());
}

// The levels kept in backup-1 and backup-2 after a store at level 3 (backups at 3 and 2) was reset and then
// checkpointed at each of `after`.
struct RotationCase {
  const char* name;
  std::vector<int> after;
  int newest, older;
};

void PrintTo(const RotationCase& c, std::ostream* out) { *out << c.name; }

// Backups start at 3 and 2. After the reset, level 0 gives 0 and 3, level 1 gives 1 and 3, level 2
// gives 2 and 3: the 3 stays while the store is behind it. On reaching 3, normal rotation resumes
// and gives 3 and 1.
const RotationCase ROTATION_CASES[] = {
    {"AResetStoreKeepsTheLastGoodGeneration", {0}, 0, 3},
    {"AndKeepsItWhileBehind", {0, 1, 2}, 2, 3},
    {"UntilTheStoreHasComeAsFar", {0, 1, 3}, 3, 1},
    {"ProgressGoesOnAsUsual", {4}, 4, 3},
};

class StoreRotationTest : public StoreFaultTest, public ::testing::WithParamInterface<RotationCase> {
 protected:
  // Opens a copy in a separate folder, so that looking at a backup cannot change it or add files
  // beside it. The old copy goes first because copy_file fails on an existing target. A result of
  // -1 means the backup has no level.
  int LevelIn(const fs::path& backup) {
    const fs::path copy = m_scratch.Path() / "copy.sqlite";
    fs::remove(copy);
    fs::copy_file(backup, copy);
    return SqlitePreferenceStore(copy).GetInt(LEVEL_KEY, -1);
  }
  TempDir m_scratch;
};

TEST_P(StoreRotationTest, BackupsNeverDropTheFurthestGenerationForAStoreBehindIt) {
  const RotationCase& c = GetParam();
  SqlitePreferenceStore::Options options;
  // The measure by which the store compares itself with its backups; without a level it is -1,
  // below every level used here.
  options.progress = [](const PreferenceStore& values) { return values.GetInt(LEVEL_KEY, -1); };
  options.checkpointOnWorker = false;  // every checkpoint its own backup (queued ones may give way)
  SqlitePreferenceStore store(File(), options);
  for (int level : {2, 3}) {
    store.SetInt(LEVEL_KEY, level);
    store.Checkpoint();
  }
  store.DeleteAll();
  for (int level : c.after) {
    store.SetInt(LEVEL_KEY, level);
    store.Checkpoint();
  }
  store.WaitForCheckpoints();
  EXPECT_EQ(LevelIn(Backup(1)), c.newest);
  EXPECT_EQ(LevelIn(Backup(2)), c.older);
}

INSTANTIATE_TEST_SUITE_P(Rotation, StoreRotationTest, ::testing::ValuesIn(ROTATION_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
