/*
 * Turns a gun's data into a gun in the world, and checks and registers that data. Create
 * instantiates the template, poses it and hands the definition to the gun's WeaponController,
 * which builds its bullets and effects from it. Validate applies its checks only to definitions
 * with a template, since Create makes no gun from the others.
 */
#include "game/actors/weapon_definition.h"

#include "engine/content/template.h"
#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/ui_content.h"
#include "game/actors/bullet_definition.h"
#include "game/actors/weapon_controller.h"

namespace Corvane::Dueling {

WeaponController* WeaponDefinition::Create(const engine::Vector3& localPosition, const engine::Vector3& localRotation,
                                           engine::Transform* parent) const {
  // Without a parent the gun goes into the current world; if the world or the template is missing,
  // the call returns null before anything is created.
  engine::World* world = parent ? &parent->world() : engine::World::Current();
  if (!world || !Template) {
    engine::Log::Error("Weapon definition " + id() + " has no template to create");
    return nullptr;
  }
  engine::GameObject* object = Template.Instantiate(*world, parent);
  if (!object) return nullptr;
  object->transform().SetLocalPosition(localPosition);
  object->transform().SetLocalEulerAngles(localRotation);
  auto* weapon = object->GetComponent<WeaponController>();
  // A controller added here has no body or muzzle set, so its shots start from the gun's own
  // transform.
  if (!weapon) weapon = object->AddComponent<WeaponController>();
  // shared_from_this needs the definition to be held by a shared_ptr already; on one that is not,
  // it throws std::bad_weak_ptr.
  weapon->Initialize(shared_from_this());
  return weapon;
}

void WeaponDefinition::Validate(std::vector<std::string>& problems) const {
  // A gun content gives (it has a template) must be able to fire: a magazine of 0 would leave its owner unable
  // to aim a single shot, so a duel against it could only be lost or never started.
  if (Template && MagazineCapacity < 1) problems.push_back("MagazineCapacity must be at least 1 for a gun with a Template");
  // Without it Initialize creates no bullets, and a hit would leave no trail.
  if (Template && !BulletDefinition) problems.push_back("BulletDefinition is required for a gun with a Template");
}

}  // namespace Corvane::Dueling

ENGINE_REGISTER_DEFINITION(Corvane::Dueling::WeaponDefinition, "WeaponDefinition",
                           [](engine::TypeBuilder<Corvane::Dueling::WeaponDefinition>& t) {
                             using W = Corvane::Dueling::WeaponDefinition;
                             t.Field("Id", &W::Id)
                                 .Required()
                                 .Field("Name", &W::Name)
                                 .Field("Level", &W::Level)
                                 .Field("Template", &W::Template)
                                 .Field("FiringEffectTemplate", &W::FiringEffectTemplate)
                                 .Field("RewardImage", &W::RewardImage)
                                 .Field("RewardImageColor", &W::RewardImageColor)
                                 .Field("AudioSourceTemplate", &W::AudioSourceTemplate)
                                 .Field("MagazineCapacity", &W::MagazineCapacity)
                                 .Field("BulletDefinition", &W::BulletDefinition);
                           });
