/*
 * Manages one hit zone in the scene: its shot counts, its loose pieces and its shot effect. SetUp
 * records the pose of each piece, and ResetParts puts the pieces back into that pose after they
 * have flown, so SetUp has to run while they still sit in place. The effect is created once in
 * SetUp and afterwards only moved. The registrations at the end make the zone types and their
 * enums known to the content system.
 */
#include "game/actors/shot_target.h"

#include "engine/content/template.h"
#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_effect.h"
#include "game/actors/actor_controller.h"
#include "game/actors/character_controller.h"
#include "game/actors/shot_target_definition.h"
#include "game/actors/shot_target_type.h"
#include "game/shell/object_text.h"

namespace Corvane::Dueling {

engine::ParticleEffect* ShotTarget::ShotEffect() const { return m_shotEffect.Get(); }

void ShotTarget::Awake() { SetUp(); }

void ShotTarget::SetUp() {
  // Leaving here also means that no poses are recorded, so ResetParts then finds nothing to
  // restore.
  if (!Definition) {
    engine::Log::Warning("WARNING: One of the ShotTarget definitions is null for " +
                         Core::ObjectText(Owner.Get()));
    return;
  }
  // An owner that is already set is kept; the search among the parents is just the fallback.
  if (!Owner) Owner = GetComponentInParent<CharacterController>();
  ShotsReceived = 0;
  MarkedShotCountToReceive = 0;
  // Limits how fast the torque of a hit can spin the body.
  if (Body) Body->SetMaxAngularVelocity(Definition->MaxAngularSpeed);
  if (!Parts.empty()) {
    // Both lists get the length of Parts, null entries included, so that one index means the same
    // piece in all three.
    PartPositions.assign(Parts.size(), engine::Vec3::Zero);
    PartRotations.assign(Parts.size(), engine::Quat(1, 0, 0, 0));
    for (size_t i = 0; i < Parts.size(); ++i) {
      engine::Rigidbody* part = Parts[i].Get();
      if (!part) continue;
      // Holds the pieces still inside the zone until a hit releases them.
      part->SetIsKinematic(true);
      part->SetUseGravity(false);
      // Local values stay right when the whole prop is moved or turned after this.
      PartPositions[i] = part->transform().localPosition();
      PartRotations[i] = part->transform().localRotation();
    }
  }
  if (Definition->ShotEffectTemplate) {
    engine::GameObject* instance = Definition->ShotEffectTemplate.Instantiate(world(), &transform());
    if (instance) {
      engine::Transform& t = instance->transform();
      // The virtual call lets a zone type choose the offset. A template at (0, 1, 0) with a
      // definition offset of (0, 0.5, 0) ends at (0, 1.5, 0) on an ordinary zone and at (0, 0.5,
      // 0) on a target board.
      t.SetLocalPosition(ShotEffectLocalPositionFor(t.localPosition()));
      t.SetLocalEulerAngles(Definition->ShotEffectLocalRotation);
      m_shotEffect = instance->GetComponentInChildren<engine::ParticleEffect>(true);
      // An effect that starts by itself would otherwise show before any shot; clearing also
      // removes particles already emitted.
      if (m_shotEffect) m_shotEffect->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    }
  }
}

engine::Vector3 ShotTarget::ShotEffectLocalPositionFor(const engine::Vector3& templateLocalPosition) const {
  return templateLocalPosition + Definition->ShotEffectLocalPosition;
}

engine::Vector3 TargetBoardShotTarget::ShotEffectLocalPositionFor(const engine::Vector3& /*templateLocal*/) const {
  return Definition->ShotEffectLocalPosition;
}

void ShotTarget::ResetParts() {
  // The second bound covers pieces without a recorded pose: with 5 pieces and 3 poses, only the
  // first 3 are put back.
  for (size_t i = 0; i < Parts.size() && i < PartPositions.size(); ++i) {
    engine::Rigidbody* part = Parts[i].Get();
    if (!part) continue;
    part->SetIsKinematic(true);
    part->SetUseGravity(false);
    part->transform().SetLocalPosition(PartPositions[i]);
    part->transform().SetLocalRotation(PartRotations[i]);
    // Without this a piece would go on with its old flight and spin the next time it is made
    // dynamic.
    part->SetVelocity(engine::Vec3::Zero);
    part->SetAngularVelocity(engine::Vec3::Zero);
  }
}

// The centre of the collider's bounds is the middle of the shape to hit, while the transform's
// origin may lie at its edge or outside it.
engine::Vector3 ShotTarget::GetTargetPosition() const {
  return Collider ? Collider->bounds().center : transform().position();
}

// Takes a world position, unlike the local offset used in SetUp; a zone without an effect ignores
// the call.
void ShotTarget::SetShotEffectPosition(const engine::Vector3& position) {
  if (m_shotEffect) m_shotEffect->transform().SetPosition(position);
}

}  // namespace Corvane::Dueling

namespace {
// The quoted names are the keys content uses, so they must stay the same even if a member is
// renamed. The shot counts and recorded poses are not listed, because SetUp works them out afresh.
template <class Z>
void DeclareShotTargetFields(engine::TypeBuilder<Z>& t) {
  t.Field("Definition", &Z::Definition)
      .Field("Visibility", &Z::Visibility)
      .Field("Collider", &Z::Collider)
      .Field("Body", &Z::Body)
      .Field("Parts", &Z::Parts)
      .Field("ShotsToDisable", &Z::ShotsToDisable)
      .Field("IsHiddenOnAimingBar", &Z::IsHiddenOnAimingBar)
      .Field("Owner", &Z::Owner);
}
}  // namespace

// Ties the names used in content to the enum values; a new value needs an entry here before
// content can name it.
ENGINE_REGISTER_ENUM(Corvane::Dueling::ShotTarget::TargetVisibilityType, "TargetVisibilityType",
                     {{"Random", Corvane::Dueling::TargetVisibilityType::Random},
                      {"AlwaysShow", Corvane::Dueling::TargetVisibilityType::AlwaysShow},
                      {"NeverShow", Corvane::Dueling::TargetVisibilityType::NeverShow}});
ENGINE_REGISTER_ENUM(Corvane::Dueling::ShotTargetType, "ShotTargetType",
                     {{"None", Corvane::Dueling::ShotTargetType::None},
                      {"LeftLeg", Corvane::Dueling::ShotTargetType::LeftLeg},
                      {"RightLeg", Corvane::Dueling::ShotTargetType::RightLeg},
                      {"Body", Corvane::Dueling::ShotTargetType::Body},
                      {"LeftArm", Corvane::Dueling::ShotTargetType::LeftArm},
                      {"RightArm", Corvane::Dueling::ShotTargetType::RightArm},
                      {"LeftHand", Corvane::Dueling::ShotTargetType::LeftHand},
                      {"RightHand", Corvane::Dueling::ShotTargetType::RightHand}});
ENGINE_REGISTER_COMPONENT(Corvane::Dueling::ShotTarget, "ShotTarget",
                          [](engine::TypeBuilder<Corvane::Dueling::ShotTarget>& t) { DeclareShotTargetFields(t); });
// Lists no fields of its own and relies on the declared base for them, as does the target board's
// zone below.
ENGINE_REGISTER_COMPONENT(Corvane::Dueling::CutoutGuyShotTarget, "CutoutGuyShotTarget",
                          [](engine::TypeBuilder<Corvane::Dueling::CutoutGuyShotTarget>& t) {
                            t.Base<Corvane::Dueling::ShotTarget>();
                          });
ENGINE_REGISTER_COMPONENT(Corvane::Dueling::TargetBoardShotTarget, "TargetBoardShotTarget",
                          [](engine::TypeBuilder<Corvane::Dueling::TargetBoardShotTarget>& t) {
                            t.Base<Corvane::Dueling::ShotTarget>();
                          });
