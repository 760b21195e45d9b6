/*
 * Tests the path from components to the render device, then the frustum and shadow fitting that
 * work on camera matrices. The system tests step the world and read what a recording device was
 * handed, or check that nothing was drawn without one. The geometric tests skip the device and
 * call the fitting code directly, using a frustum built from the result as the judge of what lies
 * inside.
 */
#include "engine/render/render_system.h"

#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/shadow_volume.h"
#include "render_fixture.h"

using namespace engine;

namespace {

// Keeps numbers rather than the queue itself, so the tests can compare views after the step has
// finished.
class RecordingDevice : public RenderDevice {
 public:
  int frames = 0;
  std::vector<float> viewFov;  // projection[1][1] per view, to tell cameras apart
  std::vector<size_t> opaqueCounts;
  void BeginFrame() override { ++frames; }
  void DrawView(const RenderQueue& q) override {
    viewFov.push_back(q.view.projection[1][1]);
    opaqueCounts.push_back(q.opaque.size());
  }
};

class RenderSystemTest : public render_test::RenderTest {};

TEST_F(RenderSystemTest, HeadlessFramesDrawNothingButEffectsStillRun) {
  auto* fx = Make<ParticleEffect>("Fx");
  Make<Camera>("Cam", {0, 0, -5});
  world.Step(1.0f / 60);
  EXPECT_EQ(fx->particleCount(), fx->burstCount);
  EXPECT_EQ(RenderSystem::Of(world).viewsDrawn(), 0);
}

TEST_F(RenderSystemTest, WithADeviceEveryEnabledCameraIsDrawnByDepth) {
  // The test keeps its own reference so that it can read the records after the step.
  auto device = std::make_shared<RecordingDevice>();
  RenderSystem::Of(world).SetDevice(device);
  Make<MeshRenderer>("Box", {0, 0, 5});
  // Created before the main camera but with a higher depth, so creation order alone would draw the
  // views the wrong way round.
  auto* overlay = Make<Camera>("Overlay", {0, 0, -5});
  overlay->depth = 1;
  overlay->fieldOfView = 30;
  auto* main = Make<Camera>("Main", {0, 0, -5});
  main->depth = -1;
  main->fieldOfView = 90;
  auto* off = Make<Camera>("Off");
  off->SetEnabled(false);
  world.Step(1.0f / 60);
  EXPECT_EQ(device->frames, 1);
  ASSERT_EQ(device->viewFov.size(), 2u);
  // The entry is 1 / tan(fov / 2): 1 for 90 degrees and about 3.73 for 30.
  EXPECT_NEAR(device->viewFov[0], 1.0f, 1e-5f);                                 // 90 degrees first
  EXPECT_NEAR(device->viewFov[1], 1.0f / std::tan(15 * Mathf::Deg2Rad), 1e-4f);  // then 30
  EXPECT_EQ(device->opaqueCounts[0], 1u);
  EXPECT_EQ(RenderSystem::Of(world).viewsDrawn(), 2);
}

TEST_F(RenderSystemTest, ComponentsFindOrAddTheSystem) {
  EXPECT_EQ(world.GetSystem<RenderSystem>(), nullptr);
  Make<MeshRenderer>("Box");
  RenderSystem* s = world.GetSystem<RenderSystem>();
  ASSERT_NE(s, nullptr);
  Make<Camera>("Cam");
  EXPECT_EQ(world.GetSystem<RenderSystem>(), s);
  // Shows that the camera registered itself with the system that the mesh renderer had already
  // added.
  EXPECT_EQ(s->cameras().size(), 1u);
}

TEST(Frustum, KeepsWhatTheCameraCanSee) {
  World world;
  world.MakeCurrent();
  GameObject* go = world.CreateGameObject("Cam");
  auto* cam = go->AddComponent<Camera>();
  cam->SetViewportSize(100, 100);
  // With a square viewport, 90 degrees makes the visible half width equal to the depth: 10 units
  // at z = 10.
  cam->fieldOfView = 90;
  cam->farClipPlane = 50;
  Frustum f = Frustum::FromMatrix(cam->projectionMatrix() * cam->worldToCameraMatrix());
  // The box at x = 12 meets the side plane x = z only at its corner (11, 11), and touching counts
  // as outside. The box at z = 60 with depth extent 25 starts at 35, so it crosses the far plane
  // at 50.
  const std::pair<Bounds, bool> cases[] = {
      {Bounds({0, 0, 10}, {1, 1, 1}), true},    {Bounds({0, 0, -10}, {1, 1, 1}), false},
      {Bounds({9, 0, 10}, {1, 1, 1}), true},    {Bounds({12, 0, 10}, {1, 1, 1}), false},
      {Bounds({0, 0, 60}, {1, 1, 1}), false},   {Bounds({0, 0, 60}, {1, 1, 25}), true},
      {Bounds({0, 0, 0.1f}, {0.01f, 0.01f, 0.01f}), false},
  };
  for (const auto& [box, inside] : cases)
    EXPECT_EQ(f.Intersects(box), inside) << box.center.x << "," << box.center.z;
  EXPECT_TRUE(f.Contains({0, 0, 1}));
  EXPECT_FALSE(f.Contains({0, 2, 1}));
}

TEST_F(RenderSystemTest, ShadowVolumeHoldsTheViewUpToTheShadowDistance) {
  auto* cam = Make<Camera>("Cam", {3, 4, -12});
  cam->transform().LookAt(Vector3(0, 0, 0));
  cam->nearClipPlane = 0.3f;
  ViewSetup view = cam->MakeViewSetup();
  // Straight down is included because it is parallel to the world's up axis, where a light basis
  // built from that axis would collapse. None of the slanted directions has unit length.
  for (const Vector3& lightDir : {Vector3(0.6f, -0.7f, 0.3f), Vector3(0, -1, 0), Vector3(-1, -0.1f, 0)}) {
    ShadowVolumeInput in;
    in.lightForward = lightDir;
    in.shadowDistance = 30;
    in.mapSize = 1024;
    ShadowVolume volume = FitShadowVolume(view, in);
    EXPECT_GT(volume.texelSize, 0.0f);
    Frustum box = Frustum::FromMatrix(volume.viewProjection);
    for (float d : {0.3f, 10.0f, 29.9f})
      for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
          // Maps -1 and 1 to the screen edges; z is the distance from the camera, so the points
          // are the corners of three slices of the view.
          Vector3 screen((sx * 0.5f + 0.5f) * cam->pixelWidth(), (sy * 0.5f + 0.5f) * cam->pixelHeight(), d);
          EXPECT_TRUE(box.Contains(cam->ScreenToWorldPoint(screen))) << d;
        }
    // A caster well towards the light, outside the view, still lands in the map.
    Vector3 caster = cam->ScreenToWorldPoint({360, 640, 10}) - Vec3::Normalized(lightDir) * 60.0f;
    // The caster sits 60 units back along the light, twice the shadow distance.
    EXPECT_TRUE(box.Contains(caster));
  }
}

TEST_F(RenderSystemTest, ShadowEdgesHoldStillWhileTheCameraSlides) {
  auto* cam = Make<Camera>("Cam", {0, 3, -8});
  ShadowVolumeInput in;
  in.lightForward = {0.5f, -0.7f, 0.2f};
  in.mapSize = 512;
  ShadowVolume a = FitShadowVolume(cam->MakeViewSetup(), in);
  cam->transform().SetPosition({0.001f, 3, -8});
  ShadowVolume b = FitShadowVolume(cam->MakeViewSetup(), in);
  // Same texel grid: a fixed world point maps to the same place within a texel, or a whole texel away.
  Vector4 pa = a.viewProjection * Vector4(1, 0, 1, 1), pb = b.viewProjection * Vector4(1, 0, 1, 1);
  // Clip space is 2 wide, so half of it times the map size gives texels: a shift of 2/512 is
  // exactly one. There is no divide by w, which suits a parallel light projection.
  float texelsX = (pa.x - pb.x) * 0.5f * in.mapSize;
  EXPECT_NEAR(texelsX, std::round(texelsX), 1e-2f);
}

}  // namespace
