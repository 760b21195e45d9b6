#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_frame_system.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_system.h"
#include "engine/render/render_system.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_dump.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

std::vector<std::type_index> Order(const World& world) {
  std::vector<std::type_index> order;
  for (const auto& s : world.systems()) order.emplace_back(typeid(*s));
  return order;
}

// The engine's systems run in one order whoever added them first: input before the UI that reads it, then
// physics, animation, tweens, sound, rendering and the tools that see what the frame did.
TEST(SystemOrder, TheEnginesSystemsRunInTheirDeclaredOrderWhateverOrderTheyWereAdded) {
  const std::vector<std::type_index> expected = {
      typeid(InputSystem),   typeid(UiSystem),         typeid(PhysicsSystem),  typeid(AnimationSystem),
      typeid(TweenSystem),   typeid(AudioFrameSystem), typeid(RenderSystem),   typeid(UiDumpKeySystem),
  };
  World reversed;
  reversed.AddSystem<UiDumpKeySystem>("ui.txt");
  RenderSystem::Of(reversed);
  AudioFrameSystem::In(reversed);
  TweenSystem::Of(reversed);
  AnimationSystem::Of(reversed);
  PhysicsSystem::Of(reversed);
  UiSystem::Of(reversed);
  reversed.AddSystem<InputSystem>();
  EXPECT_EQ(Order(reversed), expected);

  World mixed;
  UiSystem::Of(mixed);
  TweenSystem::Of(mixed);
  mixed.AddSystem<UiDumpKeySystem>("ui.txt");
  mixed.AddSystem<InputSystem>();
  RenderSystem::Of(mixed);
  PhysicsSystem::Of(mixed);
  AudioFrameSystem::In(mixed);
  AnimationSystem::Of(mixed);
  EXPECT_EQ(Order(mixed), expected);
}

std::vector<std::string> g_calls;

template <int N, SystemPlace P>
class Probe : public WorldSystem {
 public:
  SystemPlace Place() const override { return P; }
  void OnInput(World& world) override {
    g_calls.push_back("input " + std::to_string(N));
    if (N == 2 && !world.GetSystem<Probe<3, SystemPlace::Input>>()) world.AddSystem<Probe<3, SystemPlace::Input>>();
  }
  void OnRender(World&) override { g_calls.push_back("render " + std::to_string(N)); }
};

// Systems of one place keep the order they were added in; one added during a phase joins after that phase,
// in its place, and is found at once.
TEST(SystemOrder, EqualPlacesKeepTheirOrderAndASystemAddedInAPhaseJoinsAfterIt) {
  g_calls.clear();
  World world;
  world.AddSystem<Probe<1, SystemPlace::Game>>();
  world.AddSystem<Probe<2, SystemPlace::Input>>();
  world.Step(0.016f);
  EXPECT_NE((world.GetSystem<Probe<3, SystemPlace::Input>>()), nullptr);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"input 2", "input 1", "render 2", "render 3", "render 1"}));
}

}  // namespace
