#pragma once
// Demo component: one log line per lifecycle hook, "LifecycleLogger <object name> <hook>".
#include "engine/core/component.h"

namespace demo {

class LifecycleLogger : public engine::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Write(const char* hook) const;
};

}  // namespace demo
