/*
 * Draws the fading trail of a hit and handles parking and cleanup of the bullet that owns it.
 * SendFromTo reads SpawnPosition and TargetPosition, so both must be set before it is called.
 * Reset touches only the bullet's own object, so a trail already started keeps fading after the
 * bullet is switched off.
 */
#include "game/actors/bullet_controller.h"

#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/line_renderer.h"
#include "engine/tween/tween.h"

namespace Corvane::Dueling {

void BulletController::Awake() {
  if (Body) Body->SetUseGravity(false);
}

void BulletController::Reset() {
  // Without a parking object the bullet stays where it is, but it is still stopped and switched
  // off.
  if (OriginalParent) transform().SetPosition(OriginalParent->transform().position());
  if (Body) {
    Body->SetAngularVelocity(engine::Vec3::Zero);
    Body->SetVelocity(engine::Vec3::Zero);
  }
  gameObject().SetActive(false);
}

void BulletController::SendFromTo() {
  engine::LineRenderer* line = BulletTrail.Get();
  if (!line) return;
  line->SetEnabled(true);
  // Point k lies k steps of (target - spawn) along the line, so a two-point template runs exactly from the
  // muzzle to the target and longer templates keep going past it on the same line.
  std::vector<engine::Vector3> points(TRAIL_POINTS);
  // With the muzzle at x = 0 and the target at x = 2, the ten points lie at x = 0, 2, 4 and so on
  // up to 18.
  for (int k = 0; k < TRAIL_POINTS; ++k)
    points[k] = SpawnPosition + static_cast<float>(k) * (TargetPosition - SpawnPosition);
  line->SetPositions(points);
  line->startColor = engine::Color::White();
  line->endColor = engine::Color::Yellow();
  const engine::Color from = engine::Color::White().WithAlpha(0.5f);
  const engine::Color to = engine::Color::White().WithAlpha(0.0f);
  engine::Ref<engine::LineRenderer> ref(line);
  // A fade left from an earlier shot would write the same two colours, so it is ended before the
  // new one starts.
  engine::Tween::Kill(line);
  engine::Tween::To(
      line, [] { return 0.0f; },
      [ref, from, to](float p) {
        // The tween can outlive the renderer, so the setter holds a Ref and does nothing once the
        // renderer is gone.
        if (!ref) return;
        engine::Color c = engine::Color::Lerp(from, to, p);
        ref->startColor = c;
        ref->endColor = c;
      },
      1.0f, TRAIL_FADE_SECONDS)
      .SetTarget(line, "color");
}

void BulletController::OnDestroy() {
  if (BulletTrail) world().Destroy(&BulletTrail->gameObject());
}

}  // namespace Corvane::Dueling

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::BulletController, "BulletController",
                          [](engine::TypeBuilder<Corvane::Dueling::BulletController>& t) {
                            using B = Corvane::Dueling::BulletController;
                            t.Field("BulletCollider", &B::BulletCollider).Field("Body", &B::Body);
                          });
