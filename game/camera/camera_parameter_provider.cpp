/*
 * Completes a camera anchor in Awake: missing parameters are created, and an anchor without a
 * Target looks from its own transform.
 */
#include "game/camera/camera_parameter_provider.h"

#include "engine/content/type_registry.h"

namespace Corvane::Controlling::Core {

void CameraParameterProvider::Awake() {
  if (!Parameters) Parameters = std::make_shared<CameraParameters>();
  if (!Parameters->Target) Parameters->Target = &transform();
}

}  // namespace Corvane::Controlling::Core

ENGINE_REGISTER_COMPONENT(Corvane::Controlling::Core::CameraParameterProvider, "CameraParameterProvider",
                          [](engine::TypeBuilder<Corvane::Controlling::Core::CameraParameterProvider>& t) {
                            using Provider = Corvane::Controlling::Core::CameraParameterProvider;
                            using Params = Corvane::Controlling::Core::CameraParameters;
                            // Writes into the existing object instead of replacing the pointer, so
                            // whoever already shares it sees the new values.
                            t.Setter("Parameters", [](Provider& p, Params v) { *p.Parameters = std::move(v); });
                          });
