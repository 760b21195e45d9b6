/*
 * Builds the vertices, normals, indices and bounds of the primitive shapes and hands out
 * references to them. Each shape function feeds a MeshBuilder, which settles the winding and
 * measures the result. Two tables, one at full detail and one with coarser round shapes for
 * shadows, are each built on first use and kept until the program ends, so callers may hold on to
 * the references.
 */
#include "engine/render/primitive_mesh.h"

#include <array>

namespace engine {
namespace {

// Both ring counts must stay even: the capsule is split at ring count / 2, which has to be the
// equator.
constexpr int kSegments = 24;  // around Y
constexpr int kRings = 16;     // pole to pole (sphere and capsule)
// The shadow map's copies: a 512-texel map over tens of metres cannot tell them from the fine ones.
constexpr int kShadowSegments = 12;
constexpr int kShadowRings = 8;

// Collects one mesh. Vertices must be added before the triangles that index them, and Finish moves
// the data out, so a builder serves once.
class MeshBuilder {
 public:
  uint32_t Vertex(const Vector3& p, const Vector3& n) {
    m.positions.push_back(p);
    m.normals.push_back(glm::normalize(n));
    return static_cast<uint32_t>(m.positions.size() - 1);
  }
  // Orders the corners so the face winds the way primitive_mesh.h promises for the side its normals face.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    Vector3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
    Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
    Vector3 cr = glm::cross(pb - pa, pc - pa);
    // The squared length of the cross product is four times the squared area, so this drops
    // triangles smaller than about 5e-8 square units.
    if (glm::dot(cr, cr) < 1e-14f) return;  // degenerate (a pole's sliver)
    // Kept triangles end up with their cross product pointing against their normals, whichever
    // order the caller gave. Shape functions therefore need not care about winding, only about
    // correct normals.
    if (glm::dot(cr, n) > 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  // Corners must go round the edge in order, either way, because the quad is split along the
  // diagonal from a to c.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  MeshData Finish() {
    Bounds b(m.positions.empty() ? Vector3(0) : m.positions[0], Vector3(0));
    for (const Vector3& p : m.positions) b.Encapsulate(p);
    m.bounds = b;
    return std::move(m);
  }

 private:
  MeshData m;
};

MeshData Box() {
  MeshBuilder b;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      Vector3 n(0);
      n[axis] = sign;
      Vector3 u(0), v(0);
      // The other two axes span the face. For axis 0 and sign 1 the centre is (0.5, 0, 0), u runs
      // along Y and v along Z. Each face has its own four vertices, so normals are not shared
      // across edges and shading stays flat.
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      Vector3 c = n * 0.5f;
      b.Quad(b.Vertex(c - u - v, n), b.Vertex(c + u - v, n), b.Vertex(c + u + v, n), b.Vertex(c - u + v, n));
    }
  }
  return b.Finish();
}

// Latitude-longitude sphere of radius 0.5; `stretch` moves the upper half up and the lower half down (capsule).
MeshData RoundBody(float stretch, int segments = kSegments, int ringCount = kRings) {
  MeshBuilder b;
  std::vector<std::vector<uint32_t>> rings;
  auto addRing = [&](float lat, float yOffset) {
    // One extra vertex repeats the first position at the seam, so the last quad can use s + 1
    // without wrapping.
    std::vector<uint32_t> ring(size_t(segments) + 1);
    for (int s = 0; s <= segments; ++s) {
      float lon = 2.0f * Mathf::PI * s / segments;
      Vector3 n(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
      // The offset moves the position only; the normal stays that of the sphere.
      ring[s] = b.Vertex(n * 0.5f + Vector3(0, yOffset, 0), n);
    }
    rings.push_back(ring);
  };
  for (int r = 0; r <= ringCount; ++r) {
    float lat = Mathf::PI * (0.5f - float(r) / ringCount);  // +90 .. -90 degrees
    // With 16 rings, r = 8 gives latitude 0. A stretch of 0.5 puts one equator at y = 0.5 and the
    // other at -0.5, and the poles at 1 and -1, so the capsule is 2 units tall.
    if (stretch > 0 && r == ringCount / 2) {
      addRing(lat, stretch);  // equator twice: the straight part of the capsule joins them
      addRing(lat, -stretch);
    } else {
      addRing(lat, stretch > 0 ? (r < ringCount / 2 ? stretch : -stretch) : 0.0f);
    }
  }
  // A ring at a pole shrinks to one point, so one triangle of each quad there has no area and
  // Triangle drops it.
  for (size_t r = 0; r + 1 < rings.size(); ++r)
    for (int s = 0; s < segments; ++s)
      b.Quad(rings[r][s], rings[r][s + 1], rings[r + 1][s + 1], rings[r + 1][s]);
  return b.Finish();
}

MeshData Cylinder(int segments = kSegments) {
  MeshBuilder b;
  for (int s = 0; s < segments; ++s) {
    float a0 = 2.0f * Mathf::PI * s / segments, a1 = 2.0f * Mathf::PI * (s + 1) / segments;
    Vector3 n0(std::cos(a0), 0, std::sin(a0)), n1(std::cos(a1), 0, std::sin(a1));
    Vector3 r0 = n0 * 0.5f, r1 = n1 * 0.5f;
    // Sides take radial normals, equal where segments meet, so the wall shades as round. It runs
    // from y = -1 to 1.
    b.Quad(b.Vertex(r0 + Vector3(0, -1, 0), n0), b.Vertex(r1 + Vector3(0, -1, 0), n1),
           b.Vertex(r1 + Vector3(0, 1, 0), n1), b.Vertex(r0 + Vector3(0, 1, 0), n0));
  }
  for (float y : {-1.0f, 1.0f}) {
    Vector3 n(0, y, 0);
    // The caps get their own rim vertices with a straight up or down normal, which keeps the edge
    // to the wall sharp.
    uint32_t centre = b.Vertex(Vector3(0, y, 0), n);
    std::vector<uint32_t> ring(size_t(segments) + 1);
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * Mathf::PI * s / segments;
      ring[s] = b.Vertex(Vector3(std::cos(a) * 0.5f, y, std::sin(a) * 0.5f), n);
    }
    for (int s = 0; s < segments; ++s) b.Triangle(centre, ring[s], ring[s + 1]);
  }
  return b.Finish();
}

// u and v are half extents, so the plane's 5 makes it 10 by 10 units; n decides which side is the
// front.
MeshData FlatQuad(const Vector3& u, const Vector3& v, const Vector3& n) {
  MeshBuilder b;
  b.Quad(b.Vertex(-u - v, n), b.Vertex(u - v, n), b.Vertex(u + v, n), b.Vertex(-u + v, n));
  return b.Finish();
}

MeshData Build(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box: return Box();
    case PrimitiveType::Sphere: return RoundBody(0.0f);
    case PrimitiveType::Capsule: return RoundBody(0.5f);
    case PrimitiveType::Cylinder: return Cylinder();
    case PrimitiveType::Plane: return FlatQuad({5, 0, 0}, {0, 0, 5}, {0, 1, 0});
    case PrimitiveType::Quad: return FlatQuad({0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return Box();
}

}  // namespace

const MeshData& PrimitiveMesh(PrimitiveType type) {
  // The enum's values must run from 0 to kPrimitiveTypeCount - 1, as they serve as indices here.
  // Initialising a local static also makes the first call from several threads build the table
  // once.
  static const std::array<MeshData, kPrimitiveTypeCount> meshes = [] {
    std::array<MeshData, kPrimitiveTypeCount> all;
    for (int i = 0; i < kPrimitiveTypeCount; ++i) all[i] = Build(static_cast<PrimitiveType>(i));
    return all;
  }();
  int i = static_cast<int>(type);
  // A value out of range gets entry 0 and never reads past the table.
  return meshes[(i >= 0 && i < kPrimitiveTypeCount) ? i : 0];
}

const MeshData& PrimitiveShadowMesh(PrimitiveType type) {
  static const std::array<MeshData, kPrimitiveTypeCount> meshes = [] {
    std::array<MeshData, kPrimitiveTypeCount> all;
    for (int i = 0; i < kPrimitiveTypeCount; ++i) {
      auto t = static_cast<PrimitiveType>(i);
      // Only the round shapes have detail to save: the sphere goes from 17 * 25 = 425 vertices to
      // 9 * 13 = 117. The flat ones are built as usual.
      all[i] = t == PrimitiveType::Sphere    ? RoundBody(0.0f, kShadowSegments, kShadowRings)
               : t == PrimitiveType::Capsule ? RoundBody(0.5f, kShadowSegments, kShadowRings)
               : t == PrimitiveType::Cylinder ? Cylinder(kShadowSegments)
                                              : Build(t);
    }
    return all;
  }();
  int i = static_cast<int>(type);
  return meshes[(i >= 0 && i < kPrimitiveTypeCount) ? i : 0];
}

// Measured on the full-detail mesh, so the first call builds that whole table.
Bounds PrimitiveBounds(PrimitiveType type) { return PrimitiveMesh(type).bounds; }

const char* PrimitiveTypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box: return "Box";
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Plane: return "Plane";
    case PrimitiveType::Quad: return "Quad";
  }
  return "?";
}

}  // namespace engine
