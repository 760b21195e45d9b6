#pragma once
// The developer scene's shooting range: every character kind and every prop kind stands in a row before the
// player, and the player's gun marks and then fires a perfect shot at each hit zone in turn, one actor per
// volley; then a keg is shot and its blast goes through the row; then everything is reset and it starts again.
// Each hit, kill, disarm, breakage, blast and reset is a log line, so a headless run's transcript shows it all.
//
// The range stands in for the running duel game the keg asks for its gang: the row is the gang.
#include <string>
#include <vector>

#include "engine/content/definition.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "game/actors/running_duel.h"

namespace Corvane::Dueling {

class ActorDefinition;
class CharacterController;
class PlayerCharacterController;
class PlayerCharacterDefinition;
class ShotTarget;
class WeaponDefinition;

class ShootingRange : public engine::Component, public IRunningDuel {
 public:
  engine::AssetRef<PlayerCharacterDefinition> Player;
  engine::AssetRef<WeaponDefinition> PlayerWeapon;
  std::vector<engine::AssetRef<ActorDefinition>> Members;     // character kinds, each given its own gun
  std::vector<engine::AssetRef<ActorDefinition>> Items;       // prop kinds on the ground, kegs among them
  std::vector<engine::AssetRef<ActorDefinition>> ExtraItems;  // placed above the row (birds)
  engine::Ref<engine::Transform> PlayerSpawn;
  engine::Ref<engine::Transform> RowStart;                    // where the first actor of the row stands
  engine::Vector3 RowStep{1.6f, 0.0f, 0.0f};                  // world units from one actor to the next
  // Props may stand on a row of their own nearer the player, so small ones stay readable; without a start
  // they continue the characters' row.
  engine::Ref<engine::Transform> ItemRowStart;
  engine::Vector3 ItemRowStep{0.0f};                          // zero: RowStep
  float ExtraItemHeight = 4.0f;                               // world units above the row
  float FirstVolleyDelay = 1.0f;                              // s before the first volley
  float ShotInterval = 0.3f;                                  // s between two shots of a volley
  float PauseAfterVolley = 0.8f;                              // s

  std::vector<ActorController*> GetCurrentGangMembers() const override;
  std::vector<ActorController*> GetCurrentGangItems() const override;
  void ActivateShootoutState() override;

  int CompletedRounds() const { return m_rounds; }
  int CompletedVolleys() const { return m_volleys; }
  PlayerCharacterController* PlayerCharacter() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Build();
  void ResetAll();
  engine::Coroutine Run();
  engine::Coroutine Volley(ActorController* target);
  void ReportShot(ActorController& target, ShotTarget& zone, bool wasAlive, bool wasDisarmed, bool kegHadBlasted);
  std::vector<ActorController*> Row() const;

  engine::Ref<PlayerCharacterController> m_player;
  std::vector<engine::Ref<ActorController>> m_members;
  std::vector<engine::Ref<ActorController>> m_items;
  std::vector<engine::Ref<ActorController>> m_extraItems;
  // The range keeps its own schedule: each wait ends at the sum of the pauses so far, so the time a frame
  // overshoots one wait is taken off the next and a slow window shows the same moments at the same game time.
  engine::WaitForSeconds Pace(float seconds);
  double m_due = 0;
  int m_rounds = 0;
  int m_volleys = 0;
};

}  // namespace Corvane::Dueling
