/*
 * Builds a bullet object from the definition's templates and links it to its parking object, its
 * trail and this definition. The trail is instantiated as a second object and reaches the bullet
 * only through BulletTrail. Create does not move the bullet: it records the parent, and
 * BulletController::Reset later takes the position from it.
 */
#include "game/actors/bullet_definition.h"

#include "engine/content/template.h"
#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"
#include "game/actors/bullet_controller.h"

namespace Corvane::Dueling {

BulletController* BulletDefinition::Create(engine::GameObject* parent) const {
  // A null parent is allowed: the current world is used, and the bullet then has no parking place.
  engine::World* world = parent ? &parent->world() : engine::World::Current();
  if (!world) return nullptr;
  engine::GameObject* object =
      Template ? Template.Instantiate(*world) : world->CreateGameObject(Name.empty() ? "Bullet" : Name);
  if (!object) return nullptr;
  auto* bullet = object->GetComponent<BulletController>();
  if (!bullet) bullet = object->AddComponent<BulletController>();
  engine::LineRenderer* trail = nullptr;
  if (TrailTemplate) {
    if (engine::GameObject* trailObject = TrailTemplate.Instantiate(*world)) {
      trail = trailObject->GetComponentInChildren<engine::LineRenderer>(true);
      // The line stays hidden until SendFromTo enables it. A template without a LineRenderer is
      // logged, and the bullet is still returned, with no trail.
      if (trail) trail->SetEnabled(false);
      else engine::Log::Error("Trail template " + TrailTemplate.id() + " of " + id() + " has no LineRenderer");
    }
  }
  bullet->OriginalParent = parent;
  bullet->BulletTrail = trail;
  // shared_from_this needs this definition to be owned by a shared_ptr already; otherwise it
  // throws.
  bullet->Initialize(shared_from_this());
  return bullet;
}

}  // namespace Corvane::Dueling

ENGINE_REGISTER_DEFINITION(Corvane::Dueling::BulletDefinition, "BulletDefinition",
                           [](engine::TypeBuilder<Corvane::Dueling::BulletDefinition>& t) {
                             using D = Corvane::Dueling::BulletDefinition;
                             t.Field("Name", &D::Name)
                                 .Field("Template", &D::Template)
                                 .Field("TrailTemplate", &D::TrailTemplate)
                                 .Field("BaseDamage", &D::BaseDamage)
                                 .Field("Speed", &D::Speed)
                                 .Field("ContactForce", &D::ContactForce);
                           });
