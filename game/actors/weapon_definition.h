#pragma once
// Data asset of one gun, and the factory of its instances. The player's current gun is stored by its Id, and two
// guns with the same Id count as the same gun, so Id (not the asset's own content id) is what progress, rewards
// and a character's SetWeapon compare.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/definition.h"
#include "engine/content/template_ref.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/ui/sprite.h"

namespace engine {
class Transform;
}

namespace Corvane::Dueling {

class BulletDefinition;
class WeaponController;

class WeaponDefinition : public engine::Definition, public std::enable_shared_from_this<WeaponDefinition> {
 public:
  std::string Id;    // stored as the player's current weapon; compared by the reward logic
  std::string Name;  // shown on the reward screens
  int Level = 1;
  engine::TemplateRef Template;              // the gun; a WeaponController is added when it has none
  engine::TemplateRef FiringEffectTemplate;  // muzzle effect of every shot; may be none
  engine::Sprite RewardImage;                // the gun on the reward screens
  engine::Color RewardImageColor = engine::Color::White();  // its metal: the picture's parts are shades of it
  engine::TemplateRef AudioSourceTemplate;   // the gun's sound source; may be none
  int MagazineCapacity = 0;                  // bullets per magazine, the most shots aimed in one duel
  engine::AssetRef<::Corvane::Dueling::BulletDefinition> BulletDefinition;

  // Instantiates Template under `parent` (or at the scene root), places it at the local pose (Euler degrees),
  // and initialises its controller. Null, with an error line, when the definition has no template.
  WeaponController* Create(const engine::Vector3& localPosition, const engine::Vector3& localRotation,
                           engine::Transform* parent) const;

  void Validate(std::vector<std::string>& problems) const override;
};

}  // namespace Corvane::Dueling
