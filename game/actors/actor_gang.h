#pragma once
// What an actor needs of the gang it belongs to. The duel's Gang component derives from it; actors keep a Ref to
// it so they never depend on the duel's own classes.
#include "engine/core/component.h"

namespace Corvane::Dueling {

class ActorGang : public engine::Component {
 public:
  // The gang definition's HealthMultiplier: scales the full health of the gang's members.
  virtual float GetHealthMultiplier() const = 0;
};

}  // namespace Corvane::Dueling
