/*
 * Checks the mapping between world points and screen points in both directions, the rays built
 * from it, and the choice of the main camera. A screen point holds pixels in x and y, with y
 * growing upwards, and in z the distance along the camera's forward axis. The projection tests
 * share one camera on a 720 by 1280 screen, so the centre is (360, 640). The main camera tests
 * start without a camera and change tags, enabled flags and active objects step by step, so each
 * expectation depends on the steps before it.
 */
#include "engine/render/camera.h"

#include "render_fixture.h"

using namespace engine;
using render_test::ExpectVec;

namespace {

// The camera stands off the origin and is turned 30 degrees about Y, so a conversion that ignored
// its position or rotation would fail.
class CameraTest : public render_test::RenderTest {
 protected:
  Camera* cam = nullptr;
  void SetUp() override {
    cam = Make<Camera>("Cam", {1, 2, -10});
    cam->transform().SetRotation(Quaternion::Euler(0, 30, 0));
    cam->fieldOfView = 60;
  }
};

TEST_F(CameraTest, PointOnTheViewAxisLandsInTheScreenCentreAtItsDistance) {
  Vector3 p = cam->transform().position() + cam->transform().forward() * 7.0f;
  ExpectVec(cam->WorldToScreenPoint(p), {360, 640, 7});
}

TEST_F(CameraTest, VerticalFieldOfViewReachesTheTopEdge) {
  float d = 5;
  // The field of view is the full vertical angle, so the top edge lies 30 degrees above the axis:
  // at depth 5 that is 5 * tan(30°), about 2.89 units up. At 90 degrees the half angle is 45 and
  // the height equals the depth.
  Vector3 p = cam->transform().TransformPoint({0, d * std::tan(30.0f * Mathf::Deg2Rad), d});
  ExpectVec(cam->WorldToScreenPoint(p), {360, 1280, 5}, 0.05f);
  cam->fieldOfView = 90;
  Vector3 q = cam->transform().TransformPoint({0, d, d});
  ExpectVec(cam->WorldToScreenPoint(q), {360, 1280, 5}, 0.05f);
}

TEST_F(CameraTest, ScreenToWorldIsTheInverseOfWorldToScreen) {
  // The last point lies outside the screen, so neither conversion may clamp to the screen's edges.
  const Vector3 screens[] = {{0, 0, 1}, {720, 1280, 3}, {100, 900, 12.5f}, {360, 640, 0.5f}, {-50, 1500, 40}};
  for (const Vector3& s : screens) {
    Vector3 w = cam->ScreenToWorldPoint(s);
    ExpectVec(cam->WorldToScreenPoint(w), s, 2e-2f);
  }
}

TEST_F(CameraTest, DepthZeroIsTheCameraPosition) {
  // The sideways offset of a pixel shrinks with depth, so at depth 0 every pixel falls on the
  // camera itself.
  ExpectVec(cam->ScreenToWorldPoint({123, 456, 0}), cam->transform().position());
}

TEST_F(CameraTest, RayStartsOnTheNearPlaneAndPassesThroughTheScreenPoint) {
  cam->nearClipPlane = 0.5f;
  Vector3 s(200, 1000, 0);
  Ray r = cam->ScreenPointToRay(s);
  EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
  EXPECT_NEAR(cam->WorldToScreenPoint(r.origin).z, 0.5f, 1e-4f);
  // A second point on the same pixel, 20 units deep, must lie in the ray's direction from its
  // origin.
  Vector3 far = cam->ScreenToWorldPoint({s.x, s.y, 20});
  Vector3 toFar = Vec3::Normalized(far - r.origin);
  ExpectVec(toFar, r.direction, 1e-4f);
  Vector3 onRay = cam->WorldToScreenPoint(r.GetPoint(8));
  EXPECT_NEAR(onRay.x, s.x, 0.05f);
  EXPECT_NEAR(onRay.y, s.y, 0.05f);
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessAViewportSizeIsSet) {
  EXPECT_FLOAT_EQ(cam->aspect(), 720.0f / 1280.0f);
  Screen::SetResolution(1920, 1080);
  EXPECT_EQ(cam->pixelWidth(), 1920);
  EXPECT_FLOAT_EQ(cam->aspect(), 1920.0f / 1080.0f);
  cam->SetViewportSize(100, 400);
  EXPECT_EQ(cam->pixelHeight(), 400);
  EXPECT_FLOAT_EQ(cam->aspect(), 0.25f);
  ExpectVec(cam->WorldToScreenPoint(cam->transform().TransformPoint({0, 0, 3})), {50, 200, 3});
  // Sizes below 1 are raised to 1 in each dimension, which also keeps the aspect from dividing by
  // zero.
  cam->SetViewportSize(0, -5);
  EXPECT_EQ(cam->pixelWidth(), 1);
  EXPECT_EQ(cam->pixelHeight(), 1);
  cam->ClearViewportSize();
  EXPECT_EQ(cam->pixelWidth(), 1920);
}

TEST_F(CameraTest, ScreenAxesFollowTheCamerasRightAndUp) {
  Vector3 ahead = cam->transform().position() + cam->transform().forward() * 5.0f;
  Vector3 right = cam->WorldToScreenPoint(ahead + cam->transform().right());
  Vector3 up = cam->WorldToScreenPoint(ahead + cam->transform().up());
  // One unit at depth 5 spans 640 / tan(30°) / 5, about 222 pixels, so x is near 582 here and y
  // near 862 for the up point.
  EXPECT_GT(right.x, 400);
  EXPECT_NEAR(right.y, 640, 1e-2f);
  EXPECT_GT(up.y, 700);
  EXPECT_NEAR(up.x, 360, 1e-2f);
  // A point behind the camera still converts, and its negative z is how a caller can tell.
  EXPECT_LT(cam->WorldToScreenPoint(cam->transform().position() - cam->transform().forward()).z, 0);
}

class MainCameraTest : public render_test::RenderTest {};

TEST_F(MainCameraTest, TaggedEnabledCameraFirstThenTheFirstCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = Make<Camera>("A");
  Camera* b = Make<Camera>("B");
  EXPECT_EQ(Camera::main(), a);
  b->gameObject().SetTag("MainCamera");
  // The tag outranks creation order, but only while the camera is enabled and its object active;
  // otherwise the first usable camera is taken.
  EXPECT_EQ(Camera::main(), b);
  b->SetEnabled(false);
  EXPECT_EQ(Camera::main(), a);
  b->SetEnabled(true);
  b->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), a);
  a->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  b->gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), b);
  world.DestroyImmediate(&b->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(MainCameraTest, BelongsToTheCurrentWorld) {
  Camera* mine = Make<Camera>("Mine");
  {
    World other;
    other.MakeCurrent();
    EXPECT_EQ(Camera::main(), nullptr);
    other.CreateGameObject("Theirs")->AddComponent<Camera>();
    EXPECT_NE(Camera::main(), mine);
    EXPECT_NE(Camera::main(), nullptr);
  }
  // The other world is destroyed at the closing brace, so this one is made current again before
  // the lookup.
  world.MakeCurrent();
  EXPECT_EQ(Camera::main(), mine);
}

}  // namespace
