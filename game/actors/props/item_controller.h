#pragma once
// Base of the ordinary props (bottle, tin, board, dummy, keg): marked by aiming, hit in the shootout, reset to
// intact and kinematic before every duel.
#include "game/actors/actor_controller.h"

namespace Corvane::Dueling {

class ItemController : public ActorController {
 public:
  bool HideOnHit = false;  // hide the zone's intact model when its pieces break off

  // Sets Definition, collects the zones and resets.
  void Initialize(const ActorDefinition& definition);
  void Reset() override;
  // MarkedDamage grows unclamped; a zone whose allowed hits are all planned marks the prop destroyed.
  void MarkDamage(float damage, const ShotAimingDataPtr& aimingData) override;
  void Destroy() override;
  void SetAnimationSpeed(float value) { AnimationSpeed = value; }
  // Turns about the vertical axis towards the character, and the camera anchor towards the character's anchor.
  void Face(const ActorController& character);

 protected:
  // Pieces fly off along the shot: velocity change d^ x F x a + up x u x F x b + side x v, u in [0.5, 1],
  // v in [-c, c], and a spin of [-t, t] per axis; the zone's model shows or hides by HideOnHit.
  struct ShatterConstants {
    float a, b, c, t;
  };
  void Shatter(ShotTarget& zone, const engine::Vector3& direction, float contactForce, const ShatterConstants& k);
  void ShowZoneRendererByHideOnHit(ShotTarget& zone);
  // Stops routines, clears the marks and puts health back; each zone's reset is the caller's.
  void ResetActorState();
  static void ResetZoneBody(ShotTarget& zone);
};

}  // namespace Corvane::Dueling
