#pragma once
// Data asset of one level: its timings, the game template the game manager instantiates for it, and what it
// takes to pass. Every field is content except GameId.
#include <string>
#include <vector>

#include "engine/content/definition.h"
#include "engine/content/template_ref.h"

namespace Corvane::Dueling {

class GangDefinition;
class PlayerCharacterDefinition;

class LevelParameters : public engine::Definition {
 public:
  float PlayersTotalAimingTime = 4.0f;     // s of aiming in a duel, from the first input
  float PlayersAimingTimePerShot = 1.0f;   // s allowed for one shot's drag
  float EnemyGunDrawDelay = 2.5f;          // s from the player's last action until the gang draws
  float SlowMotionTimescale = 0.25f;       // physics speed during the slow motion after a duel
  float SlowMotionEntryDuration = 0.0f;    // s
  float SlowMotionDuration = 2.5f;         // s
  float SlowMotionExitDuration = 1.0f;     // s
  float PostShootoutDurationIfWon = 3.0f;  // s
  float PostShootoutDurationIfLost = 2.0f; // s
  engine::AssetRef<PlayerCharacterDefinition> Player;  // the player is created from it
  engine::TemplateRef Template;            // the level's game; carries an IGame component
  float CameraFovCoefficient = 1.0f;
  int OverrideReputationRequiredToComplete = 0;  // > 0: the reputation to pass, whatever the level's position
  // This level's own easing, on top of what its place in the progression gives: the first levels teach the drag
  // with wider aiming windows and softer enemies. Both above 0; 1 leaves the progression's values.
  float AccuracyMultiplier = 1.0f;     // widens (> 1) the aiming windows, as drawn and as judged
  float EnemyHealthMultiplier = 1.0f;  // scales the level's share of every enemy's health (not the kills' floor)
  std::vector<engine::AssetRef<GangDefinition>> Gangs;  // in duel order; must not be empty
  std::vector<std::string> LevelIntroAnnouncements;
  bool LevelIntroAnnouncementHeartbeat = false;

  // A per-shot time of 0 or less would make the aiming bar's fill speed divide by zero; a multiplier of 0 or less
  // would close every window or leave enemies without health.
  void Validate(std::vector<std::string>& problems) const override;

  // The game this level belongs to. Not content: the game manager copies it from the level's progression at
  // start-up, through the shared read-only asset, hence mutable.
  mutable int GameId = 0;
};

}  // namespace Corvane::Dueling
