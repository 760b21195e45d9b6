#include "game/duel/level_parameters.h"

#include "engine/content/type_registry.h"
#include "game/actors/character_definition.h"
#include "game/duel/gang.h"

DUEL_REGISTER_DEFINITION(Corvane::Dueling::LevelParameters, "LevelParameters",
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
                               .Field("Gangs", &L::Gangs)
                               .Field("LevelIntroAnnouncements", &L::LevelIntroAnnouncements)
                               .Field("LevelIntroAnnouncementHeartbeat", &L::LevelIntroAnnouncementHeartbeat);
                         });
