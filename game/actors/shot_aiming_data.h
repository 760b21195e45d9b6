#pragma once
// One planned shot. The aiming bar creates it, the weapon keeps it among its aimed shots and the hit logic reads
// it, all sharing the same record; it travels on the event bus's object channel, hence an engine::Object held
// by shared_ptr (SharedFrom recovers the owning pointer from a payload).
#include <memory>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace Corvane::Dueling {

class ShotTarget;

class ShotAimingData : public engine::Object, public std::enable_shared_from_this<ShotAimingData> {
 public:
  engine::Ref<ShotTarget> Target;          // none: a planned miss
  float DistanceToPerfect = 0.0f;          // 0 = perfect aim .. 1 = edge of the zone's hit window
  engine::Color Color = engine::Color::White();
  bool ByEnemy = true;                     // the announce flag of the hit; only an explosion's blast clears it

  static std::shared_ptr<ShotAimingData> Make(ShotTarget* target, float distanceToPerfect,
                                              engine::Color color = engine::Color::White(), bool byEnemy = true);
  // The shared record behind an event payload; null when the payload is not a ShotAimingData.
  static std::shared_ptr<ShotAimingData> SharedFrom(engine::Object* payload);
};

using ShotAimingDataPtr = std::shared_ptr<ShotAimingData>;

}  // namespace Corvane::Dueling
