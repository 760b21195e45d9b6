/*
 * Checks when a joint between two bodies is in force and that it then holds them together. The
 * fixture starts with both crates kinematic and the joint on the left one. Each test releases,
 * disables or destroys bodies and runs at least one frame before it reads the joint's state.
 */
#include "engine/physics/joint.h"

#include "engine/physics/physics_scene.h"
#include "physics_fixture.h"

namespace engine::physics_test {
namespace {

// Two boxes side by side, touching at x = 0, joined there.
class JointTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    left = Crate({-0.5f, 5, 0});
    right = Crate({0.5f, 5, 0});
    for (Rigidbody* rb : {left, right}) {
      rb->SetIsKinematic(true);
      rb->SetUseGravity(true);
    }
    joint = left->gameObject().AddComponent<Joint>();
    joint->connectedBody = right;
    // The anchor is in the left crate's own space: its centre at -0.5 plus 0.5 gives world x = 0,
    // the face the two crates share.
    joint->anchor = {0.5f, 0, 0};
  }
  size_t ActiveJoints() { return physics().scene().activeJointCount(); }

  Rigidbody* left = nullptr;
  Rigidbody* right = nullptr;
  Joint* joint = nullptr;
};

TEST_F(JointTest, TheJointActsOnlyWhileABodyIsDynamic) {
  Frames(2);
  EXPECT_FALSE(joint->isActive()) << "two kinematic bodies need no joint";
  left->SetIsKinematic(false);
  Frames(1);
  EXPECT_TRUE(joint->isActive());
  left->SetIsKinematic(true);
  Frames(1);
  EXPECT_FALSE(joint->isActive());
  EXPECT_EQ(ActiveJoints(), 0u);
}

TEST_F(JointTest, ReleasedBodiesFallTogetherInsteadOfApart) {
  Ground();
  // A sideways kick to one part: without the joint it would fly off on its own.
  left->SetIsKinematic(false);
  right->SetIsKinematic(false);
  Frames(1);
  right->AddForce({6, 4, 0}, ForceMode::VelocityChange);
  Frames(150);
  // Both offsets name the same world point at the start, x = 0, so the distance between them later
  // is how far the joint has let the parts drift.
  const Vector3 pivotOnLeft = left->transform().TransformPoint({0.5f, 0, 0});
  const Vector3 pivotOnRight = right->transform().TransformPoint({-0.5f, 0, 0});
  EXPECT_LT(Vec3::Distance(pivotOnLeft, pivotOnRight), 0.1f) << "the parts stay joined at the pivot";
  EXPECT_LT(left->position().y, 1.5f) << "and they came down";
}

TEST_F(JointTest, EitherSideLeavingTheSimulationDropsTheJointSafely) {
  left->SetIsKinematic(false);
  Frames(1);
  ASSERT_TRUE(joint->isActive());
  right->SetEnabled(false);
  Frames(1);
  EXPECT_FALSE(joint->isActive());
  right->SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(joint->isActive()) << "made again once both are back";
  // The joint component lives on the left object, so its pointer outlasts the right one. Once the
  // left object is gone too, only the scene's count can be asked.
  world.DestroyImmediate(&right->gameObject());
  Frames(3);
  EXPECT_FALSE(joint->isActive());
  world.DestroyImmediate(&left->gameObject());
  Frames(1);
  EXPECT_EQ(ActiveJoints(), 0u);
}

}  // namespace
}  // namespace engine::physics_test
