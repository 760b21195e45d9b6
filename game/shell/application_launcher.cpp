/*
 * Enabling the launcher runs the application's Start, which ignores repeats, and then asks the
 * world to destroy its object.
 */
#include "game/shell/application_launcher.h"

#include "engine/content/type_registry.h"
#include "engine/core/world.h"
#include "game/shell/application.h"

void ApplicationLauncher::OnEnable() {
  Corvane::Controlling::Application::Instance().Start();
  world().Destroy(&gameObject());
}

ENGINE_REGISTER_COMPONENT(ApplicationLauncher, "ApplicationLauncher", [](engine::TypeBuilder<ApplicationLauncher>&) {});
