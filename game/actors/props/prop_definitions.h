#pragma once
// Data assets of the shootable props. Each Create instantiates the template, fetches the controller of its own
// kind and initialises it at once. Only the bird adds data: the effect shown where it lands.
#include "game/actors/actor_definition.h"

namespace Corvane::Dueling {

class ItemDefinition : public ActorDefinition {
 public:
  ActorController* Create(engine::Transform* target, engine::Transform* parent) const override;
};

class BottleDefinition : public ItemDefinition {
 public:
  ActorController* Create(engine::Transform* target, engine::Transform* parent) const override;
};

class TinDefinition : public ItemDefinition {
 public:
  ActorController* Create(engine::Transform* target, engine::Transform* parent) const override;
};

class TargetBoardDefinition : public ItemDefinition {
 public:
  ActorController* Create(engine::Transform* target, engine::Transform* parent) const override;
};

class CutoutGuyDefinition : public ItemDefinition {
 public:
  ActorController* Create(engine::Transform* target, engine::Transform* parent) const override;
};

class ExplosiveItemDefinition : public ItemDefinition {
 public:
  ActorController* Create(engine::Transform* target, engine::Transform* parent) const override;
};

class NullItemDefinition : public ActorDefinition {
 public:
  ActorController* Create(engine::Transform* target, engine::Transform* parent) const override;
};

class BirdDefinition : public ActorDefinition {
 public:
  engine::TemplateRef GroundHitEffectTemplate;  // effect played where the dead bird lands

  ActorController* Create(engine::Transform* target, engine::Transform* parent) const override;
};

}  // namespace Corvane::Dueling
