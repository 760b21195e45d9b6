#pragma once
// The hit zones of the current duel, in the order the aiming bar offers them: the object payload of
// "UpdateShotTargetsEvent". Kept by shared pointer by whoever wants it beyond the dispatch.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace Corvane::Dueling {

class ShotTarget;

class ShotTargetList : public engine::Object {
 public:
  std::vector<engine::Ref<ShotTarget>> Targets;
};

}  // namespace Corvane::Dueling
