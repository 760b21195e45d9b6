/*
 * Checks that ShootEvent plays the assigned particle effect along with the one on its child
 * object, and that it does nothing when no effect is assigned or the assigned one has been
 * destroyed.
 */
#include "game/motion/shoot_vfx_handler.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {

engine::ParticleEffect* AddEffect(engine::GameObject* go) {
  auto* effect = go->AddComponent<engine::ParticleEffect>();
  // Turned off so that a playing effect can be traced to ShootEvent. It is set inside an open
  // batch, before the components start.
  effect->playOnAwake = false;
  return effect;
}

TEST(ShootVfxHandlerTest, TheShotMomentPlaysTheMuzzleEffectWithItsChildren) {
  engine::World world;
  auto* gun = world.CreateGameObject("Gun");
  auto* muzzle = world.CreateGameObject("Muzzle", &gun->transform());
  auto* smoke = world.CreateGameObject("Smoke", &muzzle->transform());
  world.BeginBatch();
  auto* flash = AddEffect(muzzle);
  auto* puff = AddEffect(smoke);
  auto* handler = gun->AddComponent<ShootVfxHandler>();
  handler->MuzzleFlashAndSmoke = flash;
  world.EndBatch();
  ASSERT_FALSE(flash->isPlaying());
  handler->ShootEvent();
  EXPECT_TRUE(flash->isPlaying());
  EXPECT_TRUE(puff->isPlaying());
}

TEST(ShootVfxHandlerTest, WithoutALiveEffectTheShotMomentPlaysNothing) {
  engine::World world;
  world.BeginBatch();
  // An unrelated effect in the same world shows that the handler does not go looking for a
  // substitute.
  auto* bystander = AddEffect(world.CreateGameObject("Campfire"));
  auto* handler = world.CreateGameObject("Gun")->AddComponent<ShootVfxHandler>();
  world.EndBatch();
  handler->ShootEvent();
  auto* gone = world.CreateGameObject("Gone");
  handler->MuzzleFlashAndSmoke = AddEffect(gone);
  // The handler still refers to the destroyed effect, so this call must notice that it is gone.
  world.DestroyImmediate(gone);
  handler->ShootEvent();
  EXPECT_FALSE(bystander->isPlaying());
}

}  // namespace
