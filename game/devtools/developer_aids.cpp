#include "game/devtools/developer_aids.h"

#include "engine/content/type_registry.h"
#include "engine/core/errors.h"
#include "engine/core/operations.h"

namespace Corvane::Controlling::Core::Debugging {

void SdkTest::CheckSocialInit() { throw engine::NotImplementedException(); }
void SdkTest::SendAnalyticsTestEvent() { throw engine::NotImplementedException(); }
void SdkTest::CheckAttributionInit() { throw engine::NotImplementedException(); }
void SdkTest::CheckRewarded() { throw engine::NotImplementedException(); }
void SdkTest::CheckInterstitial() { throw engine::NotImplementedException(); }
void SdkTest::SkipLevel() { throw engine::NotImplementedException(); }
void SdkTest::CurrentLevelId() { throw engine::NotImplementedException(); }

void Console::Update() { throw engine::NotImplementedException(); }
void Console::OnGUI() { throw engine::NotImplementedException(); }

}  // namespace Corvane::Controlling::Core::Debugging

using Corvane::Controlling::Core::Debugging::SdkTest;
DUEL_REGISTER_COMPONENT(SdkTest, "SdkTest", [](engine::TypeBuilder<SdkTest>&) {});
DUEL_REGISTER_COMPONENT(Corvane::Controlling::Core::Debugging::Console, "Console",
                        [](engine::TypeBuilder<Corvane::Controlling::Core::Debugging::Console>&) {});
DUEL_REGISTER_OPERATION(SdkTest, CheckSocialInit);
DUEL_REGISTER_OPERATION(SdkTest, SendAnalyticsTestEvent);
DUEL_REGISTER_OPERATION(SdkTest, CheckAttributionInit);
DUEL_REGISTER_OPERATION(SdkTest, CheckRewarded);
DUEL_REGISTER_OPERATION(SdkTest, CheckInterstitial);
DUEL_REGISTER_OPERATION(SdkTest, SkipLevel);
DUEL_REGISTER_OPERATION(SdkTest, CurrentLevelId);
