#pragma once
// One bullet of a gun's magazine: the visible trace of a hit. It is parked, switched off, at the muzzle and,
// when its shot hits, draws a fading straight trail from the muzzle towards the zone. The hit itself was applied
// when the gun fired; the bullet neither flies nor collides.
#include "engine/content/definition.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {
class Collider;
class LineRenderer;
class Rigidbody;
}  // namespace engine

namespace Corvane::Dueling {

class BulletDefinition;

class BulletController : public engine::Component {
 public:
  static constexpr int TRAIL_POINTS = 10;
  static constexpr float TRAIL_FADE_SECONDS = 0.6f;

  engine::Ref<engine::Collider> BulletCollider;
  engine::Ref<engine::Rigidbody> Body;             // gravity off at creation
  engine::Ref<engine::GameObject> OriginalParent;  // the parking place
  engine::Ref<engine::LineRenderer> BulletTrail;   // may be none
  engine::AssetRef<BulletDefinition> Definition;
  engine::Vector3 SpawnPosition{0};                // world start of the trail
  engine::Vector3 TargetPosition{0};               // world point the trail aims at; set by the hit

  void Initialize(engine::AssetRef<BulletDefinition> definition) { Definition = std::move(definition); }
  void Awake() override;
  // Back to the parking place, still, switched off.
  void Reset();
  // Shows the trail from SpawnPosition through TargetPosition and fades it out; nothing without a trail.
  void SendFromTo();
  // The trail is a separate object; it goes with its bullet.
  void OnDestroy() override;
};

}  // namespace Corvane::Dueling
