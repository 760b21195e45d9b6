/*
 * Moves an object through a world in fixed steps and checks which points its trail keeps and what
 * strip it draws. Frame places the object and then steps 0.1 s, so a new point carries the
 * position set just before the step. Point counts and positions are read back directly, while the
 * drawing test goes through the render queue of a camera.
 */
#include "engine/render/trail_renderer.h"

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "render_fixture.h"

using namespace engine;
using render_test::ExpectVec;

namespace {

class TrailRendererTest : public render_test::RenderTest {
 protected:
  TrailRenderer* trail = nullptr;
  void SetUp() override {
    trail = Make<TrailRenderer>("Finger");
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
  }
  void Frame(const Vector3& position) {
    trail->transform().SetPosition(position);
    world.Step(0.1f);
  }
};

TEST_F(TrailRendererTest, DropsPointsAsTheObjectMovesFarEnough) {
  Frame({0, 0, 0});
  // This point is 0.05 from the last one, under the 0.1 minimum. The next is measured from the
  // last kept point, so 0.2 passes.
  Frame({0.05f, 0, 0});  // too close to the last point
  Frame({0.2f, 0, 0});
  Frame({0.4f, 0, 0});
  ASSERT_EQ(trail->positionCount(), 3);
  ExpectVec(trail->GetPosition(0), {0, 0, 0});
  ExpectVec(trail->GetPosition(2), {0.4f, 0, 0});
}

TEST_F(TrailRendererTest, PointsFadeOutAfterTheirTime) {
  Frame({0, 0, 0});
  Frame({1, 0, 0});
  Frame({2, 0, 0});
  EXPECT_EQ(trail->positionCount(), 3);
  // With emission off no new point can mask an expiry. The limit of 0.35 s lies between the ages
  // 0.3 and 0.4 s, clear of rounding.
  trail->emitting = false;
  trail->time = 0.35f;
  for (int i = 0; i < 3; ++i) world.Step(0.1f);
  // Dropped at 0.1, 0.2 and 0.3 s; now 0.6 s: the first two are older than 0.35 s.
  EXPECT_EQ(trail->positionCount(), 1);
  world.Step(0.1f);
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailRendererTest, NotEmittingDropsNothingAndClearEmpties) {
  trail->emitting = false;
  Frame({0, 0, 0});
  Frame({1, 0, 0});
  EXPECT_EQ(trail->positionCount(), 0);
  trail->emitting = true;
  Frame({2, 0, 0});
  Frame({3, 0, 0});
  EXPECT_EQ(trail->positionCount(), 2);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailRendererTest, ComingBackStartsAFreshTrail) {
  Frame({0, 0, 0});
  Frame({1, 0, 0});
  trail->gameObject().SetActive(false);
  trail->transform().SetPosition({50, 0, 0});
  trail->gameObject().SetActive(true);
  // Empty before any step: a kept point would join x = 1 to x = 50 with one long streak.
  EXPECT_EQ(trail->positionCount(), 0);
  Frame({50, 0, 0});
  EXPECT_EQ(trail->positionCount(), 1);
  ExpectVec(trail->GetPosition(0), {50, 0, 0});
}

TEST_F(TrailRendererTest, GradientRunsFromTheObjectToTheOldestPoint) {
  auto* cam = Make<Camera>("Cam", {0, 0, -10});
  trail->colorGradient = Gradient({{Color::Red(), 0}, {Color::Blue(), 1}}, {{1, 0}, {0, 1}});
  trail->startWidth = 0.3f;
  trail->endWidth = 0.1f;
  Frame({0, 0, 0});
  Frame({1, 0, 0});
  trail->transform().SetPosition({2, 0, 0});  // the live end, not dropped yet
  RenderQueue q;
  RenderSystem::Of(world).BuildQueue(*cam, q);
  // Two dropped points and the live end make two segments, at six vertices each.
  ASSERT_EQ(q.effects.size(), 12u);
  ExpectVec(q.effects[0].position + q.effects[1].position, Vector3(4, 0, 0));  // strip starts at the object
  EXPECT_NEAR(glm::length(q.effects[1].position - q.effects[0].position), 0.3f, 1e-5f);
  EXPECT_EQ(q.effects[0].color, Color::Red());
  EXPECT_NEAR(q.effects[11].color.b, 1.0f, 1e-5f);
  EXPECT_NEAR(q.effects[11].color.a, 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(q.effects[11].position - q.effects[8].position), 0.1f, 1e-5f);
}

}  // namespace
