#pragma once
// The preference store kept in one SQLite file, written through on every set.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/prefs/preference_store.h"

namespace engine {

// Every set is its own committed transaction (WAL journal, synchronous=NORMAL), so another connection, or the next
// run, sees it at once and a crash of the process loses at most the set in flight; the sets of a change group
// (BeginChanges) share one transaction. A power cut may also take the last sets before it; Checkpoint() closes
// that gap at the moments that matter and keeps a backup generation.
//
// A write the file refuses for a while (a full disk, another process holding the store's lock, a failing disk)
// loses nothing: the changes stay in memory, every get sees them, one error says so, and HasUnsavedChanges() is
// true until a later set (after Options::retryInterval), a checkpoint, RetryUnsaved() or the store's end writes
// them all in one transaction.
//
// Threads: the store is used from the main thread only. Checkpoint() alone hands work to a worker thread of the
// store (started at the first checkpoint); the worker reads through connections of its own and writes nothing
// but the backup files, which no other part of the store touches once it is open.
//
// Opening never fails and never throws. Only a file shown to be damaged is ever moved:
// - a file that is not a usable store (not a database, another layout, a failed integrity check, a folder) is
//   moved aside as "<name>.corrupt-<UTC time>" in the same folder; the newest backup that passes the same checks
//   takes its place, or a fresh store when there is none, with one warning naming the paths;
// - a file this process may not read is left as it is: one warning, values in memory for this run;
// - a readable store that may not be written (the file or its folder read-only) is read, and changes are kept in
//   memory for this run with one warning that they will not be saved: a read still sees the latest set;
// - an empty or missing file with a backup beside it is treated as damaged: the newest good backup takes its
//   place, with the same warning (an empty file is moved aside first);
// - a store written by a newer version is left untouched and its values are kept in memory for this run;
// - a store that cannot be opened for writing for now (a full disk, locked by another process) is read, its values
//   are used, and changes wait in memory as unsaved ones; the file is opened again when they are retried.
// IsPersistent() is false whenever sets are not reaching the file. Errors while reading or writing are logged as
// errors; a failed read answers the default.
//
// Files beside the store: "<name>.backup-1" (newest) to "<name>.backup-<BackupGenerations>", and
// "<name>.backup-new" while a backup is being written. A generation further on than the store (Options::progress)
// is kept until the store has come as far: a reset or emptied store never pushes the last good progress out.
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  static constexpr const char* FILE_NAME = "prefs.sqlite";
  // The layout version kept in PRAGMA user_version; older stores are migrated in place, never emptied.
  static constexpr int SCHEMA_VERSION = 1;
  static constexpr std::chrono::milliseconds DEFAULT_BUSY_TIMEOUT{2000};

  struct Options {
    std::chrono::milliseconds busyTimeout = DEFAULT_BUSY_TIMEOUT;
    // Whether this process may read (R_OK) or write (W_OK) a path: 0, or the errno that says why not. Null asks
    // the system (faccessat with the effective ids). Tests put a locked-down disk here, since a process running as
    // root passes every permission check and file modes alone cannot show these cases.
    std::function<int(const std::filesystem::path& path, int mode)> access;
    int backupGenerations = 2;  // backups kept by Checkpoint(), newest first; 0 keeps none
    // Whether Checkpoint() leaves its file syncs and backup copy to the store's worker thread and returns at once
    // (true), or does them itself before it returns. Builds without threads (the browser) always do the latter.
    bool checkpointOnWorker = true;
    // Called on whichever thread does a checkpoint's work, before its syncs and copy. Tests hold the work here to
    // show what waits for it and what does not.
    std::function<void()> checkpointHook;
    // The SQLite VFS the store's own file and its backups are opened through; empty is the system's. Tests put a
    // disk that fills up or fails here.
    std::string vfs;
    // Called inside the transaction that writes a change, before each key of it is written. Tests end the process
    // here to show that a crash in the middle of a change keeps none of it.
    std::function<void(const std::string& key)> writeHook;
    // How long unsaved changes wait before a later set tries the file again (checkpoints and RetryUnsaved() always
    // try at once).
    std::chrono::milliseconds retryInterval{5000};
    // How far the player has come in a store's values, for the backups: a generation further on than the store
    // being backed up (a store that was just emptied or reset) is not rotated out until the store has come as far.
    // Null counts the keys.
    std::function<double(const PreferenceStore& values)> progress;
    // The start of the name of the private folder in the system's temporary folder where a store that may not be
    // written is copied to be read (mkdtemp adds six characters); the program names its own.
    std::string copyFolderPrefix = "prefs-copy-";
  };

  // Opens (or creates) the store file at this path, creating missing parent folders.
  explicit SqlitePreferenceStore(std::filesystem::path file,
                                 std::chrono::milliseconds busyTimeout = DEFAULT_BUSY_TIMEOUT);
  SqlitePreferenceStore(std::filesystem::path file, Options options);
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  // Opens "<directory>/prefs.sqlite".
  static std::shared_ptr<SqlitePreferenceStore> OpenInDirectory(const std::filesystem::path& directory);
  // "<file>" with ".backup-<generation>" in place of its extension; generation 1 is the newest.
  static std::filesystem::path BackupPath(const std::filesystem::path& file, int generation);

  const std::filesystem::path& Path() const;
  // False when sets live in memory only, because the file could not be used or written.
  bool IsPersistent() const;

  int GetInt(const std::string& key, int defaultValue = 0) const override;
  void SetInt(const std::string& key, int value) override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
  void SetFloat(const std::string& key, float value) override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;

  // Makes every set so far durable (the write-ahead log is synced), then writes a new backup generation of the
  // store as it is at this call with SQLite's online backup, and drops the oldest. The syncs and the copy cost
  // milliseconds, up to a second on a busy disk, so the worker does them: the call only takes a snapshot (a read
  // transaction on a connection of the worker's, which holds up no set) and returns. Sets after the call are
  // read back at once as always, and are not in that backup. The moment is durable once WaitForCheckpoints()
  // returns or the store is destroyed, which first finishes every pending checkpoint. A crash of the process
  // loses nothing in the meantime: every set is in the operating system's hands when it returns; only a power
  // cut before the worker is done can take the sets since the last finished checkpoint. Call it at the moments
  // a player would hate to lose, never every frame. Failures are logged as warnings, delivered on the main
  // thread; nothing throws.
  void Checkpoint() override;
  void BeginChanges() override;
  void EndChanges() override;
  bool HasUnsavedChanges() const override;
  bool RetryUnsaved() override;
  // Returns once every checkpoint asked for before the call is durable and its backup written (or has failed
  // with a warning); worker warnings are delivered before it returns.
  void WaitForCheckpoints();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
