#pragma once
// Data asset of a bullet kind: the numbers of a shot (base damage, the push of a hit) and the look of its trail.
#include <memory>
#include <string>

#include "engine/content/definition.h"
#include "engine/content/template_ref.h"

namespace engine {
class GameObject;
}

namespace Corvane::Dueling {

class BulletController;

class BulletDefinition : public engine::Definition, public std::enable_shared_from_this<BulletDefinition> {
 public:
  std::string Name = "Bullet";
  engine::TemplateRef Template;       // a BulletController is added when it has none
  engine::TemplateRef TrailTemplate;  // carries a LineRenderer; without one the bullet draws nothing
  float BaseDamage = 100.0f;          // before the zone's multiplier and the target's armour
  float Speed = 3.0f;                 // nominal; the trail is drawn whole at once
  float ContactForce = 10.0f;         // m/s of the push a hit gives to the hit body or its pieces

  // A bullet parked at `parent` (the gun's muzzle point), with its trail when the kind has one.
  BulletController* Create(engine::GameObject* parent) const;
};

}  // namespace Corvane::Dueling
