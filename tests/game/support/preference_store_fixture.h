#pragma once
// Runs option and progress tests against each kind of preference store: the in-memory one and the SQLite file
// (fresh file per test, reopened on demand to prove values reach the disk).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/scoped_prefs.h"
#include "engine/prefs/sqlite_preference_store.h"

namespace corvane_test {

enum class StoreKind { Memory, Sqlite };

inline std::string StoreKindName(const ::testing::TestParamInfo<StoreKind>& info) {
  return info.param == StoreKind::Memory ? "Memory" : "Sqlite";
}

class PreferenceStoreFixture : public ::testing::TestWithParam<StoreKind> {
 protected:
  PreferenceStoreFixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "duel-game-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    m_dir = pattern;
    Open();
  }

  ~PreferenceStoreFixture() override {
    m_scope.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }

  engine::PreferenceStore& Store() { return m_scope->Store(); }

  // Closes and reopens a file store, so the next reads come from disk; a memory store stays as it is.
  void Reopen() {
    if (GetParam() == StoreKind::Sqlite) Open();
  }

 private:
  void Open() {
    m_scope.reset();
    std::shared_ptr<engine::PreferenceStore> store;
    if (GetParam() == StoreKind::Sqlite)
      store = std::make_shared<engine::SqlitePreferenceStore>(m_dir / engine::SqlitePreferenceStore::FILE_NAME);
    else
      store = std::make_shared<engine::MemoryPreferenceStore>();
    m_scope.emplace(std::move(store));
  }

  std::filesystem::path m_dir;
  std::optional<engine::ScopedPrefs> m_scope;
};

#define CORVANE_INSTANTIATE_STORE_SUITE(Suite)                                                           \
  INSTANTIATE_TEST_SUITE_P(Stores, Suite,                                                               \
                           ::testing::Values(corvane_test::StoreKind::Memory, corvane_test::StoreKind::Sqlite), \
                           corvane_test::StoreKindName)

}  // namespace corvane_test
