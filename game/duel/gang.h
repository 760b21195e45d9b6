#pragma once
// What the player faces in one duel: a row of enemy gunslingers (members), shootable props of the duel (items),
// actors placed higher up (extra items, such as birds) and scenery set on the ground (props). GangDefinition
// describes a gang and creates it; Gang is the component on the gang's template that holds the created actors,
// places, turns and resets them between duels and answers the counting questions of the duel rules.
//
// "Marked" below means the damage promised by aiming, before any bullet flies.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/definition.h"
#include "engine/content/template_ref.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "game/actors/actor_gang.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine
namespace Corvane::Controlling::Core {
class CameraParameterProvider;
}

namespace Corvane::Dueling {

class ActorController;
class ActorDefinition;
class CharacterDefinition;
class EnemyCharacterController;
class Gang;
class ItemController;
class ItemDefinition;

class GangDefinition : public engine::Definition, public std::enable_shared_from_this<GangDefinition> {
 public:
  std::string Name;
  engine::TemplateRef Template;                                 // carries a Gang with its position markers
  float BountyMultiplier = 1.0f;                                // of every actor of the gang
  float HealthMultiplier = 1.0f;                                // of the members' full health
  std::vector<engine::AssetRef<CharacterDefinition>> Members;   // in position order
  std::vector<engine::AssetRef<ItemDefinition>> Items;
  std::vector<engine::AssetRef<ActorDefinition>> ExtraItems;
  engine::Color HealthBarColor{64 / 255.0f, 185 / 255.0f, 0.0f, 1.0f};  // the 8-bit colour (64, 185, 0, 255)
  float ShootoutZoomFactorForWin = 1.0f;
  float ShootoutZoomFactorForLose = 1.0f;
  float AdditionalAimingTime = 0.0f;                            // s added to the player's total aiming time

  // Instantiates Template at target's pose (under parent, else at the scene root) and creates the members with
  // their guns, the items and the extra items, each hidden, as children of its position marker. Null, with an
  // error line naming what is short, when the template has no Gang or fewer markers than this gang has actors;
  // nothing is left behind then.
  Gang* Create(engine::Transform* target, engine::Transform* parent) const;

  // What keeps this gang from being created in a template that carries `gang` (empty when it can be).
  // What keeps this gang from being made from `gang`, its template's Gang: each with the JSON path in the gang's
  // file of the list that needs more markers than the template has.
  struct Problem {
    std::string path;
    std::string message;
  };
  std::vector<Problem> ProblemsWith(const Gang& gang) const;
  std::string CarriesNoGang() const;
  void Validate(std::vector<std::string>& problems) const override;
};

class Gang : public ActorGang {
 public:
  static constexpr float GROUND_RAY_DISTANCE = 10000.0f;
  static constexpr uint32_t GROUND_LAYER_MASK = 1536;  // layers 9 (ground) and 10 (environment)
  static constexpr float EXTRA_ITEM_HEIGHT = 12.0f;    // above the ground under its marker

  engine::Ref<Controlling::Core::CameraParameterProvider> CameraParameterProvider;  // the duel framing aims here
  std::vector<engine::Ref<EnemyCharacterController>> Members;
  std::vector<engine::Ref<ItemController>> Items;
  std::vector<engine::Ref<ActorController>> ExtraItems;
  std::vector<engine::Ref<engine::MeshRenderer>> Props;            // scenery, set on the ground at every reset
  std::vector<engine::Ref<engine::Transform>> CharacterPositions;  // marker of member i
  std::vector<engine::Ref<engine::Transform>> ItemPositions;
  std::vector<engine::Ref<engine::Transform>> ExtraItemPositions;
  engine::AssetRef<GangDefinition> Definition;

  float GetHealthMultiplier() const override;

  // Queries.
  EnemyCharacterController* CurrentMember() const;  // none without members
  EnemyCharacterController* FirstMember() const;    // none without members (callers test the count first)
  int CurrentMemberIndex() const { return _currentGangMemberIndex; }
  bool HasActiveMembers() const;                    // some member alive and armed
  int MarkedActiveMemberCount() const;              // members neither marked dead nor marked to be disabled
  bool HasActiveItems() const;                      // some item alive
  int ActiveItemCount() const;                      // items neither marked dead nor marked to be disabled
  bool HasItemsNotMarkedToBeDestroyed() const;
  int ItemCountWhichAreNotMarkedToBeDestroyed() const;
  bool HasAliveMembers() const;
  bool HasNonDisarmedMembers() const;
  int DisarmedMemberCount() const;
  bool AnyMemberHasTargets() const;                 // some member's gun still has aimed shots to fire
  float MarkedGrossDamage() const;
  float TotalMemberHealth() const;
  // Every member is marked dead or marked to be disarmed (true for a gang without members).
  bool NoMemberLeftAbleToFight() const;

  // Operations.
  void Reset();
  void SetAnimationSpeed(float valueMin, float valueMax);  // each member its own uniform draw
  void DisarmAll();                                        // forced: raises no disarm event
  EnemyCharacterController* SwitchToNextMember();          // the next member, or none (the index stays)
  void Face(const engine::Transform& target);              // about the vertical only; not extra items or props
  float GetHeight() const;                                 // tallest member or item, 0 without them
  void DispatchShots(float minLag, float maxLag);          // each member its own uniform lag
  void HideDeadIcons();
  void HideHealthbars();
  // Destroys the members (with their guns), the items and the extra items. The gang's own object is its
  // owner's to destroy.
  void Destroy();

  // Remembers where the extra items' zone bodies sit in their actor as authored, so every reset can put them
  // back there. Called by GangDefinition::Create once the extra items exist.
  void RecordExtraItemBodyPoses();

 private:
  struct BodyPose {
    engine::Ref<engine::Transform> body;
    engine::Vector3 localPosition{0};
    engine::Quat localRotation = engine::Quaternion::Identity();
  };
  void SetActorsOnGround();

  int _currentGangMemberIndex = 0;
  std::vector<std::vector<BodyPose>> m_extraItemBodyPoses;  // per extra item
};

}  // namespace Corvane::Dueling
