#pragma once
// Developer aids without behaviour in this build: a panel of test buttons for the service integrations (each
// reports that it is not implemented), a placeholder console component, and a logging facade that does nothing.
#include <string>

#include "engine/core/component.h"

namespace Corvane::Controlling::Core::Debugging {

class SdkTest final : public engine::Component {
 public:
  void CheckSocialInit();
  void SendAnalyticsTestEvent();
  void CheckAttributionInit();
  void CheckRewarded();
  void CheckInterstitial();
  void SkipLevel();
  void CurrentLevelId();
};

// Its hooks raise a not-implemented error every frame, so no shipped scene carries it.
class Console final : public engine::Component {
 public:
  void Update() override;
  void OnGUI() override;
};

class ConditionalDebug {
 public:
  static void Log(const std::string&) {}
};

}  // namespace Corvane::Controlling::Core::Debugging
