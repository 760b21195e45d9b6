#pragma once
// The powder keg: marking it fully plans the death of the whole current gang and starts the shootout; hitting it
// hides it and its blast hits every member (not their disarming zones) and every other item.
//
// Two kegs in one gang would mark and blast each other without end; each keg cascades its marking and its
// blast at most once per duel (until its reset).
#include "game/actors/props/item_controller.h"

namespace Corvane::Dueling {

class ExplosiveItemController : public ItemController {
 public:
  void Reset() override;
  // Counts the marked shot on the zone (the damage is not added); once the zone's hits are all planned, the
  // keg and the whole current gang are marked destroyed and the shootout starts.
  void MarkDamage(float damage, const ShotAimingDataPtr& aimingData) override;
  bool GetHitAtTarget(const ShotAimingDataPtr& aimedTarget, const engine::Vector3& direction,
                      BulletController* bullet, float damageMultiplier) override;

  bool HasCascadedMarking() const { return m_cascadedMarking; }
  bool HasBlasted() const { return m_blasted; }

 private:
  void RaiseAnnouncementMaybe(const ShotTarget& zone);
  void Blast(const ShotTarget& keg, BulletController* bullet, float damageMultiplier);

  bool m_cascadedMarking = false;
  bool m_blasted = false;
};

}  // namespace Corvane::Dueling
