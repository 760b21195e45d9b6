/*
 * Checks the three level values that must be above 0 and binds the level's content fields to the
 * names they have in the data. The two parts are independent: the registration says which fields
 * content may set, and Validate judges the object once those fields hold their values.
 */
#include "game/duel/level_parameters.h"

#include "engine/content/type_registry.h"
#include "game/actors/character_definition.h"
#include "game/duel/gang.h"

#include <cmath>

namespace Corvane::Dueling {

// Adds one message for each failed check and does not stop at the first, so a level with two bad
// values shows both at once. Entries already in the list stay.
void LevelParameters::Validate(std::vector<std::string>& problems) const {
  // Negating the whole condition reports NaN and infinity as well as 0 and negatives: 0.5 passes,
  // while 0, -1 and NaN each add a message.
  if (!(std::isfinite(PlayersAimingTimePerShot) && PlayersAimingTimePerShot > 0.0f))
    problems.push_back("PlayersAimingTimePerShot must be a number of seconds above 0");
  // The value is a plain factor in ShotAim::WindowFactor, so 1.5 turns a half-width of 0.1 into
  // 0.15.
  if (!(std::isfinite(AccuracyMultiplier) && AccuracyMultiplier > 0.0f))
    problems.push_back("AccuracyMultiplier must be a number above 0");
  if (!(std::isfinite(EnemyHealthMultiplier) && EnemyHealthMultiplier > 0.0f))
    problems.push_back("EnemyHealthMultiplier must be a number above 0");
}

}  // namespace Corvane::Dueling

// The strings are what level data is matched by, so a C++ member can be renamed freely but a
// changed string loses the values stored under it. GameId is left out because it is not content.
ENGINE_REGISTER_DEFINITION(Corvane::Dueling::LevelParameters, "LevelParameters",
                           [](engine::TypeBuilder<Corvane::Dueling::LevelParameters>& t) {
                             using L = Corvane::Dueling::LevelParameters;
                             t.Field("PlayersTotalAimingTime", &L::PlayersTotalAimingTime)
                                 .Field("PlayersAimingTimePerShot", &L::PlayersAimingTimePerShot)
                                 .Field("EnemyGunDrawDelay", &L::EnemyGunDrawDelay)
                                 .Field("SlowMotionTimescale", &L::SlowMotionTimescale)
                                 .Field("SlowMotionEntryDuration", &L::SlowMotionEntryDuration)
                                 .Field("SlowMotionDuration", &L::SlowMotionDuration)
                                 .Field("SlowMotionExitDuration", &L::SlowMotionExitDuration)
                                 .Field("PostShootoutDurationIfWon", &L::PostShootoutDurationIfWon)
                                 .Field("PostShootoutDurationIfLost", &L::PostShootoutDurationIfLost)
                                 .Field("Player", &L::Player)
                                 .Field("Template", &L::Template)
                                 .Field("CameraFovCoefficient", &L::CameraFovCoefficient)
                               .Field("OverrideReputationRequiredToComplete", &L::OverrideReputationRequiredToComplete)
                                 .Field("AccuracyMultiplier", &L::AccuracyMultiplier)
                                 .Field("EnemyHealthMultiplier", &L::EnemyHealthMultiplier)
                                 .Field("Gangs", &L::Gangs)
                                 .Field("LevelIntroAnnouncements", &L::LevelIntroAnnouncements)
                                 .Field("LevelIntroAnnouncementHeartbeat", &L::LevelIntroAnnouncementHeartbeat);
                           });
