#pragma once
// Data of one kind of hit zone: its damage range, reputation, aiming-bar window, disarm power, hit effect, icon
// and announcements.
#include <string>
#include <vector>

#include "engine/content/definition.h"
#include "engine/content/template_ref.h"
#include "engine/math/math.h"
#include "engine/ui/sprite.h"

namespace Corvane::Dueling {

class ShotTargetDefinition : public engine::Definition {
 public:
  std::string Name;
  float MaxDamageMultiplier = 1.0f;            // for a perfect aim
  float MinDamageMultiplier = 0.0f;            // at the edge of the hit window
  float Reputation = 10.0f;                    // earned per hit, scaled by aim quality
  float ShotBarProximity = 3.0f;               // hit window on the aiming bar, hundredths of the bar
  bool DoesDisarm = false;                     // a hit disarms a character instead of only hurting it
  engine::TemplateRef ShotEffectTemplate;      // particle effect played at the zone on every accepted hit
  engine::Vector3 ShotEffectLocalRotation{0};  // Euler degrees
  engine::Vector3 ShotEffectLocalPosition{0};
  engine::Sprite Icon;                         // the zone's marker on the aiming bar
  std::vector<std::string> Announcements;      // one may be shown when the zone is hit
  float AnnouncementProbability = 1.0f;        // 0..1
  float MaxAngularSpeed = 7.0f;                // rad/s, cap on the zone's body spin

  void Validate(std::vector<std::string>& problems) const override;
};

}  // namespace Corvane::Dueling
