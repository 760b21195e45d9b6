/*
 * Checks and registers the data that describes a kind of hit zone. The registration at the end
 * ties each content field name to a member of the definition, and Validate reports values that
 * leave their range or contradict each other. Problems are appended to the caller's list as text,
 * and the values themselves stay untouched.
 */
#include "game/actors/shot_target_definition.h"

#include "engine/content/type_registry.h"
#include "engine/ui/ui_content.h"

namespace Corvane::Dueling {

void ShotTargetDefinition::Validate(std::vector<std::string>& problems) const {
  // Both ends are allowed: 0 and 1 pass, while 1.2 or -0.1 adds a problem.
  if (AnnouncementProbability < 0.0f || AnnouncementProbability > 1.0f)
    problems.push_back("AnnouncementProbability must be within 0..1");
  // Equal values pass and leave a range of a single value; a minimum of 1.5 with a maximum of 1.0
  // is reported.
  if (MinDamageMultiplier > MaxDamageMultiplier)
    problems.push_back("MinDamageMultiplier must not exceed MaxDamageMultiplier");
}

}  // namespace Corvane::Dueling

ENGINE_REGISTER_DEFINITION(Corvane::Dueling::ShotTargetDefinition, "ShotTargetDefinition",
                           [](engine::TypeBuilder<Corvane::Dueling::ShotTargetDefinition>& t) {
                             using D = Corvane::Dueling::ShotTargetDefinition;
                             t.Field("Name", &D::Name)
                                 .Field("MaxDamageMultiplier", &D::MaxDamageMultiplier)
                                 .Field("MinDamageMultiplier", &D::MinDamageMultiplier)
                                 .Field("Reputation", &D::Reputation)
                                 .Field("ShotBarProximity", &D::ShotBarProximity)
                                 .Field("DoesDisarm", &D::DoesDisarm)
                                 .Field("ShotEffectTemplate", &D::ShotEffectTemplate)
                                 .Field("ShotEffectLocalRotation", &D::ShotEffectLocalRotation)
                                 .Field("ShotEffectLocalPosition", &D::ShotEffectLocalPosition)
                                 .Field("Icon", &D::Icon)
                                 .Field("Announcements", &D::Announcements)
                                 .Field("AnnouncementProbability", &D::AnnouncementProbability)
                                 .Field("MaxAngularSpeed", &D::MaxAngularSpeed);
                           });
