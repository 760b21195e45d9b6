#pragma once
// Demo component: turns a transform (its own unless `target` names another) at a constant rate.
#include "engine/content/content_friend.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace demo {

class Spinner : public engine::Component {
 public:
  void Update() override;
  engine::Transform* target() const;

 private:
  ENGINE_CONTENT_FRIEND(Spinner);
  engine::Vector3 m_degreesPerSecond{0, 90, 0};
  engine::Ref<engine::Transform> m_target;
};

}  // namespace demo
