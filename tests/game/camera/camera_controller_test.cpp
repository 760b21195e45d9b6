/*
 * Drives a camera rig with lists of framings and checks where it ends up, when it counts as close
 * or arrived, and what it hides on the way. A framing goes in through SetTargetParameters; world
 * steps then move a separate camera target, with the followed parent ending at its pose and the
 * camera's local z at the framing's distance. A framing equal to the current one is dropped, so
 * tests that need a restart must change a compared field. Destinations are live transforms, and
 * moving one moves the goal without a new call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_parameter_provider.h"
#include "game/camera/follow_camera.h"

using namespace engine;
using Corvane::Controlling::Core::CameraParameterProvider;
using Corvane::Controlling::Core::CameraParameters;
using Corvane::Dueling::CameraController;
using Corvane::Dueling::FollowCamera;

namespace {

// Builds a chain of three objects: a root, a parent that carries the follow camera, and below it
// the camera with its controller. The raw pointers do not own anything; the world does, so they
// are valid as long as the fixture's world is.
class CameraRigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    // Start-up is held back until EndBatch, so the controller already has its camera and follow
    // camera assigned when it starts.
    world.BeginBatch();
    GameObject* root = world.CreateGameObject("Rig");
    GameObject* parent = world.CreateGameObject("Camera Parent", &root->transform());
    follow = parent->AddComponent<FollowCamera>();
    GameObject* camObject = world.CreateGameObject("Main Camera", &parent->transform());
    camera = camObject->AddComponent<Camera>();
    rig = camObject->AddComponent<CameraController>();
    rig->Camera = camera;
    rig->FollowCamera = follow;
    world.EndBatch();
    ground = world.CreateGameObject("Ground")->AddComponent<MeshRenderer>();
    // The source is static and the lambda captures this fixture. It replaces the lookup of ground
    // renderers with the single one made here.
    CameraController::GroundRenderersSource = [this] { return std::vector<Renderer*>{ground}; };
  }
  // Without this the static source would keep a pointer to a destroyed fixture and hand it to
  // whatever test runs next.
  void TearDown() override { CameraController::GroundRenderersSource = nullptr; }

  // The pose lives on a new object in the world and the parameters only point to its transform. A
  // test can therefore move the destination later through Target.
  std::shared_ptr<CameraParameters> Destination(const Vector3& at, const Vector3& euler = {0, 0, 0}) {
    auto p = std::make_shared<CameraParameters>();
    Transform& t = world.CreateGameObject("Destination")->transform();
    t.SetPosition(at);
    t.SetRotation(Quaternion::Euler(euler));
    p->Target = &t;
    return p;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(1 / 60.f);
  }

  World world;
  FollowCamera* follow = nullptr;
  Camera* camera = nullptr;
  CameraController* rig = nullptr;
  MeshRenderer* ground = nullptr;
};

TEST_F(CameraRigTest, MovesTheCameraTargetAndTheFollowedCameraToTheDestination) {
  EXPECT_EQ(rig->target()->gameObject().name(), "Camera Target");
  auto d = Destination({0, 3, 10}, {10, 30, 0});
  d->FieldOfView = 35;
  d->Distance = -4;
  rig->SetTargetParameters({d});
  EXPECT_FALSE(rig->IsCloseToDestination());
  // At 60 frames a second this is a bit under seven seconds, enough for the default transition
  // speed to bring position, field of view and distance within their tolerances.
  Frames(400);
  EXPECT_TRUE(rig->IsAtDestination());
  EXPECT_NEAR(camera->fieldOfView, 35, 1e-2f);
  // The distance is applied as the camera's local z under the parent, so -4 puts it four units
  // behind the followed point.
  EXPECT_NEAR(camera->transform().localPosition().z, -4, 1e-3f);
  EXPECT_NEAR(Vec3::Distance(follow->transform().position(), d->Target->position()), 0, 1e-3f);
}

TEST_F(CameraRigTest, TheSameFramingDoesNotRestartTheTransition) {
  auto d = Destination({0, 0, 10});
  rig->SetTargetParameters({d});
  // Five frames bring the transition partway, so an unwanted restart would change both its length
  // and its position.
  Frames(5);
  float length = rig->transitionLength();
  float position = rig->transitionPosition();
  auto same = std::make_shared<CameraParameters>(*d);  // another object with equal values
  rig->SetTargetParameters({same});
  EXPECT_EQ(rig->transitionLength(), length);
  EXPECT_EQ(rig->transitionPosition(), position);
  // Compares the pointers: the rig still holds the first object, so the equal copy was not taken
  // over.
  EXPECT_EQ(rig->currentParameters().front(), d);
  auto wider = std::make_shared<CameraParameters>(*d);
  // The field of view is the only difference, and one compared field is enough for a new
  // transition.
  wider->FieldOfView = 70;
  rig->SetTargetParameters({wider});
  EXPECT_LT(rig->transitionLength(), length) << "restarted from where the target is now";
  EXPECT_EQ(rig->transitionPosition(), 0.0f);
}

TEST_F(CameraRigTest, DescendingHidesTheGroundOnceAndRisingShowsItOnce) {
  // The start at 0.5 and the goal at 0.05 lie on either side of the 0.1 height at which the ground
  // is switched, so the descent crosses it once.
  rig->target()->SetPosition({0, 0.5f, 0});
  rig->SetTargetParameters({Destination({0, 0.05f, 0})});
  Frames(300);
  EXPECT_FALSE(ground->enabled());
  ground->SetEnabled(true);  // once hidden, staying low does not hide again
  Frames(30);
  EXPECT_TRUE(ground->enabled());
  ground->SetEnabled(false);
  rig->SetTargetParameters({Destination({0, 2, 0})});
  Frames(300);
  EXPECT_TRUE(ground->enabled());
  ground->SetEnabled(false);  // once shown, staying high does not show again
  Frames(30);
  EXPECT_FALSE(ground->enabled());
}

TEST_F(CameraRigTest, GroundHidingIsStrictOnBothSidesOfTheThreshold) {
  // Puts the camera at an exact height in one frame, so each call gives the rig one known pair of
  // previous and current height.
  auto jump = [&](float y) {
    auto d = Destination({0, y, 0});
    d->TransitionSpeed = 1000;  // one frame lands on it
    rig->SetTargetParameters({d});
    Frames(1);
    // Exact equality is needed because the cases turn on being precisely at 0.1. A failure leaves
    // only the lambda, not the test.
    ASSERT_EQ(camera->transform().position().y, y);
  };
  // The heights run 0.5, 0.1, 0.05, 0.1, 0.2. Hiding needs a previous height above 0.1 and a
  // current one at or below it, which only the first jump meets. Showing needs a previous height
  // below 0.1 and a current one above it, which no jump meets, as the way up stops at 0.1 itself.
  rig->target()->SetPosition({0, 0.5f, 0});
  jump(0.1f);  // from above to exactly the threshold hides
  EXPECT_FALSE(ground->enabled());
  ground->SetEnabled(true);
  jump(0.05f);  // the previous height is exactly 0.1: no hiding
  EXPECT_TRUE(ground->enabled());
  ground->SetEnabled(false);
  jump(0.1f);  // from below to exactly 0.1: not above, no showing
  EXPECT_FALSE(ground->enabled());
  jump(0.2f);  // the previous height is exactly 0.1: no showing
  EXPECT_FALSE(ground->enabled());
}

// Rotations are compared by the angle between them: across the Euler wrap, 359.999 degrees and 0 are a
// thousandth of a degree apart and count as arrived; a real gap still keeps the rig moving.
TEST_F(CameraRigTest, RotationsAcrossTheEulerWrapCountAsCloseByTheAngleBetweenThem) {
  auto d = Destination({0, 0, 0}, {0, 359.9995f, 0});
  rig->target()->SetRotation(Quaternion::Identity());
  rig->SetTargetParameters({d});
  EXPECT_TRUE(rig->IsAtDestination()) << "0.0005 degrees apart across the wrap";
  EXPECT_TRUE(rig->IsCloseToDestination());
  // Turned in place on the destination the rig already follows, so the tests of arrival read the
  // live transform and need no new parameters.
  d->Target->SetRotation(Quaternion::Euler(0, 359.99f, 0));
  EXPECT_FALSE(rig->IsAtDestination()) << "0.01 degrees apart: beyond the stopping tolerance";
  EXPECT_FALSE(rig->IsCloseToDestination()) << "and just beyond the reach tolerance";
  Quat before = rig->target()->rotation();
  Frames(1);
  // Any change at all is enough here: the remaining gap is so small that one frame turns the rig
  // only slightly.
  EXPECT_NE(rig->target()->rotation(), before) << "the rig keeps moving";
}

TEST_F(CameraRigTest, RotationGapIsTheAngleBetweenRotationsDownToTheTolerances) {
  // The small angles are the hard cases: half of 0.005 degrees has a cosine that rounds to 1 in a
  // float, so an angle taken from a plain dot product would come out as 0. The pair 359.999 and
  // 0.001 adds the wrap, and 270 must give 90, the shorter way round.
  struct Case { Vector3 a, b; float degrees; };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, 0},         {{0, 0, 0}, {0, 0.005f, 0}, 0.005f},
      {{0, 0, 0}, {0.0005f, 0, 0}, 0.0005f}, {{0, 359.999f, 0}, {0, 0.001f, 0}, 0.002f},
      {{0, 10, 0}, {0, 100, 0}, 90},     {{0, 0, 0}, {0, 180, 0}, 180},
      {{0, 0, 0}, {0, 270, 0}, 90},
  };
  // The tolerance is two percent of the angle plus a small constant. For 0.0005 degrees that
  // allows about 0.00002, so a result of 0 would fail.
  for (const Case& c : cases)
    EXPECT_NEAR(CameraController::RotationGapDegrees(Quaternion::Euler(c.a), Quaternion::Euler(c.b)), c.degrees,
                c.degrees * 0.02f + 1e-5f)
        << c.a.y << " vs " << c.b.y;
}

TEST_F(CameraRigTest, DistanceEasingPullsInMidFlightOnlyWhenOn) {
  auto run = [&](bool easing) {
    // Camera and target go back to the same start before each run, so the two runs differ in the
    // easing and in a goal one unit further.
    camera->transform().SetLocalPosition({0, 0, -10});
    rig->target()->SetPosition({0, 0, 0});
    auto d = Destination({0, 0, easing ? 50.f : 51.f});
    d->Distance = -10;
    d->DistanceEasing = easing;
    d->TransitionSpeed = 2;
    rig->SetTargetParameters({d});
    // Starts at the resting distance of 10, so a run that never pulls in returns 10. The absolute
    // value is used because local z is negative behind the target.
    float closest = 10;
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      closest = std::min(closest, std::fabs(camera->transform().localPosition().z));
    }
    return closest;
  };
  // Both ends of the flight are at distance 10, so a minimum under 6 can only come from the middle
  // of it.
  EXPECT_LT(run(true), 6.0f);
  EXPECT_NEAR(run(false), 10.0f, 1e-4f);
}

TEST_F(CameraRigTest, ADestinationAlreadyReachedGivesAValidPose) {
  auto d = Destination({0, 0, 0});
  rig->SetTargetParameters({d});
  EXPECT_EQ(rig->transitionLength(), 0.0f);
  // Called directly because the rig has already arrived. With a transition length of 0, a progress
  // computed as travelled over length would be 0 / 0, which is NaN and would spread into the pose.
  rig->MoveToDestination();
  Vector3 p = rig->target()->position();
  EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
  EXPECT_FALSE(std::isnan(camera->transform().localPosition().z));
}

// A new framing a hair from where the rig stands (the same anchor again, after rounding) must still end at
// its camera distance: the transition of the next level waits for it.
TEST_F(CameraRigTest, ATransitionBeginningAHairFromItsDestinationArrivesAtItsDistance) {
  camera->transform().SetLocalPosition({0, 0, -12});
  // Out at z 11 a float step is about 1e-6, so the rig's lerp stalls a few steps short of a destination
  // 3e-4 away: that rounding is what the level transition met.
  rig->target()->SetPosition({0, 1.2f, 11.0f});
  auto d = Destination({0, 1.2f, 11.0003f});
  d->Distance = -14;
  d->DistanceEasing = true;
  rig->SetTargetParameters({d});
  // Makes sure this is a very short transition and not the zero-length case of the test above,
  // which is a separate path.
  ASSERT_GT(rig->transitionLength(), 0.0f);
  Frames(600);
  // The camera has to travel from -12 to -14 while its target hardly moves, so the distance must
  // not depend on the target covering its last bit of way. Being within the reach tolerance is
  // enough.
  EXPECT_NEAR(camera->transform().localPosition().z, -14.0f, d->TargetReachEventProximity);
  EXPECT_TRUE(rig->IsCloseToDestination());
}

TEST_F(CameraRigTest, DestinationsInAListAreVisitedInOrder) {
  auto first = Destination({0, 0, 1});
  first->TransitionSpeed = 1000;
  auto second = Destination({0, 0, 2});
  second->TransitionSpeed = 1000;
  rig->SetTargetParameters({first, second});
  // One frame reaches the first destination but the index is still 0. The next two frames advance
  // it to 1, and two more finish at the second destination.
  Frames(1);
  EXPECT_EQ(rig->currentParameterIndex(), 0);
  Frames(2);
  EXPECT_EQ(rig->currentParameterIndex(), 1);
  Frames(2);
  EXPECT_NEAR(rig->target()->position().z, 2, 1e-5f);
}

// Only the first destination's target pose, field of view, distance, reach tolerance and easing decide whether a
// new list is the framing already followed; positions within 1e-10 squared and rotations with a dot product
// above 0.999999 count as equal.
TEST_F(CameraRigTest, SameFramingComparesTheListedFieldsWithTheirThresholds) {
  struct Case {
    const char* change;
    std::function<void(CameraParameters&)> apply;
    bool restarts;
  };
  // Creates a second transform and points the changed copy at it. The copy shares its Target with
  // the original, so moving that in place would change both framings and they would compare as
  // equal.
  auto moveTarget = [&](Vector3 by, Vector3 euler) {
    return [this, by, euler](CameraParameters& p) {
      Transform& t = world.CreateGameObject("Moved")->transform();
      t.SetPosition(p.Target->position() + by);
      t.SetRotation(p.Target->rotation() * Quaternion::Euler(euler));
      p.Target = &t;
    };
  };
  // The offsets lie on both sides of the thresholds. Squared, 1e-6 gives 1e-12 and 2e-5 gives
  // 4e-10, against a limit of 1e-10. A turn of 0.1 degree has a dot product of about 0.9999996 and
  // one of 0.3 degree about 0.9999966, against 0.999999.
  const Case cases[] = {
      {"nothing", [](CameraParameters&) {}, false},
      {"position by 1e-6", moveTarget({0, 1e-6f, 0}, {0, 0, 0}), false},
      {"position by 2e-5", moveTarget({0, 2e-5f, 0}, {0, 0, 0}), true},
      {"rotation by 0.1 degree", moveTarget({0, 0, 0}, {0, 0.1f, 0}), false},
      {"rotation by 0.3 degree", moveTarget({0, 0, 0}, {0, 0.3f, 0}), true},
      {"field of view", [](CameraParameters& p) { p.FieldOfView += 0.001f; }, true},
      {"distance", [](CameraParameters& p) { p.Distance -= 0.001f; }, true},
      {"reach tolerance", [](CameraParameters& p) { p.TargetReachEventProximity *= 2; }, true},
      {"easing", [](CameraParameters& p) { p.DistanceEasing = !p.DistanceEasing; }, true},
      {"transition speed", [](CameraParameters& p) { p.TransitionSpeed *= 3; }, false},
      {"stopping tolerance", [](CameraParameters& p) { p.CameraStoppingProximity *= 3; }, false},
      {"screen share", [](CameraParameters& p) { p.HeightPercentOnScreen = 0.9f; }, false},
  };
  float x = 0;
  for (const Case& c : cases) {
    // Each case starts ten units further along x, so its base never equals the framing left by the
    // case before and is always taken over. The height stays at 0, where an offset of 1e-6 is not
    // lost to float rounding.
    auto base = Destination({x += 10, 0, 10});
    rig->SetTargetParameters({base});
    // Moves the transition off its start, so that a position of 0 after the variant means a
    // restart.
    Frames(2);
    const float length = rig->transitionLength();
    auto variant = std::make_shared<CameraParameters>(*base);
    c.apply(*variant);
    rig->SetTargetParameters({variant});
    // The rig holds the variant object itself only if it accepted it as a new framing; otherwise
    // the base stays in front.
    EXPECT_EQ(rig->currentParameters().front() == variant, c.restarts) << c.change;
    if (!c.restarts) EXPECT_EQ(rig->transitionLength(), length) << c.change;
    else EXPECT_EQ(rig->transitionPosition(), 0.0f) << c.change;
  }
}

// Position, rotation (by the angle between) and camera z each within the tolerance: at most CameraStoppingProximity for arrival,
// at most TargetReachEventProximity for being close.
TEST_F(CameraRigTest, ArrivalAndClosenessTestPositionRotationAndCameraDistance) {
  struct Case {
    const char* what;
    Vector3 offset;  // of the camera target from the destination
    Vector3 euler;   // of the camera target, degrees; the destination is unrotated
    float zOffset;   // of the camera's local z from Distance
    bool at, close;
  };
  // Each group changes one quantity and leaves the other two exact, with offsets of 0.0005, 0.005
  // and 0.05. The first is within both tolerances, the second only within the one for being close,
  // the third within neither.
  const Case cases[] = {
      {"on it", {0, 0, 0}, {0, 0, 0}, 0, true, true},
      {"position 0.0005 off", {0.0005f, 0, 0}, {0, 0, 0}, 0, true, true},
      {"position 0.005 off", {0, 0.005f, 0}, {0, 0, 0}, 0, false, true},
      {"position 0.05 off", {0, 0, 0.05f}, {0, 0, 0}, 0, false, false},
      {"rotation 0.0005 off", {0, 0, 0}, {0.0005f, 0, 0}, 0, true, true},
      {"rotation 0.005 off", {0, 0, 0}, {0.005f, 0, 0}, 0, false, true},
      {"rotation 0.05 off", {0, 0, 0}, {0.05f, 0, 0}, 0, false, false},
      {"camera z 0.0005 off", {0, 0, 0}, {0, 0, 0}, 0.0005f, true, true},
      {"camera z 0.005 off", {0, 0, 0}, {0, 0, 0}, 0.005f, false, true},
      {"camera z 0.05 off", {0, 0, 0}, {0, 0, 0}, -0.05f, false, false},
  };
  auto d = Destination({1, 2, 3});
  d->Distance = -4;
  rig->SetTargetParameters({d});
  // No frame is stepped in this loop. The poses are set by hand and only the two queries run, so
  // the rig cannot move towards the destination in between.
  for (const Case& c : cases) {
    rig->target()->SetPosition(Vector3(1, 2, 3) + c.offset);
    rig->target()->SetRotation(Quaternion::Euler(c.euler));
    camera->transform().SetLocalPosition({0, 0, -4 + c.zOffset});
    EXPECT_EQ(rig->IsAtDestination(), c.at) << c.what;
    EXPECT_EQ(rig->IsCloseToDestination(), c.close) << c.what;
  }
}

TEST_F(CameraRigTest, TheTriggerVolumeHidesEnvironmentRenderersUntilTheyLeave) {
  // Returns the renderer, whose state is checked, together with the collider, which is what the
  // trigger callbacks receive. Both sit on the same object.
  auto scenery = [&](const char* name, int layer) {
    GameObject* go = world.CreateGameObject(name);
    go->SetLayer(layer);
    auto* r = go->AddComponent<MeshRenderer>();
    return std::pair<MeshRenderer*, BoxCollider*>(r, go->AddComponent<BoxCollider>());
  };
  auto [saloon, saloonCollider] = scenery("Saloon", 10);
  auto [fence, fenceCollider] = scenery("Fence", 0);
  rig->OnTriggerEnter(*saloonCollider);
  // A second enter for the same collider must not add another entry, or a single exit would leave
  // one behind.
  rig->OnTriggerEnter(*saloonCollider);
  rig->OnTriggerEnter(*fenceCollider);
  EXPECT_FALSE(saloon->enabled());
  EXPECT_TRUE(fence->enabled()) << "only layer 10 is hidden";
  ASSERT_EQ(rig->CollidedRenderers.size(), 1u) << "listed once";
  // Switched off by hand before the exit, so an exit that enabled every renderer without looking
  // at the list would be caught.
  fence->SetEnabled(false);
  rig->OnTriggerExit(*fenceCollider);
  EXPECT_FALSE(fence->enabled()) << "a renderer the volume did not hide is left alone";
  rig->OnTriggerExit(*saloonCollider);
  EXPECT_TRUE(saloon->enabled());
  EXPECT_TRUE(rig->CollidedRenderers.empty());
}

TEST_F(CameraRigTest, AReachedDestinationThatMovesPullsTheCameraAlong) {
  auto d = Destination({0, 0, 5});
  d->TransitionSpeed = 1000;
  rig->SetTargetParameters({d});
  Frames(3);
  ASSERT_TRUE(rig->IsAtDestination());
  // Only the transform moves; the parameters are not set again, so the rig has to notice by itself
  // that it is no longer at its goal.
  d->Target->SetPosition({0, 0, 8});
  Frames(3);
  EXPECT_NEAR(rig->target()->position().z, 8, 1e-5f);
}

TEST_F(CameraRigTest, ContinuousTrackingStaysOnTheDestinationItReached) {
  // Compare the list test above, where the rig goes on to the second destination after reaching
  // the first. With this flag it keeps following the first one, and the index stays at 0.
  rig->ContinuousTracking = true;
  auto first = Destination({0, 0, 1});
  first->TransitionSpeed = 1000;
  auto second = Destination({0, 0, 2});
  rig->SetTargetParameters({first, second});
  Frames(5);
  EXPECT_TRUE(rig->IsAtDestination());
  EXPECT_EQ(rig->currentParameterIndex(), 0) << "moving is chosen over advancing";
  EXPECT_NEAR(rig->target()->position().z, 1, 1e-5f);
}

}  // namespace

namespace {

TEST(CameraParameterProvider, AnEmptyTargetBecomesTheProvidersOwnTransform) {
  Time::Reset();
  World world;
  auto* own = world.CreateGameObject("Gang Anchor")->AddComponent<CameraParameterProvider>();
  // Made outside a batch, the component starts at once with no target set and fills in its own
  // transform.
  EXPECT_EQ(own->Parameters->Target.Get(), &own->transform());

  Transform& elsewhere = world.CreateGameObject("Elsewhere")->transform();
  // Inside the batch the component does not start until EndBatch, so the target is already set by
  // then and must be left as it is.
  world.BeginBatch();
  auto* preset = world.CreateGameObject("Player Anchor")->AddComponent<CameraParameterProvider>();
  preset->Parameters->Target = &elsewhere;
  world.EndBatch();
  EXPECT_EQ(preset->Parameters->Target.Get(), &elsewhere);
}

}  // namespace
