// The autoplay bot on the shipped game: what it reads off the gameplay screen, what it wins and loses from a
// fresh store, that its report agrees line by line with what the game logged, and that a seed repeats a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/autoplay/screen_reader.h"
#include "engine/ui/rect_transform.h"
#include "game/actors/enemy_character_controller.h"
#include "game/actors/shot_target.h"
#include "game/actors/shot_target_definition.h"
#include "game/progression/game_manager.h"
#include "game/screens/gameplay_canvas_controller.h"
#include "game/screens/shot_target_marker.h"
#include "tests/game/autoplay/autoplay_session.h"

namespace {

using Corvane::Autoplay::AutoplayOptions;
using Corvane::Autoplay::AutoplayReport;
using Corvane::Autoplay::FindSkillPreset;
using Corvane::Autoplay::LevelRecord;
using corvane_test::AutoplaySession;

AutoplayOptions Options(const std::string& preset, int levels, int retries, uint32_t seed = 3) {
  AutoplayOptions o;
  o.Skill = *FindSkillPreset(preset);
  o.Levels = levels;
  o.Retries = retries;
  o.Seed = seed;
  return o;
}

TEST(AutoplayBot, ReadsTheMarkersWhereTheGameplayScreenLaidThem) {
  AutoplaySession s(Options("good", 1, 0));
  ASSERT_TRUE(s.loaded);
  Corvane::Autoplay::ScreenReader reader;
  Corvane::Autoplay::ScreenView view;
  for (int frame = 0; frame < 60 * 20 && view.Markers.empty(); ++frame) {
    s.Step();
    reader.Read(s.world, view);
  }
  ASSERT_FALSE(view.Markers.empty()) << "the gameplay screen never showed a marker";
  auto* screen = s.world.FindObjectOfType<Corvane::Dueling::CanvasControllers::GameplayCanvasController>(true);
  ASSERT_NE(screen, nullptr);
  struct Laid {
    float value, halfWindow;  // the window before upgrades: half the zone's share of the bar, times the level's
    std::string icon;
  };
  const auto* manager = Corvane::Core::GameManager::Instance();
  ASSERT_NE(manager, nullptr);
  const float level = manager->GetPlayerAccuracyMultiplierForCurrentLevel();
  std::vector<Laid> laid;
  for (const auto& marker : screen->markers())
    if (marker && marker->gameObject().activeInHierarchy() && marker->Target)
      laid.push_back({marker->ProgressbarPosition, level * marker->Target->Definition->ShotBarProximity / 200.0f,
                      marker->Target->Definition->Icon.name()});
  ASSERT_EQ(view.Markers.size(), laid.size());
  for (size_t i = 0; i < laid.size(); ++i) {
    EXPECT_NEAR(view.Markers[i].Value, laid[i].value, 1e-4f) << "marker " << i;
    EXPECT_NEAR(view.Markers[i].HalfWindow, laid[i].halfWindow, 1e-3f) << "marker " << i;
    EXPECT_EQ(view.Markers[i].Icon, laid[i].icon) << "marker " << i;
  }
  // The gun hand is always laid, so a bandit can always be disarmed.
  EXPECT_TRUE(std::any_of(view.Markers.begin(), view.Markers.end(), [](const auto& m) { return m.Icon == "hand"; }));
  EXPECT_EQ(view.EnemiesStanding, 2);       // the two bandits of level 1, unhurt
  EXPECT_GT(view.BulletsToAim, 0);
  EXPECT_TRUE(view.AimingBarShown);

  // A bandit whose marks take all its health is down for the player although its bar is still drawn: its number
  // says 0, the other's its full health.
  std::vector<Corvane::Dueling::EnemyCharacterController*> bandits;
  for (auto* e : s.world.FindObjectsOfType<Corvane::Dueling::EnemyCharacterController>())
    if (e->gameObject().activeInHierarchy()) bandits.push_back(e);
  ASSERT_EQ(bandits.size(), 2u);
  bandits[0]->MarkDamage(static_cast<float>(bandits[0]->FullHealth()), nullptr);
  reader.Read(s.world, view);
  EXPECT_EQ(view.EnemiesStanding, 1);
  std::vector<int> left;
  for (const auto& bar : view.HealthBars) left.push_back(bar.HealthLeft);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<int>{0, bandits[1]->FullHealth()}));
}

TEST(AutoplayBot, ThePerfectPresetWinsLevelOneOfAFreshStore) {
  AutoplaySession s(Options("perfect", 1, 0));
  ASSERT_TRUE(s.loaded);
  ASSERT_TRUE(s.PlayFor(120)) << "no end within 120 s of game time";
  const auto& records = s.run->Report().Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(records[0].Completed);
  EXPECT_EQ(records[0].CumulativeLevel, 0);
  EXPECT_GT(records[0].Hits, 0);
  EXPECT_EQ(records[0].Misses, 0);
  EXPECT_GE(records[0].ReputationBanked, records[0].ReputationRequired);
  EXPECT_EQ(s.run->Ending(), "completed 1 levels");
}

TEST(AutoplayBot, TheRandomPresetFailsLevelOneAndGivesUpAfterItsRetries) {
  AutoplaySession s(Options("random", 1, 1));
  ASSERT_TRUE(s.loaded);
  ASSERT_TRUE(s.PlayFor(240)) << "no end within 240 s of game time";
  const auto& records = s.run->Report().Records();
  ASSERT_EQ(records.size(), 2u);
  for (const LevelRecord& r : records) {
    EXPECT_FALSE(r.Completed);
    EXPECT_EQ(r.CumulativeLevel, 0);
    EXPECT_LT(r.ReputationBanked, r.ReputationRequired);
  }
  EXPECT_EQ(records[1].Attempt, 2);
  EXPECT_EQ(s.run->Ending(), "gave up after 2 failures in a row");
}

// Level 4 is the first gang fight: every member's zones share the bar and the icons do not say whose a marker is.
// The perfect preset gets through it within its retries only by tying markers to the health bar each shot moves.
TEST(AutoplayBot, ThePerfectPresetGetsThroughTheFirstGangFight) {
  AutoplaySession s(Options("perfect", 4, 3, 2));
  ASSERT_TRUE(s.loaded);
  ASSERT_TRUE(s.PlayFor(900)) << "no end within 900 s of game time";
  EXPECT_EQ(s.run->Ending(), "completed 4 levels");
  EXPECT_EQ(s.run->Report().LevelsCompleted(), 4);
}

// Both towns, every level at the first attempt: a perfect player never needs a retry (the gun hand is always on
// the bar, so every gang can be beaten by disarms when the magazine runs short of kills).
TEST(AutoplayBot, ThePerfectPresetPlaysBothTownsWithoutAFailure) {
  AutoplaySession s(Options("perfect", 20, 0, 2));
  ASSERT_TRUE(s.loaded);
  ASSERT_TRUE(s.PlayFor(20 * 120)) << "no end within 40 minutes of game time";
  EXPECT_EQ(s.run->Ending(), "completed 20 levels");
  EXPECT_EQ(s.run->Report().LevelsCompleted(), 20);
  for (const LevelRecord& r : s.run->Report().Records()) EXPECT_TRUE(r.Completed) << AutoplayReport::RecordJson(r);
}

// What one level's stretch of the transcript says, counted from the game's own lines.
struct Logged {
  int shots = 0, hits = 0, perfect = 0, misses = 0, duels = 0, earned = 0, spent = 0;
};

int Amount(const std::string& line, const std::string& event) {
  const size_t at = line.find(event + " (");
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + event.size() + 2);
}

std::vector<Logged> CountByLevel(const std::vector<std::string>& transcript) {
  std::vector<Logged> levels(1);
  for (const std::string& line : transcript) {
    Logged& l = levels.back();
    auto has = [&](const char* text) { return line.find(text) != std::string::npos; };
    if (has("EventManager.TriggerEvent RegisterPlayerShotEvent")) ++l.shots;
    if (has("EventManager.TriggerEvent StartCountdownEvent")) ++l.duels;
    if (has("Debug: Player shot missed")) ++l.misses;
    if (has("Debug: Player shot at")) {
      ++l.hits;
      const size_t comma = line.rfind(", ");
      if (std::atof(line.c_str() + comma + 2) <= AutoplayReport::PERFECT_DISTANCE) ++l.perfect;
    }
    if (int n = Amount(line, "EventManager.TriggerEvent MoneyEarnedEvent"); n >= 0) l.earned += n;
    if (int n = Amount(line, "EventManager.TriggerEvent MoneySpentEvent"); n >= 0) l.spent += n;
    if (has("EventManager.TriggerEvent LevelCompletedEvent") || has("EventManager.TriggerEvent LevelFailedEvent"))
      levels.emplace_back();
  }
  levels.pop_back();  // after the last level's end
  return levels;
}

TEST(AutoplayReport, CountsWhatTheGameLoggedLevelByLevel) {
  engine::ScopedSinkLevel debug(engine::LogType::Debug);  // the shot outcomes are debug lines
  AutoplayOptions options = Options("average", 4, 3, 8);
  options.Skill.AimNoise = 0.012f;  // wider than the preset's, for misses and a failed level to count
  AutoplaySession s(options);
  ASSERT_TRUE(s.loaded);
  ASSERT_TRUE(s.PlayFor(900)) << "no end within 900 s of game time";
  const auto& records = s.run->Report().Records();
  const std::vector<Logged> logged = CountByLevel(s.Transcript());
  ASSERT_EQ(records.size(), logged.size());
  ASSERT_GE(records.size(), 3u);
  int wallet = 25;  // a fresh store's
  bool sawMiss = false, sawFailure = false;
  for (size_t i = 0; i < records.size(); ++i) {
    const LevelRecord& r = records[i];
    const Logged& l = logged[i];
    SCOPED_TRACE("record " + std::to_string(i) + ": " + AutoplayReport::RecordJson(r));
    EXPECT_EQ(r.Shots, l.shots);
    EXPECT_EQ(r.Hits, l.hits);
    EXPECT_EQ(r.Misses, l.misses);
    EXPECT_EQ(r.Hits + r.Misses, r.Shots);
    EXPECT_EQ(r.PerfectShots, l.perfect);
    EXPECT_EQ(r.Duels, l.duels);
    EXPECT_EQ(r.CoinsEarned, l.earned);
    EXPECT_EQ(r.CoinsSpent, l.spent);
    wallet += l.earned - l.spent;
    EXPECT_EQ(r.Wallet, wallet);
    sawMiss = sawMiss || r.Misses > 0;
    sawFailure = sawFailure || !r.Completed;
  }
  // The seed is chosen so the run holds misses and a retry: the counts are checked where they differ.
  EXPECT_TRUE(sawMiss);
  EXPECT_TRUE(sawFailure);
}

std::vector<std::string> ReportWithoutWallTime(uint32_t seed) {
  AutoplaySession s(Options("good", 2, 1, seed), false);
  if (!s.loaded || !s.PlayFor(600)) return {"the run did not end"};
  std::vector<std::string> lines;
  for (LevelRecord r : s.run->Report().Records()) {
    r.WallSeconds = 0;
    lines.push_back(AutoplayReport::RecordJson(r));
  }
  return lines;
}

TEST(AutoplayReport, TheSameSeedGivesTheSameReport) {
  const std::vector<std::string> first = ReportWithoutWallTime(21);
  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ(first, ReportWithoutWallTime(21));
}

}  // namespace
