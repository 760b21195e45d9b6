/*
 * Checks the primitive meshes, both the drawn one and the one for shadow maps, against ideal
 * geometry: size, winding, unit normals and distance from the true surface. The table kCases
 * drives the parameterised tests, one run for each shape, and the closed-shape test walks the same
 * table itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/primitive_mesh.h"
#include "render_fixture.h"

using namespace engine;
using render_test::ExpectVec;

namespace {

// Extents are half sizes measured from the centre: {0.5, 1, 0.5} is a shape 1 wide and 2 high.
// `closed` marks shapes with an inside, where an outward normal has a meaning; the flat ones have
// a zero extent on one axis.
struct Case {
  PrimitiveType type;
  Vector3 extents;
  bool closed;
};

const Case kCases[] = {
    {PrimitiveType::Box, {0.5f, 0.5f, 0.5f}, true},      {PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveType::Capsule, {0.5f, 1.0f, 0.5f}, true},  {PrimitiveType::Cylinder, {0.5f, 1.0f, 0.5f}, true},
    {PrimitiveType::Plane, {5.0f, 0.0f, 5.0f}, false},   {PrimitiveType::Quad, {0.5f, 0.5f, 0.0f}, false},
};

class PrimitiveMeshTest : public ::testing::TestWithParam<Case> {};

TEST_P(PrimitiveMeshTest, BoundsAreCentredWithTheUsualSizes) {
  const Case& c = GetParam();
  Bounds b = PrimitiveBounds(c.type);
  ExpectVec(b.center, Vector3(0), 1e-5f);
  ExpectVec(b.extents, c.extents, 1e-5f);
}

TEST_P(PrimitiveMeshTest, TrianglesWindAgainstTheirNormalsInTheLeftHandedFrame) {
  for (const MeshData* mesh : {&PrimitiveMesh(GetParam().type), &PrimitiveShadowMesh(GetParam().type)}) {
  SCOPED_TRACE(mesh == &PrimitiveMesh(GetParam().type) ? "the drawn mesh" : "the shadow map's");
  const MeshData& m = *mesh;
  // These stop the test at once because the loops rely on them: one range check serves both
  // positions and normals, and reading i + 1 and i + 2 needs a count divisible by 3.
  ASSERT_EQ(m.positions.size(), m.normals.size());
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (const Vector3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    ASSERT_LT(std::max({a, b, c}), m.positions.size());
    // For a face with normal (0, 0, -1) and corners (0,0,0), (1,0,0), (1,1,0), the cross product
    // is (0, 0, 1) and the dot product is negative, as required. The strict comparison also
    // rejects triangles without area, whose cross product is zero.
    Vector3 cross = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
    EXPECT_LT(glm::dot(cross, n), 0.0f) << PrimitiveTypeName(GetParam().type) << " triangle " << i / 3;
  }
  }
}

// How far a point is from the surface of the shape (Box, Plane and Quad are not checked here: their shadow
// meshes are the drawn ones).
float OffSurface(PrimitiveType type, const Vector3& p) {
  switch (type) {
    case PrimitiveType::Sphere: return std::abs(glm::length(p) - 0.5f);
    case PrimitiveType::Capsule: {
      // The nearest point on the capsule's inner segment. For the top, (0, 1, 0), y is clamped to
      // 0.5, which leaves a length of 0.5 and a distance of 0.
      Vector3 axis(0, std::clamp(p.y, -0.5f, 0.5f), 0);
      return std::abs(glm::length(p - axis) - 0.5f);
    }
    case PrimitiveType::Cylinder: {
      // Distances to the side wall and to the cap planes at y = 1 and -1. A cap's centre has side
      // 0.5 and cap 0, so the smaller one decides.
      float side = std::abs(glm::length(Vector2(p.x, p.z)) - 0.5f), cap = std::abs(std::abs(p.y) - 1.0f);
      return std::min(side, cap);
    }
    default: return 0.0f;
  }
}

TEST_P(PrimitiveMeshTest, TheShadowMeshIsTheSameShapeWithFewerFacets) {
  const Case& c = GetParam();
  const MeshData &drawn = PrimitiveMesh(c.type), &shadow = PrimitiveShadowMesh(c.type);
  // Vertices lying on the surface could still miss a pole or a side, so the bounds must agree as
  // well.
  ExpectVec(shadow.bounds.center, drawn.bounds.center, 1e-5f);
  ExpectVec(shadow.bounds.extents, drawn.bounds.extents, 1e-5f);
  for (const Vector3& p : shadow.positions) EXPECT_LT(OffSurface(c.type, p), 1e-5f) << PrimitiveTypeName(c.type);
  bool round = c.type == PrimitiveType::Sphere || c.type == PrimitiveType::Capsule || c.type == PrimitiveType::Cylinder;
  if (round)
    EXPECT_LE(shadow.indices.size() * 2, drawn.indices.size()) << PrimitiveTypeName(c.type) << ": at most half";
  else
    EXPECT_EQ(shadow.indices, drawn.indices) << PrimitiveTypeName(c.type) << ": nothing to spare";
}

// The shape's name becomes part of the test's name, so names must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(AllPrimitives, PrimitiveMeshTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(PrimitiveTypeName(info.param.type)); });

TEST(PrimitiveMesh, ClosedShapesPointTheirNormalsOutwards) {
  // Every closed primitive is star-shaped around its centre.
  for (const Case& c : kCases) {
    if (!c.closed) continue;
    const MeshData& m = PrimitiveMesh(c.type);
    // The meshes are centred on the origin, so a vertex position doubles as the direction
    // outwards.
    for (size_t i = 0; i < m.positions.size(); ++i)
      EXPECT_GT(glm::dot(m.positions[i], m.normals[i]), 0.0f) << PrimitiveTypeName(c.type) << " vertex " << i;
  }
}

TEST(PrimitiveMesh, OneSidedShapesFaceTheirDocumentedSide) {
  for (const Vector3& n : PrimitiveMesh(PrimitiveType::Plane).normals) ExpectVec(n, Vec3::Up, 1e-6f);
  for (const Vector3& n : PrimitiveMesh(PrimitiveType::Quad).normals) ExpectVec(n, Vec3::Back, 1e-6f);
}

}  // namespace
