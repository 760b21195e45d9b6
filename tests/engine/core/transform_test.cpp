/*
 * Checks the transform hierarchy: how local and world poses follow from each other, what
 * reparenting keeps, sibling order, aiming and lookup by path. Make creates an object in the
 * fixture's world and returns its transform, a root if no parent is given. Vectors are compared
 * with a tolerance, since rotations bring rounding.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

using namespace engine;

namespace {

void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
 protected:
  World world;
  Transform& Make(const char* name, Transform* parent = nullptr) { return world.CreateGameObject(name, parent)->transform(); }
};

TEST_F(TransformTest, ChildWorldPoseFollowsParent) {
  Transform& p = Make("P");
  Transform& c = Make("C", &p);
  p.SetPosition({1, 2, 3});
  p.SetRotation(Quaternion::Euler(0, 90, 0));
  p.SetLocalScale({2, 2, 2});
  // The parent's scale doubles the offset to 2 and its rotation turns it onto +X: (1 + 2, 2, 3).
  c.SetLocalPosition({0, 0, 1});
  ExpectVec(c.position(), {3, 2, 3});  // +Z of a parent turned 90 degrees about Y points along +X
  ExpectVec(c.forward(), {1, 0, 0});
  ExpectVec(c.InverseTransformPoint(c.position()), {0, 0, 0});
}

TEST_F(TransformTest, ReparentKeepingOrNotKeepingWorldPose) {
  Transform& a = Make("A");
  Transform& b = Make("B");
  a.SetPosition({10, 0, 0});
  b.SetPosition({0, 5, 0});
  // With true the world position stays and the local one is recomputed: (0, 5, 0) - (10, 0, 0) =
  // (-10, 5, 0). With false, as for C, the local one stays and the object moves.
  b.SetParent(&a, true);
  ExpectVec(b.position(), {0, 5, 0});
  ExpectVec(b.localPosition(), {-10, 5, 0});
  Transform& c = Make("C");
  c.SetPosition({0, 5, 0});
  c.SetParent(&a, false);
  ExpectVec(c.localPosition(), {0, 5, 0});
  ExpectVec(c.position(), {10, 5, 0});
  EXPECT_EQ(a.childCount(), 2);
  EXPECT_EQ(a.GetChild(0), &b);
  EXPECT_EQ(a.GetChild(1), &c);
  EXPECT_EQ(a.GetChild(2), nullptr);
  c.SetAsFirstSibling();
  EXPECT_EQ(a.GetChild(0), &c);
  // Only A is left, as a transform that gains a parent leaves the list of roots.
  EXPECT_EQ(world.roots().size(), 1u);
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
  Transform& a = Make("A");
  Transform& b = Make("B", &a);
  LogCapture log;
  // Accepting this would close a loop of parents; both links stay as they were and one line is
  // logged.
  a.SetParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  Transform& t = Make("T");
  t.SetPosition({0, 0, 0});
  t.LookAt(Vector3(5, 0, 0));
  ExpectVec(t.forward(), {1, 0, 0});
  ExpectVec(t.up(), {0, 1, 0});
  t.LookAt(Vector3(0, 0, -3));
  ExpectVec(t.forward(), {0, 0, -1});
}

TEST_F(TransformTest, FindByPath) {
  Transform& a = Make("A");
  Transform& b = Make("Body", &a);
  Transform& c = Make("RightHand", &b);
  EXPECT_EQ(a.Find("Body/RightHand"), &c);
  EXPECT_EQ(a.Find("Body/Missing"), nullptr);
  // Paths start below the transform they are asked of, so an empty one leads to that transform
  // itself.
  EXPECT_EQ(a.Find(""), &a);
}

}  // namespace
