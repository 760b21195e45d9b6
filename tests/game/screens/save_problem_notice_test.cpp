// The notice that progress cannot be saved: shown once a run when the store refuses writes, gone after a few
// seconds, and the store retried meanwhile so the waiting changes are saved once it takes writes again.
#include "game/screens/save_problem_notice.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "tests/game/screens/screen_fixture.h"

namespace {

using Corvane::Dueling::SaveProblemNotice;

// Runs the notice against a real SQLite file in a temporary directory, with a second connection in
// the part of another program that blocks writes.
class SaveProblemNoticeTest : public corvane_test::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "duel-notice-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own writable buffer.
    ASSERT_TRUE(mkdtemp(pattern.data()));
    m_dir = pattern;
    engine::SqlitePreferenceStore::Options options;
    // A write to the locked file gives up after 1 ms, so the refusal is known within the single
    // frame the test runs.
    options.busyTimeout = std::chrono::milliseconds(1);
    options.retryInterval = std::chrono::hours(1);  // only the notice's tries
    store = std::make_shared<engine::SqlitePreferenceStore>(File(), options);
    // Replaces the in-memory store that the base set-up put in place.
    prefs.emplace(store);
    notice = world.CreateGameObject("Notice")->AddComponent<SaveProblemNotice>();
  }
  void TearDown() override {
    // A test ended early by a failed ASSERT may still hold this connection. The directory goes
    // last, after the fixture has let go of the scope and the store.
    if (m_other) sqlite3_close(m_other);
    ScreenFixture::TearDown();
    store.reset();
    std::filesystem::remove_all(m_dir);
  }
  std::filesystem::path File() const { return m_dir / engine::SqlitePreferenceStore::FILE_NAME; }
  // Another program holding the store's write lock, or letting it go.
  void Lock() {
    sqlite3_open(File().c_str(), &m_other);
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write, and still lets
    // others read, which SavedWallet relies on.
    ASSERT_EQ(sqlite3_exec(m_other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  void Unlock() {
    sqlite3_exec(m_other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(m_other);
    // Null tells TearDown that there is nothing left to close.
    m_other = nullptr;
  }
  // Opens the file through a store of its own, so it sees what was written and not what `store`
  // still holds back; -1 means no value is there.
  int SavedWallet() { return engine::SqlitePreferenceStore(File()).GetInt("Dueling.PlayerWallet", -1); }

  std::shared_ptr<engine::SqlitePreferenceStore> store;
  SaveProblemNotice* notice = nullptr;
  std::filesystem::path m_dir;
  sqlite3* m_other = nullptr;
};

TEST_F(SaveProblemNoticeTest, ShowsOnceWhileTheStoreRefusesAndTheChangesAreSavedWhenItTakesThemAgain) {
  store->SetInt("Dueling.PlayerWallet", 25);
  Run(1.0f);
  EXPECT_FALSE(notice->Shown()) << "nothing to tell while everything is saved";

  engine::LogCapture log;
  Lock();
  store->SetInt("Dueling.PlayerWallet", 40);
  Frame();
  EXPECT_TRUE(notice->Showing());
  engine::GameObject* message = world.Find("Message");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->GetComponent<engine::Text>()->text, SaveProblemNotice::MESSAGE);
  EXPECT_TRUE(log.Contains(std::string("Shown to the player: \"") + SaveProblemNotice::MESSAGE + "\""));

  Run(SaveProblemNotice::SHOW_SECONDS + 0.1f);
  EXPECT_FALSE(notice->Showing()) << "gone after its seconds";
  EXPECT_TRUE(store->HasUnsavedChanges()) << "the store is still held";
  EXPECT_EQ(SavedWallet(), 25);

  Unlock();
  Run(SaveProblemNotice::RETRY_SECONDS + 0.1f);
  EXPECT_FALSE(store->HasUnsavedChanges()) << "retried without another change";
  EXPECT_EQ(SavedWallet(), 40);

  Lock();
  store->SetInt("Dueling.PlayerWallet", 50);
  Run(1.0f);
  EXPECT_FALSE(notice->Showing()) << "once a run";
  Unlock();
}

}  // namespace
