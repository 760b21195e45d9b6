/*
 * Registers the probe definitions and components under the names that content files use for them,
 * with one lambda per type listing the fields a file may set.
 */
#include "probe_types.h"

#include "engine/content/type_registry.h"

ENGINE_REGISTER_DEFINITION(probe::Bullet, "ProbeBullet", [](engine::TypeBuilder<probe::Bullet>& t) {
  t.Field("speed", &probe::Bullet::speed);
});

ENGINE_REGISTER_DEFINITION(probe::Weapon, "ProbeWeapon", [](engine::TypeBuilder<probe::Weapon>& t) {
  // Required applies to the field declared just before it, so a file must give damage but may
  // leave out bullet and template.
  t.Field("damage", &probe::Weapon::damage)
      .Required()
      .Field("bullet", &probe::Weapon::bullet)
      .Field("template", &probe::Weapon::Template);
});

ENGINE_REGISTER_COMPONENT(probe::Hand, "ProbeHand", [](engine::TypeBuilder<probe::Hand>& t) {
  t.Field("grip", &probe::Hand::grip);
});

ENGINE_REGISTER_COMPONENT(probe::Body, "ProbeBody", [](engine::TypeBuilder<probe::Body>& t) {
  t.Field("mass", &probe::Body::mass)
      .Required()
      .Field("hand", &probe::Body::hand)
      .Field("handObject", &probe::Body::handObject)
      .Field("self", &probe::Body::self)
      .Field("hands", &probe::Body::hands)
      .Field("weapon", &probe::Body::weapon)
      .Field("spawn", &probe::Body::spawn);
});
