#include "game/actors/shot_aiming_data.h"

#include "game/actors/shot_target.h"

namespace Corvane::Dueling {

std::shared_ptr<ShotAimingData> ShotAimingData::Make(ShotTarget* target, float distanceToPerfect, engine::Color color,
                                                     bool byEnemy) {
  auto data = std::make_shared<ShotAimingData>();
  data->Target = target;
  data->DistanceToPerfect = distanceToPerfect;
  data->Color = color;
  data->ByEnemy = byEnemy;
  return data;
}

std::shared_ptr<ShotAimingData> ShotAimingData::SharedFrom(engine::Object* payload) {
  auto* data = dynamic_cast<ShotAimingData*>(payload);
  if (!data) return nullptr;
  // A record made on the stack has no owner to share; such a payload is refused rather than aborting.
  return data->weak_from_this().lock();
}

}  // namespace Corvane::Dueling
