/*
 * Tests how point lists become camera-facing triangle strips, first through the free functions and
 * then through LineRenderer. The ribbon tests append to a queue that has only a camera position
 * set, while the colour test lets the render system build the queue from a real camera. In both, a
 * segment adds six effect vertices in a fixed corner order, which the index arithmetic in the
 * checks depends on.
 */
#include "engine/render/ribbon.h"

#include "engine/core/errors.h"

#include "engine/render/line_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/camera.h"
#include "render_fixture.h"

using namespace engine;
using render_test::ExpectVec;

namespace {

RenderQueue ViewFrom(const Vector3& camera) {
  RenderQueue q;
  q.view.position = camera;
  return q;
}

TEST(Ribbon, FewerThanTwoPointsDrawNothing) {
  RenderQueue q = ViewFrom({0, 0, -5});
  AppendRibbon(q, {});
  AppendRibbon(q, {{{0, 0, 0}, 1, Color::White()}});
  EXPECT_TRUE(q.effects.empty());
}

TEST(Ribbon, StripHasTheWidthAndFacesTheCamera) {
  RenderQueue q = ViewFrom({0, 0, -5});
  AppendRibbon(q, {{{-1, 0, 0}, 0.2f, Color::Red()}, {{1, 0, 0}, 0.6f, Color::Blue()}});
  ASSERT_EQ(q.effects.size(), 6u);
  // Corners: left[0], right[0], right[1], left[0], right[1], left[1].
  Vector3 l0 = q.effects[0].position, r0 = q.effects[1].position, r1 = q.effects[2].position, l1 = q.effects[5].position;
  EXPECT_NEAR(glm::length(r0 - l0), 0.2f, 1e-5f);
  EXPECT_NEAR(glm::length(r1 - l1), 0.6f, 1e-5f);
  // Across the line and across the view direction: here the world's Y.
  EXPECT_NEAR(std::abs(Vec3::Normalized(r0 - l0).y), 1.0f, 1e-5f);
  EXPECT_EQ(q.effects[0].color, Color::Red());
  EXPECT_EQ(q.effects[2].color, Color::Blue());
}

// The line runs along the view direction, so the cross product of the two is zero and normalising
// it would give NaN. The ribbon must still come out at full width.
TEST(Ribbon, LineSeenEndOnDoesNotBreak) {
  RenderQueue q = ViewFrom({0, 0, -5});
  AppendRibbon(q, {{{0, 0, 0}, 0.5f, Color::White()}, {{0, 0, 3}, 0.5f, Color::White()}});
  ASSERT_EQ(q.effects.size(), 6u);
  for (const EffectVertex& v : q.effects) EXPECT_FALSE(std::isnan(v.position.x));
  EXPECT_NEAR(glm::length(q.effects[1].position - q.effects[0].position), 0.5f, 1e-5f);
}

TEST(PolylineFractions, ByLengthOrByIndex) {
  // Segments of length 1 and 3 put the middle point at 1/4.
  std::vector<float> f = PolylineFractions({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
  ASSERT_EQ(f.size(), 3u);
  EXPECT_FLOAT_EQ(f[0], 0);
  EXPECT_FLOAT_EQ(f[1], 0.25f);
  EXPECT_FLOAT_EQ(f[2], 1);
  // Coincident points have a total length of 0, which cannot be divided by, so the fractions fall
  // back to the index: 1 of 2.
  std::vector<float> same = PolylineFractions({{2, 2, 2}, {2, 2, 2}, {2, 2, 2}});
  EXPECT_FLOAT_EQ(same[1], 0.5f);
}

class LineRendererTest : public render_test::RenderTest {};

TEST_F(LineRendererTest, SetPositionsWritesOnlyAsManyPointsAsTheCount) {
  auto* line = Make<LineRenderer>("Trail");
  EXPECT_EQ(line->positionCount(), 2);
  std::vector<Vector3> ten;
  for (int k = 0; k < 10; ++k) ten.push_back({float(k), 0, 0});
  line->SetPositions(ten);
  // Setting ten points does not grow the line; the other eight are ignored.
  EXPECT_EQ(line->positionCount(), 2);
  ExpectVec(line->GetPosition(1), {1, 0, 0});
  line->SetPositionCount(4);
  // A shorter list overwrites only the front, so point 1 keeps its value, and point 3, added by
  // the larger count, stays at the origin.
  line->SetPositions({{5, 5, 5}});
  ExpectVec(line->GetPosition(0), {5, 5, 5});
  ExpectVec(line->GetPosition(1), {1, 0, 0});
  ExpectVec(line->GetPosition(3), {0, 0, 0});
  EXPECT_THROW(line->SetPositionCount(-1), ArgumentException);
}

TEST_F(LineRendererTest, IndexOutOfRangeIsAnErrorLineAndChangesNothing) {
  auto* line = Make<LineRenderer>("Line");
  // A new line has two points, so 2, -1 and 5 are all out of range and each call logs one line,
  // the read included.
  LogCapture log;
  line->SetPosition(2, {9, 9, 9});
  line->SetPosition(-1, {9, 9, 9});
  ExpectVec(line->GetPosition(5), {0, 0, 0});
  EXPECT_EQ(log.Lines().size(), 3u);
  EXPECT_TRUE(log.Contains("index 2 out of bounds"));
  ExpectVec(line->GetPosition(0), {0, 0, 0});
  ExpectVec(line->GetPosition(1), {0, 0, 1});
}

TEST_F(LineRendererTest, ColoursAndWidthsRunFromStartToEnd) {
  auto* cam = Make<Camera>("Cam", {0, 0, -10});
  auto* line = Make<LineRenderer>("Line");
  line->SetPositionCount(3);
  // Uneven spacing, so the middle point is at 1/4 by length but would be at 1/2 by index.
  line->SetPositions({{-2, 0, 0}, {-1, 0, 0}, {2, 0, 0}});
  line->startColor = Color(1, 1, 1, 0.5f);
  line->endColor = Color(1, 1, 1, 0);
  line->startWidth = 0.4f;
  line->endWidth = 0.0f;
  RenderQueue q;
  RenderSystem::Of(world).BuildQueue(*cam, q);
  ASSERT_EQ(q.effects.size(), 12u);
  EXPECT_FLOAT_EQ(q.effects[0].color.a, 0.5f);
  // 0.5 + (0 - 0.5) * 0.25 = 0.375.
  EXPECT_FLOAT_EQ(q.effects[2].color.a, 0.375f);  // a quarter of the way
  EXPECT_NEAR(glm::length(q.effects[1].position - q.effects[0].position), 0.4f, 1e-5f);
  // The second segment starts at vertex 6, so 8 and 11 are the right and left corners of the
  // line's end.
  EXPECT_NEAR(glm::length(q.effects[11].position - q.effects[8].position), 0.0f, 1e-5f);
  // Fully faded lines are skipped.
  line->startColor.a = 0;
  // The queue still holds the 12 vertices from before, so this also checks that BuildQueue clears
  // it.
  RenderSystem::Of(world).BuildQueue(*cam, q);
  EXPECT_TRUE(q.effects.empty());
}

TEST_F(LineRendererTest, LocalSpacePointsMoveWithTheObject) {
  auto* line = Make<LineRenderer>("Line", {0, 10, 0});
  line->useWorldSpace = false;
  // The default second point (0, 0, 1) is shifted by the object's height of 10.
  ExpectVec(line->WorldPositions()[1], {0, 10, 1});
  ExpectVec(line->bounds().center, {0, 10, 0.5f});
  line->useWorldSpace = true;
  ExpectVec(line->bounds().center, {0, 0, 0.5f});
  // The points share x = 0, so this extent comes entirely from the margin for the line's width.
  EXPECT_NEAR(line->bounds().extents.x, 0.05f, 1e-6f);
}

}  // namespace
