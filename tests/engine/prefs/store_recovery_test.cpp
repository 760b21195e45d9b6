// What the SQLite store does with a file it may not read or write, and how its backups bring progress back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "tests/engine/prefs/store_files.h"

namespace engine {
namespace {

using namespace engine::test;

// One integer and one string key, so that the access and restore cases cover both kinds of value.
const std::string WALLET = "Dueling.PlayerWallet";
const std::string WEAPON = "Dueling.PlayerProgress_PlayerWeaponId";

// ---------------------------------------------------------------------------------------------------------------
// Permissions. Each case is played twice: through the store's access hook, which works for every user, and with
// real file modes, which a process running as root ignores (that half is skipped for root).

enum class Target { File, Folder };
enum class Way { Hook, FileModes };

struct AccessCase {
  const char* name;
  Target target;
  int deniedMode;        // R_OK or W_OK
  bool readsSavedValues; // the saved progress is still read
  const char* says;      // part of the one warning
};

// The test saves a wallet of 90 and reads it with a fallback of 25: the unreadable file must give
// 25, the two read-only cases 90.
const AccessCase ACCESS_CASES[] = {
    {"UnreadableFile", Target::File, R_OK, false, "it is not damaged and is left as it is"},
    {"ReadOnlyFile", Target::File, W_OK, true, "will not be saved"},
    {"ReadOnlyFolder", Target::Folder, W_OK, true, "will not be saved"},
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const AccessCase& c, std::ostream* out) { *out << c.name; }

class StoreAccessTest : public ::testing::TestWithParam<std::tuple<AccessCase, Way>> {
 protected:
  fs::path File() const { return m_dir.Path() / SqlitePreferenceStore::FILE_NAME; }
  // Inside the class, Target alone means this function, but before :: only types and namespaces
  // are looked up, so Target::File still names the enum value.
  fs::path Target() const { return std::get<0>(GetParam()).target == Target::File ? File() : m_dir.Path(); }

  // Covers a test that stopped at a failed ASSERT before calling Restore. It runs before m_dir is
  // destroyed, so the target still exists.
  void TearDown() override {
    std::error_code ignored;
    if (m_savedMode) fs::permissions(Target(), *m_savedMode, ignored);
  }

  // Opens the store with the case's permission taken away.
  std::unique_ptr<SqlitePreferenceStore> OpenDenied() {
    const AccessCase& c = std::get<0>(GetParam());
    SqlitePreferenceStore::Options options;
    if (std::get<1>(GetParam()) == Way::Hook) {
      // The hook holds copies of the path and the mode, so it stays valid after this function
      // returns. It denies just the one pair of path and mode, answering with an errno value, and
      // 0 for everything else.
      const fs::path target = Target();
      options.access = [target, mode = c.deniedMode](const fs::path& path, int asked) {
        return path == target && asked == mode ? EACCES : 0;
      };
    } else {
      // The old mode must be noted before the change, as Restore and TearDown both put back what
      // is stored here.
      m_savedMode = fs::status(Target()).permissions();
      // These perms replace the whole mode, so group and others lose their rights too. The exec
      // bit is kept in the write-denied cases because a folder without it cannot be entered, and
      // its file could then not be read either.
      fs::perms keep = c.deniedMode == R_OK ? fs::perms::owner_write : fs::perms::owner_read | fs::perms::owner_exec;
      fs::permissions(Target(), keep);
    }
    return std::make_unique<SqlitePreferenceStore>(File(), options);
  }

  void Restore() {
    if (m_savedMode) fs::permissions(Target(), *m_savedMode);
    // Emptied so that TearDown does not set the mode a second time.
    m_savedMode.reset();
  }

  LogCapture m_log;
  TempDir m_dir;
  std::optional<fs::perms> m_savedMode;
};

TEST_P(StoreAccessTest, LeavesTheFileAloneAndKeepsChangesInMemoryWithOneWarning) {
  const AccessCase& c = std::get<0>(GetParam());
  if (std::get<1>(GetParam()) == Way::FileModes && geteuid() == 0) {
    GTEST_SKIP() << "root ignores file modes; the hook half of this case covers it";
  }
  {
    // This store is closed at the end of the block, before the bytes and the listing are taken, so
    // that nothing it does on closing shows up later as a difference.
    SqlitePreferenceStore saved(File());
    saved.SetInt(WALLET, 90);
    saved.SetString(WEAPON, "Colt");
  }
  const std::string before = ReadBytes(File());
  const std::vector<fs::path> filesBefore = FilesStartingWith(m_dir.Path(), "");
  // From here on the log holds only what the denied store causes, which is what makes the count of
  // exactly one warning below meaningful.
  m_log.Clear();

  {
    std::unique_ptr<SqlitePreferenceStore> store = OpenDenied();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->GetInt(WALLET, 25), c.readsSavedValues ? 90 : 25) << ::testing::PrintToString(m_log.Messages());
    EXPECT_EQ(store->GetString(WEAPON, "none"), c.readsSavedValues ? "Colt" : "none");

    // A read sees the latest set, though it never reaches the file.
    store->SetInt(WALLET, 5);
    store->SetString(WEAPON, "Winchester");
    store->DeleteKey("never.set");
    EXPECT_EQ(store->GetInt(WALLET, 25), 5);
    EXPECT_EQ(store->GetString(WEAPON), "Winchester");
    // With no file to write to, a checkpoint must neither warn again nor create a backup; the
    // warning count and the folder listing below would show either.
    store->Checkpoint();
    store->DeleteKey(WEAPON);
    EXPECT_FALSE(store->HasKey(WEAPON));
  }

  // Counted after the store is gone, so a warning given while closing would be counted too.
  ASSERT_EQ(CountOfType(m_log, LogType::Warning), 1) << ::testing::PrintToString(m_log.Messages());
  EXPECT_EQ(CountOfType(m_log, LogType::Error), 0) << ::testing::PrintToString(m_log.Messages());
  EXPECT_TRUE(m_log.Contains(File().string()));
  EXPECT_TRUE(m_log.Contains(c.says)) << ::testing::PrintToString(m_log.Messages());
  EXPECT_TRUE(m_log.Contains("kept in memory"));

  // Rights come back before the file is read: ReadBytes on an unreadable file gives an empty
  // string, which would look like a changed file.
  Restore();
  EXPECT_EQ(ReadBytes(File()), before) << "the file must be left as it was";
  EXPECT_EQ(FilesStartingWith(m_dir.Path(), ""), filesBefore) << "nothing moved aside, no backup, no journal";
  // An ordinary store on the same file must see 90 and Colt, not the 5 and the deletion made in
  // memory.
  SqlitePreferenceStore later(File());
  EXPECT_TRUE(later.IsPersistent());
  EXPECT_EQ(later.GetInt(WALLET), 90);
  EXPECT_EQ(later.GetString(WEAPON), "Colt");
}

// Three cases in two ways make six tests, with names such as UnreadableFileByHook and
// ReadOnlyFolderByFileModes.
INSTANTIATE_TEST_SUITE_P(Denied, StoreAccessTest,
                         ::testing::Combine(::testing::ValuesIn(ACCESS_CASES),
                                            ::testing::Values(Way::Hook, Way::FileModes)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Way::Hook ? "ByHook" : "ByFileModes");
                         });

TEST(StoreAccess, AStoreThatCannotBeCreatedInAReadOnlyFolderLivesInMemory) {
  LogCapture log;
  TempDir dir;
  SqlitePreferenceStore::Options options;
  // The lambda refers to dir, which is declared before the store and so outlives it. Only writing
  // to the folder is refused, here with EROFS rather than the EACCES used above.
  options.access = [&](const fs::path& path, int mode) { return path == dir.Path() && mode == W_OK ? EROFS : 0; };
  SqlitePreferenceStore store(dir.Path() / SqlitePreferenceStore::FILE_NAME, options);
  EXPECT_FALSE(store.IsPersistent());
  store.SetInt(WALLET, 3);
  EXPECT_EQ(store.GetInt(WALLET), 3);
  EXPECT_TRUE(FilesStartingWith(dir.Path(), "").empty());
  ASSERT_EQ(CountOfType(log, LogType::Warning), 1);
  EXPECT_TRUE(log.Contains("not writable"));
}

// ---------------------------------------------------------------------------------------------------------------
// Backups.

class StoreBackupTest : public ::testing::Test {
 protected:
  fs::path File() const { return m_dir.Path() / SqlitePreferenceStore::FILE_NAME; }
  fs::path Backup(int generation) const { return SqlitePreferenceStore::BackupPath(File(), generation); }

  // The wallet kept in a backup, read from a copy so that the backup itself stays as it is.
  std::optional<int> WalletIn(const fs::path& backup) {
    fs::path copy = m_scratch.Path() / "copy.sqlite";
    // copy_file refuses to overwrite an existing file, and tests call this more than once.
    fs::remove(copy);
    fs::copy_file(backup, copy);
    SqlitePreferenceStore store(copy);
    // An empty result keeps a backup that is unusable or lacks the key apart from one that really
    // holds some number.
    if (!store.IsPersistent() || !store.HasKey(WALLET)) return std::nullopt;
    return store.GetInt(WALLET);
  }

  // Three moments that matter, with the wallet at 1, 2 and 3.
  void PlayThreeCheckpoints() {
    // The store is destroyed on return, and that finishes the checkpoints still waiting, so
    // callers can look at the backups straight away.
    SqlitePreferenceStore store(File());
    for (int wallet = 1; wallet <= 3; ++wallet) {
      store.SetInt(WALLET, wallet);
      store.Checkpoint();
    }
    store.SetInt(WALLET, 4);  // after the last checkpoint: only in the main file
  }

  LogCapture m_log;
  TempDir m_dir;
  TempDir m_scratch;
};

TEST_F(StoreBackupTest, EachCheckpointWritesANewestGenerationAndDropsTheOldest) {
  PlayThreeCheckpoints();
  // The temporary store is gone at the end of this statement, before the folder is listed. Three
  // checkpoints with the default options leave wallets 3 and 2 in generations 1 and 2; the backup
  // with 1 has been dropped, and 4 is found only in the main file.
  EXPECT_EQ(SqlitePreferenceStore(File()).GetInt(WALLET), 4) << ::testing::PrintToString(m_log.Messages());
  EXPECT_EQ(WalletIn(Backup(1)), 3);
  EXPECT_EQ(WalletIn(Backup(2)), 2);
  EXPECT_FALSE(fs::exists(Backup(3)));
  // Written in sorted order, because the listing is sorted and vectors compare element by element.
  std::vector<fs::path> expected = {Backup(1), Backup(2), File()};
  EXPECT_EQ(FilesStartingWith(m_dir.Path(), ""), expected) << "no half-written backup or journal left behind";
  EXPECT_EQ(CountOfType(m_log, LogType::Warning) + CountOfType(m_log, LogType::Error), 0)
      << ::testing::PrintToString(m_log.Messages());
}

TEST_F(StoreBackupTest, ABackupIsAStoreOfTheSameLayout) {
  PlayThreeCheckpoints();
  fs::path copy = m_scratch.Path() / "copy.sqlite";
  fs::copy_file(Backup(1), copy);
  m_log.Clear();
  SqlitePreferenceStore store(copy);
  EXPECT_TRUE(store.IsPersistent());
  store.SetString(WEAPON, "Colt");
  // A second store opens the file while the first is still open, so the value must already be
  // readable from the file and not just from the first store.
  EXPECT_EQ(SqlitePreferenceStore(copy).GetString(WEAPON), "Colt");
  EXPECT_EQ(CountOfType(m_log, LogType::Warning), 0) << ::testing::PrintToString(m_log.Messages());
}

TEST_F(StoreBackupTest, NoGenerationsKeepsNoBackup) {
  SqlitePreferenceStore::Options options;
  // Zero turns the copies off while Checkpoint itself may still be called.
  options.backupGenerations = 0;
  SqlitePreferenceStore store(File(), options);
  store.SetInt(WALLET, 1);
  store.Checkpoint();
  EXPECT_EQ(FilesStartingWith(m_dir.Path(), "prefs.backup"), std::vector<fs::path>{});
}

// Holds each checkpoint's work at its start until opened, and notes the threads it came on. A hold that is never
// opened ends after a minute and is noted, so a checkpoint that wrongly waits for its own work fails the test
// instead of hanging it.
class Gate {
 public:
  // The returned function keeps a pointer to this gate, so the gate must outlive the store that
  // uses it; the tests declare the gate first.
  std::function<void()> Hook() {
    return [this] {
      std::unique_lock lock(m_mutex);
      // Noted before the wait, so a checkpoint that is still held is already in the list.
      m_threads.push_back(std::this_thread::get_id());
      // The wait releases the mutex, which lets Open, Threads and TimedOut in meanwhile. A gate
      // already open passes at once, and the result is false only if it is still closed when the
      // minute ends.
      if (!m_changed.wait_for(lock, std::chrono::minutes(1), [this] { return m_open; })) m_timedOut = true;
    };
  }
  void Open() {
    std::lock_guard lock(m_mutex);
    // Never set back to false, so one call lets through the held checkpoint and those after it.
    m_open = true;
    m_changed.notify_all();
  }
  std::vector<std::thread::id> Threads() const {
    std::lock_guard lock(m_mutex);
    return m_threads;
  }
  bool TimedOut() const {
    std::lock_guard lock(m_mutex);
    return m_timedOut;
  }

 private:
  // Mutable so that the const getters can lock it; the checkpoint's thread may be writing the same
  // fields.
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_open = false;
  bool m_timedOut = false;
  std::vector<std::thread::id> m_threads;
};

TEST_F(StoreBackupTest, ACheckpointReturnsBeforeItsSyncAndCopyWhichHoldTheStoreAsItWasAtTheCall) {
  Gate gate;
  SqlitePreferenceStore::Options options;
  options.checkpointHook = gate.Hook();
  SqlitePreferenceStore store(File(), options);
  store.SetInt(WALLET, 1);
  store.Checkpoint();
  // The work is held. Sets, reads and the next checkpoint go on without it: the held snapshot holds up no writer.
  store.SetInt(WALLET, 2);
  EXPECT_EQ(store.GetInt(WALLET), 2);
  store.Checkpoint();
  store.SetInt(WALLET, 3);
  EXPECT_EQ(store.GetInt(WALLET), 3);
  // Had either Checkpoint call waited for its own work, the hold would have run out its minute and
  // been noted.
  EXPECT_FALSE(gate.TimedOut()) << "a checkpoint waited for its sync and copy";
  EXPECT_FALSE(fs::exists(Backup(1)));

  gate.Open();
  // Opening the gate only lets the work go on; without this wait the backups might not be in place
  // when they are read.
  store.WaitForCheckpoints();
  // The checkpoints were asked for with the wallet at 1 and then 2, so generation 1 holds 2 and
  // generation 2 holds 1. The later 3 is in neither, although it was set before any copying began.
  EXPECT_EQ(WalletIn(Backup(1)), 2) << "each backup holds the store as it was when its checkpoint was asked for";
  EXPECT_EQ(WalletIn(Backup(2)), 1);
  const std::vector<std::thread::id> threads = gate.Threads();
  // An ASSERT, since the next check indexes the list. Two entries mean the hook ran once for each
  // checkpoint.
  ASSERT_EQ(threads.size(), 2u);
  EXPECT_NE(threads[0], std::this_thread::get_id());
  EXPECT_EQ(store.GetInt(WALLET), 3);
  EXPECT_EQ(CountOfType(m_log, LogType::Warning) + CountOfType(m_log, LogType::Error), 0)
      << ::testing::PrintToString(m_log.Messages());
}

TEST_F(StoreBackupTest, DestroyingTheStoreFinishesTheCheckpointsStillWaiting) {
  // Lives outside the block because the store's destructor still runs the hook and the list of
  // threads is read after it.
  Gate gate;
  SqlitePreferenceStore::Options options;
  options.checkpointHook = gate.Hook();
  {
    SqlitePreferenceStore store(File(), options);
    for (int wallet = 1; wallet <= 3; ++wallet) {
      store.SetInt(WALLET, wallet);
      store.Checkpoint();
    }
    store.SetInt(WALLET, 4);
    gate.Open();  // the first checkpoint is only now let go; the other two wait behind it
  }
  // No wait is called here: the destructor must have run all three, or the list would be shorter.
  EXPECT_EQ(gate.Threads().size(), 3u);
  EXPECT_EQ(WalletIn(Backup(1)), 3);
  EXPECT_EQ(WalletIn(Backup(2)), 2);
  std::vector<fs::path> expected = {Backup(1), Backup(2), File()};
  EXPECT_EQ(FilesStartingWith(m_dir.Path(), ""), expected) << "no half-written backup or journal left behind";
  EXPECT_EQ(SqlitePreferenceStore(File()).GetInt(WALLET), 4);
  EXPECT_EQ(CountOfType(m_log, LogType::Warning) + CountOfType(m_log, LogType::Error), 0)
      << ::testing::PrintToString(m_log.Messages());
}

// Where there are no threads (the browser), the caller does the work before the checkpoint returns.
TEST_F(StoreBackupTest, WithoutTheWorkerTheCheckpointIsDoneWhenItReturns) {
  Gate gate;
  // Opened beforehand because the hook runs on this very thread; a closed gate would hold the test
  // itself for the full minute.
  gate.Open();
  SqlitePreferenceStore::Options options;
  options.checkpointOnWorker = false;
  options.checkpointHook = gate.Hook();
  SqlitePreferenceStore store(File(), options);
  store.SetInt(WALLET, 1);
  store.Checkpoint();
  // The whole list is compared, so the hook must have run exactly once, and on the caller's
  // thread.
  EXPECT_EQ(gate.Threads(), std::vector<std::thread::id>{std::this_thread::get_id()});
  EXPECT_EQ(WalletIn(Backup(1)), 1);
  EXPECT_EQ(CountOfType(m_log, LogType::Warning) + CountOfType(m_log, LogType::Error), 0)
      << ::testing::PrintToString(m_log.Messages());
}

struct RestoreCase {
  const char* name;
  bool damageNewest, damageOlder;
  std::optional<int> restoredWallet;  // none: no good backup, a fresh store
};

void PrintTo(const RestoreCase& c, std::ostream* out) { *out << c.name; }

// Before the damage the main file holds wallet 4 and the backups 3 and 2. The 4 is lost with the
// main file in each case, so the best result is 3, then 2, and with both backups bad the read
// gives its fallback.
const RestoreCase RESTORE_CASES[] = {
    {"FromTheNewest", false, false, 3},
    {"FromTheOlderWhenTheNewestIsDamaged", true, false, 2},
    {"NoneWhenEveryBackupIsDamaged", true, true, std::nullopt},
};

// Adds a parameter to the backup fixture, so its paths and PlayThreeCheckpoints can be reused
// here.
class StoreRestoreTest : public StoreBackupTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(StoreRestoreTest, ADamagedStoreIsMovedAsideAndTheNewestGoodBackupTakesItsPlace) {
  const RestoreCase& c = GetParam();
  PlayThreeCheckpoints();
  // Each damaged file gets its own seed, so their contents differ and cannot be taken for one
  // another. The bytes for seed 7 are built again below to check the file moved aside.
  WriteBytes(File(), RandomBytes(6000, 7));
  const std::string damagedNewest = RandomBytes(5000, 8);
  if (c.damageNewest) WriteBytes(Backup(1), damagedNewest);
  if (c.damageOlder) WriteBytes(Backup(2), RandomBytes(5000, 9));
  m_log.Clear();

  {
    SqlitePreferenceStore store(File());
    EXPECT_TRUE(store.IsPersistent());
    // 25 serves both as the fallback given to the store and as the expected value when nothing
    // could be restored.
    EXPECT_EQ(store.GetInt(WALLET, 25), c.restoredWallet.value_or(25));
    // Set after the restore and read again from a reopened store below, which shows that the
    // replacement file takes new writes.
    store.SetString(WEAPON, "Colt");
  }

  // Just one warning is expected even when a damaged backup had to be passed over on the way to a
  // good one.
  ASSERT_EQ(CountOfType(m_log, LogType::Warning), 1) << ::testing::PrintToString(m_log.Messages());
  std::vector<fs::path> aside = FilesStartingWith(m_dir.Path(), "prefs.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), RandomBytes(6000, 7)) << "the damaged file is kept as it was";
  EXPECT_TRUE(m_log.Contains(aside[0].string()));
  if (c.restoredWallet) {
    // With the newest backup damaged, the message must name generation 2, the file really used.
    EXPECT_TRUE(m_log.Contains("restored the backup " + Backup(c.damageNewest ? 2 : 1).string()))
        << ::testing::PrintToString(m_log.Messages());
  } else {
    EXPECT_TRUE(m_log.Contains("started a fresh one")) << ::testing::PrintToString(m_log.Messages());
  }
  if (c.damageNewest) {
    EXPECT_EQ(ReadBytes(Backup(1)), damagedNewest) << "a damaged backup is left for inspection";
  }

  // The second opening must be quiet: the damage was dealt with once and the file now in place is
  // accepted as it is.
  m_log.Clear();
  SqlitePreferenceStore reopened(File());
  EXPECT_EQ(reopened.GetInt(WALLET, 25), c.restoredWallet.value_or(25));
  EXPECT_EQ(reopened.GetString(WEAPON), "Colt");
  EXPECT_EQ(CountOfType(m_log, LogType::Warning), 0) << ::testing::PrintToString(m_log.Messages());
}

// The tests take their names from the cases, so those names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Restore, StoreRestoreTest, ::testing::ValuesIn(RESTORE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
