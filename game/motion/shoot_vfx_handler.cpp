/*
 * Starts the muzzle effect on request and registers ShootEvent as an operation, so that an
 * animation event can reach it by name.
 */
#include "game/motion/shoot_vfx_handler.h"

#include "engine/content/type_registry.h"
#include "engine/core/operations.h"

void ShootVfxHandler::ShootEvent() {
  if (MuzzleFlashAndSmoke) MuzzleFlashAndSmoke->Play(true);
}

ENGINE_REGISTER_OPERATION(ShootVfxHandler, ShootEvent);
ENGINE_REGISTER_COMPONENT(ShootVfxHandler, "ShootVfxHandler", [](engine::TypeBuilder<ShootVfxHandler>& t) {
  t.Field("MuzzleFlashAndSmoke", &ShootVfxHandler::MuzzleFlashAndSmoke);
});
