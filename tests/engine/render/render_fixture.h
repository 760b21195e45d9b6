/*
 * Base for render tests: the constructor resets global state and makes the test's own world
 * current before a derived SetUp fills it through Make.
 */
#pragma once
// A fresh world with a fixed-size screen and the process-wide render settings at their defaults.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"

namespace render_test {

inline void ExpectVec(const engine::Vector3& a, const engine::Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class RenderTest : public ::testing::Test {
 protected:
  RenderTest() {
    engine::Time::Reset();
    engine::Screen::SetResolution(720, 1280);
    engine::RenderSettings::Reset();
    engine::QualitySettings::Reset();
    world.MakeCurrent();
  }
  ~RenderTest() override {
    engine::Screen::Reset();
    engine::Time::Reset();
  }

  // Places the object before adding the component, so a component that reads its position while
  // being added sees the final one.
  template <class T>
  T* Make(const char* name, const engine::Vector3& position = engine::Vector3(0)) {
    engine::GameObject* go = world.CreateGameObject(name);
    go->transform().SetPosition(position);
    return go->AddComponent<T>();
  }

  // Destroyed after the destructor's body, so pointers from Make must not outlive the test.
  engine::World world;
};

}  // namespace render_test
