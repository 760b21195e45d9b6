// The shipped game's first two levels, played with the local service backends: what the services received is
// read back from their record files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/services/service_environment.h"
#include "game/shell/application_scene.h"
#include "game/shell/view_state.h"
#include "tests/game/duel/duel_driver.h"

using namespace duel_test;

namespace {

using Corvane::Integration::DeploymentSettings;
using Corvane::Integration::ServiceEnvironment;
using nlohmann::json;

// Each test gets its own temporary directory for the record files, so the line counts and indexes
// checked below start from nothing.
class ShippedLevelServices : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place with a unique suffix, so the string must be
    // writable and holds the real directory name only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "duel-level-services-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    DeploymentSettings settings;
    // The backends are installed before the driver starts the game, so events sent during startup
    // are recorded too.
    ServiceEnvironment::Install(settings, ServiceEnvironment::LocalBackends(m_dir, settings));
    ASSERT_TRUE(driver.Start(false)) << driver.content.errors().ToString();
    driver.Step(2);
  }
  void TearDown() override {
    ServiceEnvironment::Reset();
    std::filesystem::remove_all(m_dir);
  }
  // Sets the view state named "Gameplay" on the current scene and returns the driver's game, or
  // null when there is no scene. It has to be called again after each level change.
  DuelingGame* EnterGameplay() {
    ApplicationScene* scene = Corvane::Controlling::Application::Instance().CurrentScene();
    if (!scene) return nullptr;
    for (auto& state : *scene->ViewStates)
      if (state && state->Name == "Gameplay") scene->SetViewState(state.Get());
    return driver.Game();
  }
  // Parses one JSON value per line. A file that cannot be opened gives an empty list, while a
  // malformed line makes json::parse throw, which fails the test.
  std::vector<json> Lines(const char* file) const {
    std::vector<json> lines;
    std::ifstream in(m_dir / "services" / file);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }

  std::filesystem::path m_dir;
  DuelDriver driver{engine::Content::DefaultRoot(), "GameScene"};
};

TEST_F(ShippedLevelServices, LevelOneWonAndLevelTwoLostLeaveTheirEventsInEachFile) {
  DuelingGame* game = EnterGameplay();
  ASSERT_NE(game, nullptr);
  driver.StartDuel();
  for (const auto& m : driver.Gang()->Members) {
    driver.Shoot(DuelDriver::Zone(*m, "Body"));
    driver.Shoot(DuelDriver::Zone(*m, "Body"));
  }
  ASSERT_TRUE(driver.StepUntil([&] { return driver.Count(PlayerProgress::EVENT_LEVEL_COMPLETED) == 1; }, 20));
  // Read while the won level is still the current one. The cast drops the fraction, so a progress
  // of 0.875 gives 87, and the reported number must be cut the same way.
  const long long wonPercent = static_cast<long long>(game->GetProgress() * 100.0f);
  driver.Manager().PrepareNextLevel();
  driver.Step();
  ASSERT_NE(EnterGameplay(), nullptr);
  driver.StartDuel();
  // No shot is fired in this second duel, so the idle player loses it.
  ASSERT_TRUE(driver.StepUntil([&] { return driver.Count(PlayerProgress::EVENT_LEVEL_FAILED) == 1; }, 20));

  std::vector<std::string> analytics;
  // Joins the event name with its first parameter's value, so one comparison covers the names, the
  // levels and their order.
  for (const json& line : Lines("analytics.jsonl"))
    analytics.push_back(line["event"].get<std::string>() + " " + line["params"][0]["value"].get<std::string>());
  EXPECT_EQ(analytics, (std::vector<std::string>{"Level_Start Level1", "fb_mobile_level_achieved Level1",
                                                 "Level_Complete Level1", "Level_Start Level2",
                                                 "Level_Failed Level2"}));
  EXPECT_EQ(Lines("social_app_events.jsonl").size(), 6u);  // the activation, then the same five events

  // Lines for other calls are skipped, which leaves start, finish, start, finish at indexes 0 to
  // 3.
  std::vector<json> report;
  for (const json& line : Lines("event_report.jsonl"))
    if (line["call"] == "ReportEvent") report.push_back(line);
  ASSERT_EQ(report.size(), 4u);
  // The whole params object is compared, so an additional key would fail here, unlike in the field
  // checks on the finish events.
  EXPECT_EQ(report[0]["params"], json({{"level", 1}}));
  EXPECT_EQ(report[1]["event"], "level_finish");
  EXPECT_EQ(report[1]["params"]["result"], "win");
  EXPECT_EQ(report[1]["params"]["progress"], wonPercent);
  EXPECT_TRUE(report[1]["params"]["time"].is_number_integer());
  EXPECT_GT(report[1]["params"]["time"].get<long long>(), 0);
  EXPECT_EQ(report[2]["params"], json({{"level", 2}}));
  EXPECT_EQ(report[3]["params"]["level"], 2);
  EXPECT_EQ(report[3]["params"]["result"], "lose");
}

}  // namespace
