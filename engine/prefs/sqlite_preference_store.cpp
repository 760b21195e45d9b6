#include "engine/prefs/sqlite_preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <deque>
#include <iterator>
#include <limits>
#include <mutex>
#include <map>
#include <optional>
#include <type_traits>
#include <variant>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/memory_preference_store.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

enum Kind : int { KIND_INT = 0, KIND_FLOAT = 1, KIND_STRING = 2 };

// MIGRATIONS[v] lifts a store from layout v to v + 1 without dropping what it holds. Steps are only ever appended;
// a released step never changes.
constexpr const char* MIGRATIONS[] = {
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
};
static_assert(std::size(MIGRATIONS) == SqlitePreferenceStore::SCHEMA_VERSION);

constexpr const char* SQL_GET = "SELECT kind, value FROM prefs WHERE key = ?1";
constexpr const char* SQL_SET =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* SQL_HAS = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr const char* SQL_DELETE = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* SQL_DELETE_ALL = "DELETE FROM prefs";
constexpr const char* SQL_ALL = "SELECT key, kind, value FROM prefs";
// The columns of the table, in order, as the layout of SCHEMA_VERSION has them.
constexpr const char* COLUMNS[] = {"key", "kind", "value"};

// Journals may hold the last writes of a file; the shared-memory index only describes the log and is rebuilt.
constexpr const char* JOURNAL_SUFFIXES[] = {"-wal", "-journal"};
constexpr const char* INDEX_SUFFIX = "-shm";
constexpr const char* BACKUP_INFIX = ".backup-";
constexpr const char* NEW_BACKUP_NAME = "new";

struct CloseConnection {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Leaves the statement reset when a call ends, so no read transaction stays open between calls and no bound key
// outlives the string it points into.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : m_statement(statement) {}
  ~ResetOnExit() {
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* m_statement;
};

struct Statements {
  Statement get, set, has, remove, removeAll;
};

enum class Verdict { Usable, NotAStore, Unavailable, ReadOnly };

struct Opened {
  Verdict verdict = Verdict::Unavailable;
  std::string reason;
  int code = SQLITE_OK;  // the SQLite failure behind an Unavailable verdict, if there was one
  Connection db;  // declared before the statements so they are finalized first
  Statements statements;
};

std::string ErrorText(sqlite3* db, int code) {
  return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

// Only a file that is there and that SQLite itself calls damaged is moved aside. Locks, a full disk, a read-only
// file, missing permission and failing hardware say nothing about the file itself, and a file that is not there
// has nothing to move.
Verdict Classify(int code, bool existed) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return existed ? Verdict::NotAStore : Verdict::Unavailable;
    default:
      return Verdict::Unavailable;
  }
}

Opened Failed(Verdict verdict, std::string reason) {
  Opened opened;
  opened.verdict = verdict;
  opened.reason = std::move(reason);
  return opened;
}

// Runs a statement without parameters and collects one column of every row as text.
int Query(sqlite3* db, const char* sql, std::vector<std::string>& rows, int column = 0) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (code != SQLITE_OK) return code;
  while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(raw, column);
    rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

int QueryInt(sqlite3* db, const char* sql, long long& value) {
  std::vector<std::string> rows;
  int code = Query(db, sql, rows);
  if (code == SQLITE_OK) value = rows.empty() ? 0 : std::atoll(rows.front().c_str());
  return code;
}

int Migrate(sqlite3* db, long long fromVersion) {
  int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (long long version = fromVersion; code == SQLITE_OK && version < SqlitePreferenceStore::SCHEMA_VERSION; ++version) {
    code = sqlite3_exec(db, MIGRATIONS[version], nullptr, nullptr, nullptr);
  }
  if (code == SQLITE_OK) {
    std::string setVersion = fmt::format("PRAGMA user_version = {}", SqlitePreferenceStore::SCHEMA_VERSION);
    code = sqlite3_exec(db, setVersion.c_str(), nullptr, nullptr, nullptr);
  }
  if (code == SQLITE_OK) code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return code;
}

int Prepare(sqlite3* db, const char* sql, Statement& out) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  out.reset(raw);
  return code;
}

int PrepareAll(sqlite3* db, Statements& statements) {
  const std::pair<const char*, Statement*> all[] = {
      {SQL_GET, &statements.get},       {SQL_SET, &statements.set},
      {SQL_HAS, &statements.has},       {SQL_DELETE, &statements.remove},
      {SQL_DELETE_ALL, &statements.removeAll},
  };
  for (const auto& [sql, statement] : all) {
    int code = Prepare(db, sql, *statement);
    if (code != SQLITE_OK) return code;
  }
  return SQLITE_OK;
}

void SetPersistentLog(sqlite3* db, bool persistent) {
  int flag = persistent ? 1 : 0;
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

// Every check that can refuse a file runs before anything writes to it (the journal switch, a migration), so a
// store refused here is left, and moved aside, exactly as it was found.
Opened OpenStore(const fs::path& path, std::chrono::milliseconds busyTimeout, const std::string& vfs = {}) {
  std::error_code ignored;
  const bool existed = fs::exists(fs::symlink_status(path, ignored));
  if (existed && !fs::is_regular_file(path, ignored)) return Failed(Verdict::NotAStore, "not a regular file");

  Opened opened;
  sqlite3* raw = nullptr;
  int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             vfs.empty() ? nullptr : vfs.c_str());
  opened.db.reset(raw);
  sqlite3* db = raw;
  auto fail = [&](const char* what, int failure) {
    Opened failed = Failed(Classify(failure, existed), fmt::format("{}: {}", what, ErrorText(db, failure)));
    failed.code = failure;
    return failed;
  };
  if (code != SQLITE_OK) return fail("cannot open", code);
  // SQLite quietly opens a write-protected file for reading only; every set would then fail.
  if (sqlite3_db_readonly(db, "main") == 1) return Failed(Verdict::ReadOnly, "the file cannot be opened for writing");
  sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));
  // SQLite deletes a write-ahead log it cannot use when the connection closes; until the file has passed the
  // integrity check, a log found beside it is kept so that it can go aside with the file.
  SetPersistentLog(db, true);

  std::vector<std::string> integrity;
  code = Query(db, "PRAGMA integrity_check", integrity);
  if (code != SQLITE_OK) return fail("cannot read", code);
  if (integrity.size() != 1 || integrity.front() != "ok") {
    return Failed(Verdict::NotAStore,
                  "integrity check failed: " + (integrity.empty() ? std::string("no answer") : integrity.front()));
  }
  // A sound database owns its log: SQLite may fold it in and remove it as usual.
  SetPersistentLog(db, false);

  long long version = 0;
  code = QueryInt(db, "PRAGMA user_version", version);
  if (code != SQLITE_OK) return fail("cannot read the layout version", code);
  if (version > SqlitePreferenceStore::SCHEMA_VERSION) {
    return Failed(Verdict::Unavailable,
                  fmt::format("written by a newer version (layout {}, this build knows up to {})", version,
                              SqlitePreferenceStore::SCHEMA_VERSION));
  }
  if (version < 0) return Failed(Verdict::NotAStore, fmt::format("unknown layout version {}", version));
  if (version == 0) {
    long long tables = 0;
    code = QueryInt(db, "SELECT count(*) FROM sqlite_schema", tables);
    if (code != SQLITE_OK) return fail("cannot read the schema", code);
    if (tables > 0) return Failed(Verdict::NotAStore, "holds tables of another format");
  }
  if (version == SqlitePreferenceStore::SCHEMA_VERSION) {
    std::vector<std::string> columns;
    code = Query(db, "PRAGMA table_info(prefs)", columns, 1);
    if (code != SQLITE_OK) return fail("cannot read the layout", code);
    if (!std::equal(columns.begin(), columns.end(), std::begin(COLUMNS), std::end(COLUMNS))) {
      return Failed(Verdict::NotAStore,
                    fmt::format("wrong layout: the prefs table has the columns ({}), expected ({})",
                                fmt::join(columns, ", "), fmt::join(COLUMNS, ", ")));
    }
  }
  if (version < SqlitePreferenceStore::SCHEMA_VERSION) {
    code = Migrate(db, version);
    if (code != SQLITE_OK) return fail("cannot update the layout", code);
  }
  code = PrepareAll(db, opened.statements);
  if (code != SQLITE_OK) return fail("wrong layout", code);

  std::vector<std::string> journal;
  code = Query(db, "PRAGMA journal_mode = WAL", journal);
  if (code != SQLITE_OK) return fail("cannot switch to the WAL journal", code);
  code = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return fail("cannot set synchronous mode", code);
  opened.verdict = Verdict::Usable;
  return opened;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

fs::path WithSuffix(const fs::path& path, const char* suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

// Moves the store file, and any journal beside it, to "<stem>.corrupt-<UTC time>[-n]" in the same folder.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  const std::string base = file.stem().string() + ".corrupt-" + UtcStamp();
  fs::path target;
  std::error_code ec;
  for (int attempt = 1;; ++attempt) {
    target = file.parent_path() / (attempt == 1 ? base : fmt::format("{}-{}", base, attempt));
    if (!fs::exists(fs::symlink_status(target, ec))) break;
  }
  fs::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  // A journal left beside a fresh store would be replayed into it, so the old ones go with the old file; an empty
  // one and the index carry nothing and are simply removed.
  for (const char* suffix : JOURNAL_SUFFIXES) {
    fs::path journal = WithSuffix(file, suffix);
    if (!fs::exists(fs::symlink_status(journal, ec))) continue;
    if (fs::is_regular_file(journal, ec) && fs::file_size(journal, ec) == 0) {
      fs::remove(journal, ec);
    } else {
      fs::rename(journal, WithSuffix(target, suffix), ec);
    }
    if (ec) {
      error = fmt::format("cannot move {} aside: {}", journal.string(), ec.message());
      return std::nullopt;
    }
  }
  fs::remove(WithSuffix(file, INDEX_SUFFIX), ec);
  return target;
}

bool Exists(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

// Removes a store file and whatever SQLite keeps beside it; for copies this code made itself.
void RemoveStoreFiles(const fs::path& file) {
  std::error_code ignored;
  fs::remove(file, ignored);
  for (const char* suffix : JOURNAL_SUFFIXES) fs::remove(WithSuffix(file, suffix), ignored);
  fs::remove(WithSuffix(file, INDEX_SUFFIX), ignored);
}

// A rename is durable only once the folder holding it is synced.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

int SystemAccess(const fs::path& path, int mode) {
  return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0 ? 0 : errno;
}

std::string BackupName(const fs::path& file, const std::string& generation) {
  return file.stem().string() + BACKUP_INFIX + generation;
}

std::string QuickCheck(sqlite3* db) {
  std::vector<std::string> rows;
  int code = Query(db, "PRAGMA quick_check", rows);
  if (code != SQLITE_OK) return ErrorText(db, code);
  return rows.size() == 1 ? rows.front() : (rows.empty() ? std::string("no answer") : rows.front());
}

std::unique_ptr<MemoryPreferenceStore> LoadAll(sqlite3* db, std::string& error);

double ProgressOf(const SqlitePreferenceStore::Options& options, sqlite3* db) {
  std::string ignored;
  std::unique_ptr<MemoryPreferenceStore> values = LoadAll(db, ignored);
  if (!values) return -std::numeric_limits<double>::infinity();
  return options.progress ? options.progress(*values) : static_cast<double>(values->Count());
}

// The progress kept in a backup generation; minus infinity for one that cannot be read.
double ProgressOfFile(const SqlitePreferenceStore::Options& options, const fs::path& backup) {
  sqlite3* raw = nullptr;
  const std::string uri = "file:" + backup.string() + "?immutable=1";
  int code = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                             options.vfs.empty() ? nullptr : options.vfs.c_str());
  Connection db(raw);
  if (code != SQLITE_OK) return -std::numeric_limits<double>::infinity();
  return ProgressOf(options, raw);
}

// The generation a new backup drops: the oldest, unless that is the one generation furthest on and the new copy
// has not come as far (a store just reset or emptied), which is kept; then the one before it. 0 drops nothing
// and writes no backup: the only generation kept is further on than the copy.
int GenerationToDrop(const SqlitePreferenceStore::Options& options, const fs::path& file, double freshProgress) {
  const int generations = options.backupGenerations;
  int furthest = 0;
  double best = -std::numeric_limits<double>::infinity();
  for (int generation = 1; generation <= generations; ++generation) {
    fs::path backup = SqlitePreferenceStore::BackupPath(file, generation);
    if (!Exists(backup)) return generation;  // a free place: nothing is dropped
    double progress = ProgressOfFile(options, backup);
    if (progress > best) {
      best = progress;
      furthest = generation;
    }
  }
  if (furthest == generations && best > freshProgress) return generations - 1;
  return generations;
}

// Writes a copy of the open store with SQLite's online backup, checks it, and only then puts it in place as the
// newest generation, shifting the older ones down and dropping one (see GenerationToDrop). A backup that fails any
// step leaves the generations there were. Returns an empty string or what went wrong.
std::string WriteBackup(sqlite3* source, const fs::path& file, const SqlitePreferenceStore::Options& options) {
  const int generations = options.backupGenerations;
  if (generations <= 0) return {};
  const fs::path folder = file.parent_path();
  const fs::path fresh = folder / BackupName(file, NEW_BACKUP_NAME);
  RemoveStoreFiles(fresh);
  std::string error;
  int drop = generations;
  {
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(fresh.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                               options.vfs.empty() ? nullptr : options.vfs.c_str());
    Connection copy(raw);
    if (code != SQLITE_OK) return fmt::format("cannot create {}: {}", fresh.string(), ErrorText(raw, code));
    // A half-written copy is never put in place, so it needs no journal of its own: one sync at its commit.
    sqlite3_exec(raw, "PRAGMA journal_mode = OFF; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(raw, "main", source, "main");
    if (!backup) {
      error = fmt::format("cannot start the copy: {}", sqlite3_errmsg(raw));
    } else {
      code = sqlite3_backup_step(backup, -1);
      sqlite3_backup_finish(backup);
      if (code != SQLITE_DONE) error = fmt::format("cannot copy: {}", sqlite3_errstr(code));
    }
    if (error.empty()) {
      std::string check = QuickCheck(raw);
      if (check != "ok") error = "the copy fails its check: " + check;
    }
    if (error.empty()) drop = GenerationToDrop(options, file, ProgressOf(options, raw));
  }
  if (!error.empty() || drop == 0) {
    RemoveStoreFiles(fresh);
    return error;
  }
  std::error_code ec;
  for (int generation = drop; generation > 1; --generation) {
    fs::path older = SqlitePreferenceStore::BackupPath(file, generation - 1);
    if (Exists(older)) fs::rename(older, SqlitePreferenceStore::BackupPath(file, generation), ec);
    if (ec) return fmt::format("cannot shift {}: {}", older.string(), ec.message());
  }
  fs::rename(fresh, SqlitePreferenceStore::BackupPath(file, 1), ec);
  RemoveStoreFiles(fresh);
  if (ec) return fmt::format("cannot put {} in place: {}", fresh.string(), ec.message());
  SyncFolder(folder);
  return {};
}

// Puts the newest backup that passes every check of a store in place of the file (which is gone: moved aside),
// and opens it. A backup that fails stays where it is, for whoever wants to look at it.
std::optional<fs::path> RestoreNewestBackup(const fs::path& file, const SqlitePreferenceStore::Options& options,
                                            Opened& opened) {
  std::error_code ec;
  for (int generation = 1; generation <= options.backupGenerations; ++generation) {
    fs::path backup = SqlitePreferenceStore::BackupPath(file, generation);
    if (!fs::is_regular_file(backup, ec)) continue;
    RemoveStoreFiles(file);
    if (!fs::copy_file(backup, file, fs::copy_options::overwrite_existing, ec)) continue;
    Opened candidate = OpenStore(file, options.busyTimeout, options.vfs);
    if (candidate.verdict == Verdict::Usable) {
      opened = std::move(candidate);
      return backup;
    }
    candidate = Opened{};
    RemoveStoreFiles(file);
  }
  return std::nullopt;
}

// A connection of its own holding a read transaction: it sees the store exactly as it is now, whatever is set
// afterwards, and in WAL mode a reader holds up no writer. It opens read-only, so whatever uses it cannot change
// the store. An idle connection left by an earlier checkpoint is used when there is one: it is already open.
Connection PinSnapshot(const fs::path& file, std::chrono::milliseconds busyTimeout, const std::string& vfs,
                       Connection idle, std::string& error) {
  // BEGIN alone takes no snapshot; the first read inside the transaction does, and holds it until COMMIT.
  constexpr const char* PIN = "BEGIN; SELECT 1 FROM prefs LIMIT 1";
  if (idle && sqlite3_exec(idle.get(), PIN, nullptr, nullptr, nullptr) == SQLITE_OK) return idle;
  idle.reset();
  sqlite3* raw = nullptr;
  int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, vfs.empty() ? nullptr : vfs.c_str());
  Connection db(raw);
  if (code == SQLITE_OK) {
    sqlite3_busy_timeout(raw, static_cast<int>(busyTimeout.count()));
    code = sqlite3_exec(raw, PIN, nullptr, nullptr, nullptr);
  }
  if (code != SQLITE_OK) {
    error = fmt::format("cannot read the store: {}", ErrorText(raw, code));
    return nullptr;
  }
  return db;
}

// With synchronous=NORMAL a commit is written to the write-ahead log but not synced. A sync of the log, through
// any connection to the store, makes every commit in it so far durable: what a synchronous=FULL commit pays, at
// the moments chosen instead of at every set. Commits that left the log were synced into the file first (SQLite
// syncs the file before it reuses the log). The folder is synced too, since the log may have been created this
// run. Returns an empty string or what went wrong.
std::string SyncLog(sqlite3* db, const fs::path& folder) {
  sqlite3_file* log = nullptr;
  int code = sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log);
  if (code != SQLITE_OK) return ErrorText(db, code);
  if (!log || !log->pMethods) return "the store has no open log";
  code = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
  if (code != SQLITE_OK) return sqlite3_errstr(code);
  SyncFolder(folder);
  return {};
}

std::optional<int> ReadInt(sqlite3_stmt* row, int column) {
  if (sqlite3_column_type(row, column) != SQLITE_INTEGER) return std::nullopt;
  sqlite3_int64 value = sqlite3_column_int64(row, column);
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<float> ReadFloat(sqlite3_stmt* row, int column) {
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_FLOAT:
    case SQLITE_INTEGER:
      return static_cast<float>(sqlite3_column_double(row, column));
    case SQLITE_NULL:
      // SQLite keeps a NaN as NULL.
      return std::numeric_limits<float>::quiet_NaN();
    default:
      return std::nullopt;
  }
}

std::optional<std::string> ReadString(sqlite3_stmt* row, int column) {
  int type = sqlite3_column_type(row, column);
  if (type != SQLITE_TEXT && type != SQLITE_BLOB) return std::nullopt;
  const void* data = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(row, column))
                                         : sqlite3_column_blob(row, column);
  int size = sqlite3_column_bytes(row, column);
  return data ? std::string(static_cast<const char*>(data), size) : std::string();
}

int BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  // The text outlives the step and ResetOnExit clears the binding, so SQLite need not copy it.
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Every value of an open store, as a memory store.
std::unique_ptr<MemoryPreferenceStore> LoadAll(sqlite3* db, std::string& error) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, SQL_ALL, -1, &raw, nullptr);
  Statement statement(raw);
  if (code != SQLITE_OK) {
    error = ErrorText(db, code);
    return nullptr;
  }
  auto memory = std::make_unique<MemoryPreferenceStore>();
  while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
    const std::string key = ReadString(raw, 0).value_or("");
    // A value the file store would answer with the default is left out, so the copy answers the same.
    switch (sqlite3_column_int(raw, 1)) {
      case KIND_INT:
        if (auto value = ReadInt(raw, 2)) memory->SetInt(key, *value);
        break;
      case KIND_FLOAT:
        if (auto value = ReadFloat(raw, 2)) memory->SetFloat(key, *value);
        break;
      case KIND_STRING:
        if (auto value = ReadString(raw, 2)) memory->SetString(key, *value);
        break;
      default:
        break;
    }
  }
  if (code != SQLITE_DONE) {
    error = ErrorText(db, code);
    return nullptr;
  }
  return memory;
}

// Reads a store that may not be written. SQLite would need to write beside it (the log index, a log to fold in),
// so a private copy of the file and its journals is opened instead, with every check of a store, and read whole.
std::unique_ptr<MemoryPreferenceStore> ReadCopy(const fs::path& file, std::chrono::milliseconds busyTimeout,
                                                const std::string& folderPrefix, std::string& error) {
  std::string pattern = (fs::temp_directory_path() / (folderPrefix + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) {
    error = fmt::format("cannot make a private copy: {}", std::strerror(errno));
    return nullptr;
  }
  const fs::path folder = pattern;
  const fs::path copy = folder / file.filename();
  std::error_code ec;
  fs::copy_file(file, copy, ec);
  for (const char* suffix : JOURNAL_SUFFIXES) {
    if (ec) break;
    fs::path journal = WithSuffix(file, suffix);
    if (Exists(journal)) fs::copy_file(journal, WithSuffix(copy, suffix), ec);
  }
  // The copies keep the modes of the originals; the copy must be writable for SQLite to fold a log into it.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  }
  std::unique_ptr<MemoryPreferenceStore> memory;
  if (ec) {
    error = fmt::format("cannot make a private copy: {}", ec.message());
  } else {
    Opened opened = OpenStore(copy, busyTimeout);
    if (opened.verdict == Verdict::Usable) memory = LoadAll(opened.db.get(), error);
    else error = opened.reason;
  }
  fs::remove_all(folder, ec);
  return memory;
}

// Reads a store where it lies and writes nothing beside it, which SQLite allows only for a store without a log
// (the log's index would have to be created): for a store that cannot be opened for writing for now, on a disk
// too full for a private copy too.
std::unique_ptr<MemoryPreferenceStore> ReadInPlace(const fs::path& file, const std::string& vfs, std::string& error) {
  std::error_code ec;
  const fs::path log = WithSuffix(file, "-wal");
  if (Exists(log) && !(fs::is_regular_file(log, ec) && fs::file_size(log, ec) == 0)) {
    error = "its log cannot be read without writing beside it";
    return nullptr;
  }
  sqlite3* raw = nullptr;
  const std::string uri = "file:" + file.string() + "?immutable=1";
  int code = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                             vfs.empty() ? nullptr : vfs.c_str());
  Connection db(raw);
  if (code != SQLITE_OK) {
    error = ErrorText(raw, code);
    return nullptr;
  }
  std::string check = QuickCheck(raw);
  if (check != "ok") {
    error = "it fails its check: " + check;
    return nullptr;
  }
  return LoadAll(raw, error);
}

// Codes that say the file refuses writes for now, not that anything is wrong with the store or the change.
bool WriteMayWorkLater(int code) {
  switch (code & 0xff) {
    case SQLITE_FULL:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PROTOCOL:
    case SQLITE_NOMEM:
      return true;
    default:
      return false;
  }
}

using Value = std::variant<int, float, std::string>;

// Changes not in the file yet: those of an open change group, and those the file refused.
struct Unsaved {
  bool cleared = false;  // every key was deleted before the changes below
  std::map<std::string, std::optional<Value>, std::less<>> changes;  // none: deleted
  bool Empty() const { return !cleared && changes.empty(); }
};

bool HasBackup(const fs::path& file, int generations) {
  for (int generation = 1; generation <= generations; ++generation) {
    if (Exists(SqlitePreferenceStore::BackupPath(file, generation))) return true;
  }
  return false;
}

// A file of no bytes, with no log beside it that could hold its content.
bool IsEmptyFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) != 0 || ec) return false;
  const fs::path log = WithSuffix(file, "-wal");
  return !Exists(log) || (fs::is_regular_file(log, ec) && fs::file_size(log, ec) == 0);
}

}  // namespace

// One checkpoint's work: the snapshot it copies, and its place in the order they were asked for.
struct CheckpointJob {
  Connection snapshot;
  std::uint64_t number = 0;
};

// Checkpoints asked for while the worker is busy wait their turn; past this many, the newest waiting one gives
// way to the next (whose sync covers its sets, and whose copy is newer), so a caller checkpointing far too often
// cannot pile up connections and hold the log from being reused.
constexpr size_t MAX_WAITING_CHECKPOINTS = 4;

struct SqlitePreferenceStore::Impl {
  // Set at open and not changed while a worker runs (checkpointOnWorker turns off only when none could start): the
  // worker reads them freely.
  fs::path path;
  Options options;
  // The main thread's alone.
  Connection db;
  Statements statements;
  std::unique_ptr<MemoryPreferenceStore> memory;  // set when sets cannot reach the file

  // Shared with the worker, under the mutex.
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<CheckpointJob> waiting;  // oldest first
  std::uint64_t requested = 0;  // number of the latest job asked for
  std::uint64_t finished = 0;   // number of the latest job done (jobs finish in order)
  bool stopping = false;
  std::thread worker;  // started by the first checkpoint handed over
  Connection idle;     // a finished checkpoint's connection, for the next one to pin its snapshot on

  // The main thread's alone: changes not in the file yet. Gets look here first.
  Unsaved unsaved;
  int groupDepth = 0;
  bool checkpointAfterGroup = false;  // a checkpoint asked for inside a group waits for its end
  bool refused = false;               // the last try to write was refused; one error said so
  std::chrono::steady_clock::time_point lastTry;
  // The values of a file that could not be opened for writing at the start (a full disk, another process's
  // lock), with db null: the file is opened again at the next try to write.
  std::unique_ptr<MemoryPreferenceStore> fileValues;
  bool changedInMemory = false;  // a set reached `memory`, which is never saved

  // What the unsaved changes say about a key: a value, the default (deleted, or held as another kind), or
  // nothing when they do not hold it and the file decides.
  template <typename T>
  std::optional<T> Pending(const std::string& key, const T& defaultValue) const {
    if (auto it = unsaved.changes.find(key); it != unsaved.changes.end()) {
      if (!it->second) return defaultValue;
      if (const T* value = std::get_if<T>(&*it->second)) return *value;
      return defaultValue;
    }
    if (unsaved.cleared) return defaultValue;
    return std::nullopt;
  }

  std::optional<bool> PendingHas(const std::string& key) const {
    if (auto it = unsaved.changes.find(key); it != unsaved.changes.end()) return it->second.has_value();
    if (unsaved.cleared) return false;
    return std::nullopt;
  }

  void Change(const std::string& key, std::optional<Value> value) {
    unsaved.changes.insert_or_assign(key, std::move(value));
    Settle();
  }

  void Clear() {
    unsaved = Unsaved{};
    unsaved.cleared = true;
    Settle();
  }

  // Writes the changes, unless a group is open or the file refused the last try too recently.
  void Settle() {
    if (groupDepth > 0) return;
    if (refused && std::chrono::steady_clock::now() - lastTry < options.retryInterval) return;
    TryWrite();
  }

  // Writes every unsaved change in one transaction; true when none is left.
  bool TryWrite() {
    if (unsaved.Empty()) return true;
    lastTry = std::chrono::steady_clock::now();
    // A store that refused the last try is not waited for again: a retry that finds it still held fails at once
    // instead of holding up the frame for the whole busy timeout every few seconds.
    const bool waitForLock = !refused;
    if (db && !waitForLock) sqlite3_busy_timeout(db.get(), 0);
    std::string failure = db || Reopen() ? WriteUnsaved() : std::string("the file cannot be opened for writing");
    if (db) sqlite3_busy_timeout(db.get(), static_cast<int>(options.busyTimeout.count()));
    if (failure.empty()) {
      if (refused) Log::Message(fmt::format("Preference store {}: the changes kept in memory are saved", path.string()));
      refused = false;
      unsaved = Unsaved{};
      return true;
    }
    if (!refused) {
      Log::Error(fmt::format("Preference store {}: cannot save ({}); progress is kept in memory and saved once the "
                             "store takes writes again",
                             path.string(), failure));
    }
    refused = true;
    return false;
  }

  bool Reopen() {
    Opened opened = OpenStore(path, std::chrono::milliseconds(0), options.vfs);
    if (opened.verdict != Verdict::Usable) return false;
    db = std::move(opened.db);
    statements = std::move(opened.statements);
    fileValues.reset();
    return true;
  }

  int WriteOne(const std::string& key, const std::optional<Value>& value) {
    if (!value) {
      sqlite3_stmt* statement = statements.remove.get();
      ResetOnExit reset(statement);
      int code = BindText(statement, 1, key);
      if (code == SQLITE_OK) code = sqlite3_step(statement);
      return code == SQLITE_DONE ? SQLITE_OK : code;
    }
    sqlite3_stmt* statement = statements.set.get();
    ResetOnExit reset(statement);
    int code = BindText(statement, 1, key);
    if (code == SQLITE_OK) {
      code = std::visit(
          [statement](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) {
              int bound = sqlite3_bind_int(statement, 2, KIND_INT);
              return bound == SQLITE_OK ? sqlite3_bind_int(statement, 3, v) : bound;
            } else if constexpr (std::is_same_v<T, float>) {
              int bound = sqlite3_bind_int(statement, 2, KIND_FLOAT);
              return bound == SQLITE_OK ? sqlite3_bind_double(statement, 3, v) : bound;
            } else {
              int bound = sqlite3_bind_int(statement, 2, KIND_STRING);
              return bound == SQLITE_OK ? BindText(statement, 3, v) : bound;
            }
          },
          *value);
    }
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
  }

  // One transaction: all of the changes or, on any failure, none. Returns an empty string or what went wrong.
  std::string WriteUnsaved() {
    sqlite3* connection = db.get();
    int code = sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK && unsaved.cleared) {
      ResetOnExit reset(statements.removeAll.get());
      code = sqlite3_step(statements.removeAll.get());
      if (code == SQLITE_DONE) code = SQLITE_OK;
    }
    for (auto it = unsaved.changes.begin(); code == SQLITE_OK && it != unsaved.changes.end(); ++it) {
      if (options.writeHook) options.writeHook(it->first);
      code = WriteOne(it->first, it->second);
    }
    if (code == SQLITE_OK) code = sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return {};
    std::string failure = ErrorText(connection, code);
    if (!sqlite3_get_autocommit(connection)) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
    return failure;
  }

  void LogFailure(const char* action, const std::string& key) const {
    Log::Error(fmt::format("Preference store {}: cannot {} \"{}\": {}", path.string(), action, key,
                           sqlite3_errmsg(db.get())));
  }

  void KeepInMemory(std::unique_ptr<MemoryPreferenceStore> values, const std::string& warning) {
    Log::Warning(warning);
    memory = values ? std::move(values) : std::make_unique<MemoryPreferenceStore>();
  }

  void Open();
  void RequestCheckpoint();
  // Makes the sets durable and writes the backup; on the worker, or on the caller when there is none. Ends the
  // job's read transaction and gives its connection back for the next checkpoint.
  void RunCheckpoint(CheckpointJob& job);
  // Makes the sets durable and writes the backup from what `source` sees; the hook first.
  void CopyForCheckpoint(sqlite3* source) const;
  void WorkUntilStopped();
  void WaitForCheckpoints();
  // Finishes every pending checkpoint and ends the worker.
  void StopWorker();
  // True when the store cannot use its file as it is and has settled on memory for this run.
  bool KeptInMemoryForLackOfPermission();
  void OpenReadOnly(const std::string& why);
  std::string Describe(int error) const { return std::strerror(error); }

  template <typename T, typename Extract>
  T Read(const std::string& key, Kind kind, const T& defaultValue, Extract extract) const {
    sqlite3_stmt* statement = statements.get.get();
    ResetOnExit reset(statement);
    int code = BindText(statement, 1, key);
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    if (code == SQLITE_DONE) return defaultValue;
    if (code != SQLITE_ROW) {
      LogFailure("read", key);
      return defaultValue;
    }
    if (sqlite3_column_int(statement, 0) != kind) return defaultValue;
    std::optional<T> value = extract(statement, 1);
    if (!value) {
      Log::Warning(fmt::format("Preference store {}: the value under \"{}\" is damaged; using the default",
                               path.string(), key));
      return defaultValue;
    }
    return *value;
  }

  // Runs a statement keyed by `key` (or by nothing when key is null); true when it produced a row.
  bool Run(sqlite3_stmt* statement, const char* action, const std::string* key) const {
    ResetOnExit reset(statement);
    int code = key ? BindText(statement, 1, *key) : SQLITE_OK;
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    if (code != SQLITE_ROW && code != SQLITE_DONE) LogFailure(action, key ? *key : std::string("*"));
    return code == SQLITE_ROW;
  }
};

bool SqlitePreferenceStore::Impl::KeptInMemoryForLackOfPermission() {
  std::error_code ignored;
  const bool existed = fs::exists(fs::symlink_status(path, ignored));
  if (existed && fs::is_regular_file(path, ignored)) {
    if (int error = options.access(path, R_OK)) {
      KeepInMemory(nullptr, fmt::format("Preference store {} cannot be read ({}); it is not damaged and is left as "
                                        "it is. Progress is kept in memory for this run and will not be saved",
                                        path.string(), Describe(error)));
      return true;
    }
  }
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (int error = options.access(folder, W_OK)) {
    if (!existed) {
      KeepInMemory(nullptr, fmt::format("Preference store {} cannot be created: the folder {} is not writable ({}). "
                                        "Progress is kept in memory for this run and will not be saved",
                                        path.string(), folder.string(), Describe(error)));
    } else {
      OpenReadOnly(fmt::format("the folder {} is not writable: {}", folder.string(), Describe(error)));
    }
    return true;
  }
  if (existed && fs::is_regular_file(path, ignored)) {
    if (int error = options.access(path, W_OK)) {
      OpenReadOnly(fmt::format("the file is not writable: {}", Describe(error)));
      return true;
    }
  }
  return false;
}

void SqlitePreferenceStore::Impl::OpenReadOnly(const std::string& why) {
  std::string error;
  std::unique_ptr<MemoryPreferenceStore> values = ReadCopy(path, options.busyTimeout, options.copyFolderPrefix, error);
  if (values) {
    KeepInMemory(std::move(values),
                 fmt::format("Preference store {} is read-only ({}); its saved values are used, and changes are kept "
                             "in memory for this run and will not be saved",
                             path.string(), why));
  } else {
    KeepInMemory(nullptr, fmt::format("Preference store {} is read-only ({}) and cannot be read ({}); it is left as "
                                      "it is. Progress is kept in memory for this run and will not be saved",
                                      path.string(), why, error));
  }
}

void SqlitePreferenceStore::Impl::Open() {
  std::error_code ignored;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ignored);
  if (KeptInMemoryForLackOfPermission()) return;

  // With a backup beside it, a missing or empty file is progress lost, not a first start: it is restored like a
  // damaged one (an empty file goes aside too).
  Opened opened;
  const bool backedUp = HasBackup(path, options.backupGenerations);
  if (backedUp && !Exists(path)) {
    if (std::optional<fs::path> backup = RestoreNewestBackup(path, options, opened)) {
      Log::Warning(fmt::format("Preference store {} is missing; restored the backup {}, so progress since that "
                               "backup is lost",
                               path.string(), backup->string()));
    } else {
      Log::Warning(fmt::format("Preference store {} is missing and no backup beside it is good; started a fresh one",
                               path.string()));
      opened = OpenStore(path, options.busyTimeout, options.vfs);
    }
  } else if (backedUp && IsEmptyFile(path)) {
    opened = Failed(Verdict::NotAStore, "the file is empty");
  } else {
    opened = OpenStore(path, options.busyTimeout, options.vfs);
  }
  if (opened.verdict == Verdict::ReadOnly) return OpenReadOnly(opened.reason);
  if (opened.verdict == Verdict::NotAStore) {
    const std::string reason = opened.reason;
    opened = Opened{};  // the file must be closed before it can be moved
    std::string error;
    std::optional<fs::path> aside = MoveAside(path, error);
    if (!aside) {
      opened = Failed(Verdict::Unavailable,
                      fmt::format("not a valid store ({}) and cannot be moved aside: {}", reason, error));
    } else if (std::optional<fs::path> backup = RestoreNewestBackup(path, options, opened)) {
      Log::Warning(fmt::format("Preference store {} is not a valid store ({}); moved it to {} and restored the "
                               "backup {}, so progress since that backup is lost",
                               path.string(), reason, aside->string(), backup->string()));
    } else {
      Log::Warning(fmt::format("Preference store {} is not a valid store ({}); moved it to {} and started a fresh one",
                               path.string(), reason, aside->string()));
      opened = OpenStore(path, options.busyTimeout, options.vfs);
    }
  }
  if (opened.verdict == Verdict::Unavailable && WriteMayWorkLater(opened.code) && Exists(path)) {
    // Not the file's fault: its progress is read and used, and changes wait for the file (which a later try
    // opens again) instead of a run that starts from the defaults and may then save them over the progress.
    std::string copyError, placeError;
    std::unique_ptr<MemoryPreferenceStore> values = ReadCopy(path, options.busyTimeout, options.copyFolderPrefix, copyError);
    if (!values) values = ReadInPlace(path, options.vfs, placeError);
    if (values) {
      Log::Warning(fmt::format("Preference store {} cannot be opened for writing now ({}); its saved values are "
                               "used, and changes are kept in memory and saved once it can be written",
                               path.string(), opened.reason));
      fileValues = std::move(values);
      refused = true;
      lastTry = std::chrono::steady_clock::now();
      return;
    }
    opened.reason += fmt::format("; its values cannot be read either ({}; {})", copyError, placeError);
  }
  if (opened.verdict != Verdict::Usable) {
    KeepInMemory(nullptr, fmt::format("Preference store {} cannot be used ({}); preferences are kept in memory for "
                                      "this run",
                                      path.string(), opened.reason));
    return;
  }
  db = std::move(opened.db);
  statements = std::move(opened.statements);
}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file, std::chrono::milliseconds busyTimeout)
    : SqlitePreferenceStore(std::move(file), [busyTimeout] {
        Options options;
        options.busyTimeout = busyTimeout;
        return options;
      }()) {}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file, Options options) : m_impl(std::make_unique<Impl>()) {
  m_impl->path = std::move(file);
  m_impl->options = std::move(options);
  if (!m_impl->options.access) m_impl->options.access = SystemAccess;
#ifdef __EMSCRIPTEN__
  m_impl->options.checkpointOnWorker = false;  // one thread
#endif
  // A SQLite built without thread support must not see a connection move to another thread.
  if (sqlite3_threadsafe() == 0) m_impl->options.checkpointOnWorker = false;
  m_impl->Open();
}

fs::path SqlitePreferenceStore::BackupPath(const fs::path& file, int generation) {
  return file.parent_path() / BackupName(file, std::to_string(generation));
}

void SqlitePreferenceStore::Impl::CopyForCheckpoint(sqlite3* source) const {
  if (options.checkpointHook) options.checkpointHook();
  std::string error = SyncLog(source, path.parent_path());
  if (!error.empty()) {
    Log::Warning(fmt::format("Preference store {}: the latest changes may not survive a power cut: {}", path.string(),
                             error));
  }
  error = WriteBackup(source, path, options);
  if (!error.empty()) {
    Log::Warning(fmt::format("Preference store {}: no new backup was written ({}); the older ones are kept",
                             path.string(), error));
  }
}

void SqlitePreferenceStore::Impl::RunCheckpoint(CheckpointJob& job) {
  sqlite3* snapshot = job.snapshot.get();
  CopyForCheckpoint(snapshot);
  Connection done = std::move(job.snapshot);
  if (sqlite3_exec(snapshot, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return;  // closed
  std::lock_guard lock(mutex);
  if (!idle) idle = std::move(done);
}

void SqlitePreferenceStore::Impl::WorkUntilStopped() {
  std::unique_lock lock(mutex);
  for (;;) {
    changed.wait(lock, [this] { return stopping || !waiting.empty(); });
    if (waiting.empty()) return;  // stopping, and nothing is left to do
    CheckpointJob job = std::move(waiting.front());
    waiting.pop_front();
    lock.unlock();
    RunCheckpoint(job);
    lock.lock();
    finished = job.number;
    changed.notify_all();
  }
}

void SqlitePreferenceStore::Impl::RequestCheckpoint() {
  // Made at once on the caller, a checkpoint copies the store as the main connection sees it and needs no
  // snapshot of its own. The browser's build could not even open one: its locking is exclusive (one page owns
  // the file, and the log's index lives in that connection's memory).
  if (!options.checkpointOnWorker) return CopyForCheckpoint(db.get());
  Connection reused;
  {
    std::lock_guard lock(mutex);
    reused = std::move(idle);
  }
  std::string error;
  CheckpointJob job{PinSnapshot(path, options.busyTimeout, options.vfs, std::move(reused), error), 0};
  if (!job.snapshot) {
    // Nothing for a backup to read from; the sets are still made durable, here, through the main connection.
    std::string syncError = SyncLog(db.get(), path.parent_path());
    if (!syncError.empty()) {
      Log::Warning(fmt::format("Preference store {}: the latest changes may not survive a power cut: {}",
                               path.string(), syncError));
    }
    Log::Warning(fmt::format("Preference store {}: no new backup was written ({}); the older ones are kept",
                             path.string(), error));
    return;
  }
  CheckpointJob givenWay;  // closed once the lock is released
  std::string noWorker;    // logged once the lock is released
  {
    std::lock_guard lock(mutex);
    if (!worker.joinable()) {
      try {
        worker = std::thread([this] { WorkUntilStopped(); });
      } catch (const std::system_error& e) {
        noWorker = e.what();
        options.checkpointOnWorker = false;
      }
    }
    if (worker.joinable()) {
      job.number = ++requested;
      if (waiting.size() >= MAX_WAITING_CHECKPOINTS) {
        givenWay = std::move(waiting.back());
        waiting.back() = std::move(job);
      } else {
        waiting.push_back(std::move(job));
      }
    }
  }
  if (!job.snapshot) return changed.notify_all();
  Log::Warning(fmt::format("Preference store {}: no worker thread ({}); checkpoints are made on the caller",
                           path.string(), noWorker));
  RunCheckpoint(job);
}

void SqlitePreferenceStore::Impl::WaitForCheckpoints() {
  {
    std::unique_lock lock(mutex);
    const std::uint64_t target = requested;
    changed.wait(lock, [this, target] { return finished >= target; });
  }
  Log::DeliverQueued();
}

void SqlitePreferenceStore::Impl::StopWorker() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  changed.notify_all();
  const bool ran = worker.joinable();
  if (ran) worker.join();
  // Closed before the main connection, so that the main one is the last and folds the log into the file.
  idle.reset();
  if (ran) Log::DeliverQueued();
}

void SqlitePreferenceStore::Checkpoint() {
  if (m_impl->memory) return;
  if (m_impl->groupDepth > 0) {
    m_impl->checkpointAfterGroup = true;
    return;
  }
  // A file that refuses the changes has nothing newer to sync or copy.
  if (!m_impl->TryWrite() || !m_impl->db) return;
  m_impl->RequestCheckpoint();
}

void SqlitePreferenceStore::WaitForCheckpoints() { m_impl->WaitForCheckpoints(); }

void SqlitePreferenceStore::BeginChanges() { ++m_impl->groupDepth; }

void SqlitePreferenceStore::EndChanges() {
  if (m_impl->groupDepth == 0 || --m_impl->groupDepth > 0) return;
  if (m_impl->memory) return;
  if (std::exchange(m_impl->checkpointAfterGroup, false)) return Checkpoint();
  m_impl->Settle();
}

bool SqlitePreferenceStore::HasUnsavedChanges() const {
  if (m_impl->memory) return m_impl->changedInMemory;
  return m_impl->refused;
}

bool SqlitePreferenceStore::RetryUnsaved() {
  if (m_impl->memory) return !m_impl->changedInMemory;
  if (m_impl->groupDepth > 0) return false;
  return m_impl->TryWrite();
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  if (!m_impl) return;
  if (!m_impl->memory && !m_impl->unsaved.Empty()) {
    m_impl->groupDepth = 0;
    if (!m_impl->TryWrite()) {
      Log::Error(fmt::format("Preference store {}: {} changes could not be saved before the end", m_impl->path.string(),
                             m_impl->unsaved.changes.size() + (m_impl->unsaved.cleared ? 1 : 0)));
    }
  }
  m_impl->StopWorker();
  m_impl->statements = Statements{};
  m_impl->db.reset();
}

std::shared_ptr<SqlitePreferenceStore> SqlitePreferenceStore::OpenInDirectory(const fs::path& directory) {
  return std::make_shared<SqlitePreferenceStore>(directory / FILE_NAME);
}

const fs::path& SqlitePreferenceStore::Path() const { return m_impl->path; }

bool SqlitePreferenceStore::IsPersistent() const { return m_impl->memory == nullptr; }

int SqlitePreferenceStore::GetInt(const std::string& key, int defaultValue) const {
  if (m_impl->memory) return m_impl->memory->GetInt(key, defaultValue);
  if (auto pending = m_impl->Pending<int>(key, defaultValue)) return *pending;
  if (!m_impl->db) return m_impl->fileValues->GetInt(key, defaultValue);
  return m_impl->Read<int>(key, KIND_INT, defaultValue, ReadInt);
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
  if (m_impl->memory) {
    m_impl->changedInMemory = true;
    return m_impl->memory->SetInt(key, value);
  }
  m_impl->Change(key, Value(value));
}

float SqlitePreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  if (m_impl->memory) return m_impl->memory->GetFloat(key, defaultValue);
  if (auto pending = m_impl->Pending<float>(key, defaultValue)) return *pending;
  if (!m_impl->db) return m_impl->fileValues->GetFloat(key, defaultValue);
  return m_impl->Read<float>(key, KIND_FLOAT, defaultValue, ReadFloat);
}

void SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
  if (m_impl->memory) {
    m_impl->changedInMemory = true;
    return m_impl->memory->SetFloat(key, value);
  }
  m_impl->Change(key, Value(value));
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
  if (m_impl->memory) return m_impl->memory->GetString(key, defaultValue);
  if (auto pending = m_impl->Pending<std::string>(key, defaultValue)) return *pending;
  if (!m_impl->db) return m_impl->fileValues->GetString(key, defaultValue);
  return m_impl->Read<std::string>(key, KIND_STRING, defaultValue, ReadString);
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
  if (m_impl->memory) {
    m_impl->changedInMemory = true;
    return m_impl->memory->SetString(key, value);
  }
  m_impl->Change(key, Value(value));
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
  if (m_impl->memory) return m_impl->memory->HasKey(key);
  if (auto pending = m_impl->PendingHas(key)) return *pending;
  if (!m_impl->db) return m_impl->fileValues->HasKey(key);
  return m_impl->Run(m_impl->statements.has.get(), "look up", &key);
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
  if (m_impl->memory) {
    m_impl->changedInMemory = true;
    return m_impl->memory->DeleteKey(key);
  }
  m_impl->Change(key, std::nullopt);
}

void SqlitePreferenceStore::DeleteAll() {
  if (m_impl->memory) {
    m_impl->changedInMemory = true;
    return m_impl->memory->DeleteAll();
  }
  m_impl->Clear();
}

}  // namespace engine
