/*
 * Registers two components whose methods do nothing but throw engine::NotImplementedException.
 * SdkTest's methods are also registered as operations, while Console has only its two hooks,
 * Update and OnGUI. No state is kept or shared, so the methods can be called in any order with the
 * same result.
 */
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
// The empty builder functions add no fields to either type here.
ENGINE_REGISTER_COMPONENT(SdkTest, "SdkTest", [](engine::TypeBuilder<SdkTest>&) {});
ENGINE_REGISTER_COMPONENT(Corvane::Controlling::Core::Debugging::Console, "Console",
                          [](engine::TypeBuilder<Corvane::Controlling::Core::Debugging::Console>&) {});
// An operation is registered by class and method name, one line for each SdkTest method. Renaming
// a method means changing its line here too.
ENGINE_REGISTER_OPERATION(SdkTest, CheckSocialInit);
ENGINE_REGISTER_OPERATION(SdkTest, SendAnalyticsTestEvent);
ENGINE_REGISTER_OPERATION(SdkTest, CheckAttributionInit);
ENGINE_REGISTER_OPERATION(SdkTest, CheckRewarded);
ENGINE_REGISTER_OPERATION(SdkTest, CheckInterstitial);
ENGINE_REGISTER_OPERATION(SdkTest, SkipLevel);
ENGINE_REGISTER_OPERATION(SdkTest, CurrentLevelId);
