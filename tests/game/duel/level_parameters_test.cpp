/*
 * Checks the defaults of LevelParameters and how its fields are read from JSON content. Each
 * loading test passes one level's text to Load, which builds a small database in memory and
 * collects problems in a ContentErrorList instead of throwing. Tests of good content require an
 * empty list before reading the level, while tests of bad content check how many errors there are
 * and which field they name.
 */
#include "game/duel/level_parameters.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/asset_database.h"

namespace {

using Corvane::Dueling::LevelParameters;

// The second entry is a minimal template, there so that a level's "@templates/duel" has something
// to refer to. Errors go into the caller's list, so each load that counts them needs a fresh one.
std::shared_ptr<engine::AssetDatabase> Load(const std::string& text, engine::ContentErrorList& errors) {
  return engine::AssetDatabase::LoadFiles(
      {{"levels/one.json", text},
       {"templates/duel.json", R"({"format": 1, "id": "templates/duel", "type": "Template", "root": {"name": "Duel"}})"}},
      errors);
}

TEST(LevelParametersTest, ANewLevelHasTheEditorDefaults) {
  const LevelParameters level;
  EXPECT_FLOAT_EQ(level.PlayersTotalAimingTime, 4.0f);
  EXPECT_FLOAT_EQ(level.PlayersAimingTimePerShot, 1.0f);
  EXPECT_FLOAT_EQ(level.EnemyGunDrawDelay, 2.5f);
  EXPECT_FLOAT_EQ(level.SlowMotionTimescale, 0.25f);
  EXPECT_FLOAT_EQ(level.SlowMotionEntryDuration, 0.0f);
  EXPECT_FLOAT_EQ(level.SlowMotionDuration, 2.5f);
  EXPECT_FLOAT_EQ(level.SlowMotionExitDuration, 1.0f);
  EXPECT_FLOAT_EQ(level.PostShootoutDurationIfWon, 3.0f);
  EXPECT_FLOAT_EQ(level.PostShootoutDurationIfLost, 2.0f);
  EXPECT_FALSE(level.Template);
  EXPECT_FLOAT_EQ(level.CameraFovCoefficient, 1.0f);
  EXPECT_EQ(level.OverrideReputationRequiredToComplete, 0);
  EXPECT_TRUE(level.LevelIntroAnnouncements.empty());
  EXPECT_FALSE(level.LevelIntroAnnouncementHeartbeat);
}

TEST(LevelParametersTest, ContentSetsEveryFieldItNames) {
  engine::ContentErrorList errors;
  // Every value here differs from the default checked in the test above, so a field that the
  // loader skipped would show up as a mismatch.
  auto db = Load(R"({"format": 1, "id": "levels/one", "type": "LevelParameters",
      "PlayersTotalAimingTime": 5, "PlayersAimingTimePerShot": 0.75, "EnemyGunDrawDelay": 3,
      "SlowMotionTimescale": 0.5, "SlowMotionEntryDuration": 0.2, "SlowMotionDuration": 2, "SlowMotionExitDuration": 0.5,
      "PostShootoutDurationIfWon": 4, "PostShootoutDurationIfLost": 1.5, "Template": "@templates/duel",
      "CameraFovCoefficient": 1.2, "OverrideReputationRequiredToComplete": 75,
      "LevelIntroAnnouncements": ["Draw!", "High noon"], "LevelIntroAnnouncementHeartbeat": true})",
                 errors);
  ASSERT_TRUE(errors.empty()) << errors.ToString();
  auto level = db->Get<LevelParameters>("levels/one");
  ASSERT_TRUE(level);
  EXPECT_FLOAT_EQ(level->PlayersTotalAimingTime, 5.0f);
  EXPECT_FLOAT_EQ(level->PlayersAimingTimePerShot, 0.75f);
  EXPECT_FLOAT_EQ(level->EnemyGunDrawDelay, 3.0f);
  EXPECT_FLOAT_EQ(level->SlowMotionTimescale, 0.5f);
  EXPECT_FLOAT_EQ(level->SlowMotionEntryDuration, 0.2f);
  EXPECT_FLOAT_EQ(level->SlowMotionDuration, 2.0f);
  EXPECT_FLOAT_EQ(level->SlowMotionExitDuration, 0.5f);
  EXPECT_FLOAT_EQ(level->PostShootoutDurationIfWon, 4.0f);
  EXPECT_FLOAT_EQ(level->PostShootoutDurationIfLost, 1.5f);
  EXPECT_EQ(level->Template.id(), "templates/duel");
  EXPECT_FLOAT_EQ(level->CameraFovCoefficient, 1.2f);
  EXPECT_EQ(level->OverrideReputationRequiredToComplete, 75);
  EXPECT_EQ(level->LevelIntroAnnouncements, (std::vector<std::string>{"Draw!", "High noon"}));
  EXPECT_TRUE(level->LevelIntroAnnouncementHeartbeat);
}

TEST(LevelParametersTest, GameIdIsNotContent) {
  engine::ContentErrorList errors;
  // A field that content may not set is reported as an error and not silently ignored. The
  // returned database is dropped because only the errors matter here.
  Load(R"({"format": 1, "id": "levels/one", "type": "LevelParameters", "GameId": 3})", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.errors()[0].file, "levels/one.json");
  EXPECT_EQ(errors.errors()[0].path, "/GameId");
}

TEST(LevelParametersTest, AWrongValueNamesTheFieldAndWhatWasExpected) {
  engine::ContentErrorList errors;
  // Two faults in one text: a string where a number belongs, and a reference to an id that is not
  // loaded. Both must be reported, so loading may not stop at the first.
  Load(R"({"format": 1, "id": "levels/one", "type": "LevelParameters", "OverrideReputationRequiredToComplete": "75",
           "Template": "@templates/missing"})",
       errors);
  ASSERT_EQ(errors.size(), 2u) << errors.ToString();
  EXPECT_NE(errors.ToString().find("levels/one.json: /OverrideReputationRequiredToComplete"), std::string::npos)
      << errors.ToString();
  EXPECT_NE(errors.ToString().find("levels/one.json: /Template"), std::string::npos) << errors.ToString();
}

TEST(LevelParametersTest, APerShotTimeOfZeroOrLessIsRefused) {
  // "-0.0" is the subtle case: it compares equal to 0, so a check for values below 0 would let it
  // through, while a check for values above 0 refuses it.
  for (const char* value : {"0", "-1", "-0.0"}) {
    engine::ContentErrorList errors;
    Load(std::string(R"({"format": 1, "id": "levels/one", "type": "LevelParameters", "PlayersAimingTimePerShot": )") +
             value + "}",
         errors);
    ASSERT_EQ(errors.size(), 1u) << value;
    EXPECT_NE(errors.ToString().find("PlayersAimingTimePerShot must be a number of seconds above 0"),
              std::string::npos)
        << errors.ToString();
  }
  // A small positive time such as 0.01 is accepted, so the bound lies at 0 itself and not at some
  // larger minimum.
  engine::ContentErrorList errors;
  Load(R"({"format": 1, "id": "levels/one", "type": "LevelParameters", "PlayersAimingTimePerShot": 0.01})", errors);
  EXPECT_TRUE(errors.empty()) << errors.ToString();
}

}  // namespace
