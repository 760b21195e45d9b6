#pragma once
// The preference store kept in one SQLite file, written through on every set.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/preference_store.h"

namespace engine {

// Every set is its own committed transaction (WAL journal, synchronous=NORMAL), so another connection, or the next
// run, sees it at once and a crash loses at most the set in flight.
//
// Opening never fails and never throws:
// - a file that is not a usable store (not a database, another schema, a failed integrity check, unreadable) is
//   moved aside as "<name>.corrupt-<UTC time>" in the same folder, with a warning naming both paths, and a fresh
//   store is created in its place;
// - a store written by a newer version, a file that is locked, read-only or on a full disk is left untouched;
// - in those cases, or when no fresh store can be created either, the store warns and keeps its values in memory
//   for this run (IsPersistent() is false).
// Errors while reading or writing are logged as errors; a failed read answers the default.
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  static constexpr const char* FILE_NAME = "prefs.sqlite";
  // The layout version kept in PRAGMA user_version; older stores are migrated in place, never emptied.
  static constexpr int SCHEMA_VERSION = 1;
  static constexpr std::chrono::milliseconds DEFAULT_BUSY_TIMEOUT{2000};

  // Opens (or creates) the store file at this path, creating missing parent folders.
  explicit SqlitePreferenceStore(std::filesystem::path file,
                                 std::chrono::milliseconds busyTimeout = DEFAULT_BUSY_TIMEOUT);
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  // Opens "<directory>/prefs.sqlite".
  static std::shared_ptr<SqlitePreferenceStore> OpenInDirectory(const std::filesystem::path& directory);

  const std::filesystem::path& Path() const;
  // False when the values live in memory only, because the file could not be used.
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

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
