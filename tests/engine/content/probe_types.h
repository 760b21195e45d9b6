#pragma once
// Small component and definition types the content tests place in fixture files.
#include <string>
#include <vector>

#include "engine/content/definition.h"
#include "engine/content/template_ref.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace probe {

class Bullet : public engine::Definition {
 public:
  float speed = 0;
};

class Weapon : public engine::Definition {
 public:
  int damage = 0;
  engine::AssetRef<Bullet> bullet;
  engine::TemplateRef Template;
  void Validate(std::vector<std::string>& problems) const override {
    if (damage < 0) problems.push_back("damage must not be negative");
  }
};

class Hand : public engine::Component {
 public:
  int grip = 0;
};

class Body : public engine::Component {
 public:
  float mass = 0;
  engine::Ref<Hand> hand;
  engine::Ref<engine::GameObject> handObject;
  engine::Ref<Body> self;
  std::vector<engine::Ref<Hand>> hands;
  engine::AssetRef<Weapon> weapon;
  engine::TemplateRef spawn;

  // What Awake saw: the fields must already hold their content values.
  float awakeMass = -1;
  bool awakeHandSet = false;
  int awakeCount = 0;
  void Awake() override {
    awakeMass = mass;
    awakeHandSet = static_cast<bool>(hand);
    ++awakeCount;
  }
};

}  // namespace probe
