#pragma once
// The shapes scenes are built from, as plain vertex data. Sizes follow the usual engine primitives:
//   Box       1 x 1 x 1, centred
//   Sphere    diameter 1
//   Capsule   radius 0.5, height 2 along Y (hemispherical ends)
//   Cylinder  radius 0.5, height 2 along Y
//   Plane     10 x 10 on XZ, facing +Y (one-sided)
//   Quad      1 x 1 on XY, facing -Z (one-sided: seen by a camera looking along +Z)
// Winding: seen from the side the normal points to, triangles run counter-clockwise on screen; in the world's
// left-handed frame that means cross(b - a, c - a) points against the normal. No graphics library here, so
// bounds are known headless.
#include <cstdint>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/math.h"

namespace engine {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };
inline constexpr int kPrimitiveTypeCount = 6;

struct MeshData {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;   // unit, one per position
  std::vector<uint32_t> indices;  // triangle list
  Bounds bounds;                  // local, tight around positions
};

// Built once per type and kept for the process.
const MeshData& PrimitiveMesh(PrimitiveType type);
// The same shape with fewer facets for drawing into a shadow map (half the segments and rings of the round
// ones, every vertex on the shape's surface; the others as PrimitiveMesh): a map texel spans more than the
// two differ by, and a software rasteriser's cost of a caster is mostly its vertices and triangles.
const MeshData& PrimitiveShadowMesh(PrimitiveType type);
Bounds PrimitiveBounds(PrimitiveType type);
const char* PrimitiveTypeName(PrimitiveType type);

}  // namespace engine
