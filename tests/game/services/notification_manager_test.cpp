/*
 * Drives the notification and achievement managers against the local backends and compares the
 * JSON lines those backends write under a temporary folder. The fixture creates the folder and a
 * current world. A test first calls Install with its settings, then adds a manager component to
 * the world, calls it, and reads the records back through Lines. The installed services are shared
 * by the whole process, so the fixture's destructor resets them before it removes the folder.
 */
#include "game/services/notification_manager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "game/services/game_center_manager.h"
#include "game/services/service_environment.h"

namespace {

using Corvane::Integration::DeploymentSettings;
using Corvane::Integration::GameCenterManager;
using Corvane::Integration::NotificationManager;
using Corvane::Integration::ServiceEnvironment;
using nlohmann::json;

class LocalRecordsTest : public ::testing::Test {
 protected:
  LocalRecordsTest() {
    // mkdtemp overwrites the six X characters in place, so it needs the writable buffer of a
    // string variable. After the call, the same string holds the path of the new folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "duel-records-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    m_dir = pattern;
    m_world.MakeCurrent();
  }
  ~LocalRecordsTest() override {
    // This body runs before m_world is destroyed, so components left in the world are torn down
    // with no services installed and the folder already gone.
    ServiceEnvironment::Reset();
    std::filesystem::remove_all(m_dir);
  }
  void Install(const DeploymentSettings& s) { ServiceEnvironment::Install(s, ServiceEnvironment::LocalBackends(m_dir, s)); }
  // A file that doesn't exist gives an empty vector, because getline fails at once. A line that
  // isn't valid JSON throws and fails the test.
  std::vector<json> Lines(const char* file) const {
    std::vector<json> lines;
    std::ifstream in(m_dir / "services" / file);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }
  std::filesystem::path m_dir;
  engine::World m_world;
};

DeploymentSettings WithNotifications() {
  DeploymentSettings s;
  s.NotificationTitle = "Back to town";
  std::vector<DeploymentSettings::NotificationTexts> plan;
  // Days and message counts are parallel arrays joined by index: index 1 pairs day 4 with 4 copies
  // of "text".
  for (size_t i = 0; i < DeploymentSettings::NOTIFICATION_DAYS.size(); ++i)
    plan.push_back({DeploymentSettings::NOTIFICATION_DAYS[i],
                    std::vector<std::string>(DeploymentSettings::NOTIFICATION_MESSAGE_COUNTS[i], "text")});
  s.NotificationMessages = plan;
  return s;
}

TEST_F(LocalRecordsTest, ThePlanHasFiveDaysAndANotificationIsRecorded) {
  Install(WithNotifications());
  auto* n = m_world.CreateGameObject("NotificationManager")->AddComponent<NotificationManager>();
  std::vector<int> days, counts;
  for (const auto& d : n->Data) days.push_back(d.Days), counts.push_back(static_cast<int>(d.Messages.size()));
  EXPECT_EQ(days, (std::vector<int>{1, 4, 7, 14, 30}));
  EXPECT_EQ(counts, (std::vector<int>{6, 4, 4, 2, 2}));
  EXPECT_EQ(n->title, "Back to town");
  EXPECT_TRUE(n->CanRequestNotificationPermission());
  n->RequestNotificationPermission(5.0f);  // ends at once, changes nothing
  m_world.Step(0.1f);
  EXPECT_EQ(m_world.runningRoutineCount(), 0u);
  // Data[1] is the day 4 entry, and the last argument comes back as "index" in the record.
  n->CreateNotification(1798070400, n->title, n->Data[1].Messages[0], 1);
  EXPECT_EQ(Lines("notifications.jsonl"),
            (std::vector<json>{{{"call", "Schedule"}, {"fireTime", 1798070400}, {"title", "Back to town"},
                                {"content", "text"}, {"index", 1}}}));
}

TEST_F(LocalRecordsTest, WithoutNotificationSettingsNothingIsScheduled) {
  Install(DeploymentSettings{});
  auto* n = m_world.CreateGameObject("NotificationManager")->AddComponent<NotificationManager>();
  EXPECT_TRUE(n->Data.empty());
  EXPECT_FALSE(n->CanRequestNotificationPermission());
  n->CreateNotification(1, "t", "c", 0);
  // Checks for the file itself, since Lines returns an empty vector for a missing file and for an
  // empty one alike.
  EXPECT_FALSE(std::filesystem::exists(m_dir / "services" / "notifications.jsonl"));
}

TEST_F(LocalRecordsTest, AchievementCallsAreRecordedAndASecondManagerDestroysItself) {
  Install(DeploymentSettings{});
  auto* first = m_world.CreateGameObject("GameCenterManager")->AddComponent<GameCenterManager>();
  m_world.CreateGameObject("Second")->AddComponent<GameCenterManager>();
  m_world.Step(0.1f);
  EXPECT_EQ(GameCenterManager::Instance(), first);
  EXPECT_EQ(m_world.Find("Second"), nullptr);
  int signedIn = 0;
  first->Authenticate([&] { ++signedIn; });
  first->ReportAchievementCompleted("Achievements_SampleAchievement");
  first->ShowAchievementsUI();
  first->ShowLeaderboardUI("best_duels");
  // No frame is stepped after Authenticate, so its callback must already have run by here.
  // IsInitialized stays false even so.
  EXPECT_EQ(signedIn, 1);
  EXPECT_FALSE(first->IsInitialized);
  EXPECT_EQ(Lines("achievements.jsonl"),
            (std::vector<json>{{{"call", "Authenticate"}},
                               {{"call", "ReportAchievementCompleted"}, {"key", "Achievements_SampleAchievement"}},
                               {{"call", "ShowAchievementsUI"}},
                               {{"call", "ShowLeaderboardUI"}, {"leaderboard", "best_duels"}}}));
}

}  // namespace
