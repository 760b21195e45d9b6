#pragma once
// A bird above the gang: hidden while alive, shown when shot, then it tumbles down and lands once, with an effect
// and a sound where it lands. Its landing handler is bound in content to a CollisionDetector on the bird.
#include "game/actors/actor_controller.h"

namespace engine {
struct Collision;
class ParticleEffect;
}  // namespace engine

namespace Corvane::Dueling {

class BirdController : public ActorController {
 public:
  void Initialize(const ActorDefinition& definition);
  // Unlike other props, the zones' hit counters are left as they are.
  void Reset() override;
  bool DecreaseHealth(float amount, bool announce) override;
  void MarkDamage(float damage, const ShotAimingDataPtr& aimingData) override;
  void Destroy() override;
  void Face(const ActorController& character);
  void OnGroundCollision(const engine::Collision& col);

  bool DidCollideWithGround() const { return _didCollideWithGround; }
  engine::ParticleEffect* GroundHitEffect() const;

  void OnDestroy() override;

 private:
  engine::Ref<engine::GameObject> _groundHitEffectObject;
  engine::Ref<engine::ParticleEffect> _groundHitEffect;
  bool _didCollideWithGround = false;
};

}  // namespace Corvane::Dueling
