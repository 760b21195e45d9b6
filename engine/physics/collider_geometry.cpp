/*
 * Geometry shared by the colliders: placing a shape in the world, bounding it, casting rays at it,
 * and computing volume and inertia. Place pairs an already scaled shape with a world position and
 * rotation, and WorldBounds and Raycast work on that pair. Volume and PrincipalInertia need just
 * the shape. Ray directions must have unit length, because the sphere test assumes it and hit
 * distances are measured in it. A ray that starts inside a shape reports no hit.
 */
#include "engine/physics/collider_geometry.h"

#include "engine/core/transform.h"

namespace engine::collider_geometry {
namespace {

constexpr float kParallel = 1e-12f;

// Ray against a sphere from outside; false when the ray starts inside or misses.
bool RaySphere(const Vector3& c, float r, const Vector3& o, const Vector3& d, float& t) {
  Vector3 m = o - c;
  float b = glm::dot(m, d);
  float cc = glm::dot(m, m) - r * r;
  // A start on the surface counts as inside.
  if (cc <= 0.0f) return false;
  if (b > 0.0f) return false;
  float disc = b * b - cc;
  if (disc < 0.0f) return false;
  // The smaller root is the entry point. From (0,0,-5) along +Z at a unit sphere on the origin, b
  // is -5, cc is 24 and disc is 1, so t is 4.
  t = -b - std::sqrt(disc);
  return t >= 0.0f;
}

bool RayBox(const ColliderGeometry& g, const Vector3& o, const Vector3& d, float& t, Vector3& normal) {
  // In the box's own frame the faces are axis-aligned. Rotation preserves lengths, so t holds in
  // world space too.
  Quat inv = glm::inverse(g.rotation);
  Vector3 lo = inv * (o - g.position);
  Vector3 ld = inv * d;
  const Vector3& h = g.shape.halfExtents;
  float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
  int axis = -1;
  float sign = 0.0f;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(lo[i]) > h[i]) inside = false;
    // A ray parallel to this pair of faces would divide by almost zero; it either misses outright
    // or is not limited by them.
    if (std::abs(ld[i]) < 1e-9f) {
      if (std::abs(lo[i]) > h[i]) return false;
      continue;
    }
    float t1 = (-h[i] - lo[i]) / ld[i];
    float t2 = (h[i] - lo[i]) / ld[i];
    // The near face is the negative one unless the ray runs backwards along this axis; the sign
    // becomes the hit normal.
    float entrySign = -1.0f;
    if (t1 > t2) {
      std::swap(t1, t2);
      entrySign = 1.0f;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = entrySign;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  // A negative entry distance from outside means the box lies behind the ray.
  if (inside || axis < 0 || tmin < 0.0f) return false;
  Vector3 n(0);
  n[axis] = sign;
  normal = g.rotation * n;
  t = tmin;
  return true;
}

float SegmentDistanceSq(const Vector3& p, const Vector3& a, const Vector3& b) {
  Vector3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // A segment of almost no length is treated as the point a.
  float s = len2 > kParallel ? Mathf::Clamp01(glm::dot(p - a, ab) / len2) : 0.0f;
  Vector3 q = a + ab * s;
  return glm::dot(p - q, p - q);
}

bool RayCapsule(const ColliderGeometry& g, const Vector3& o, const Vector3& d, float& t, Vector3& normal) {
  float r = g.shape.radius;
  Vector3 u = g.rotation * AxisVector(g.shape.direction);
  float hs = CapsuleHalfSegment(g.shape);
  Vector3 a = g.position - u * hs;
  Vector3 b = g.position + u * hs;
  if (SegmentDistanceSq(o, a, b) <= r * r) return false;
  float best = Mathf::Infinity;
  float tc;
  // Side of the cylinder between the cap centres.
  Vector3 m = o - a;
  // Removing the part along the axis turns the side test into a ray against a circle.
  Vector3 dp = d - u * glm::dot(d, u);
  Vector3 mp = m - u * glm::dot(m, u);
  float qa = glm::dot(dp, dp);
  // Without a straight section, or with the ray parallel to the axis, only the caps can be hit.
  if (hs > 0.0f && qa > kParallel) {
    float qb = 2.0f * glm::dot(mp, dp);
    float qc = glm::dot(mp, mp) - r * r;
    float disc = qb * qb - 4.0f * qa * qc;
    if (disc >= 0.0f) {
      tc = (-qb - std::sqrt(disc)) / (2.0f * qa);
      // Position along the axis, measured from a; past either end the infinite cylinder's hit is
      // not on the capsule.
      float s = glm::dot(m + d * tc, u);
      if (tc >= 0.0f && s >= 0.0f && s <= 2.0f * hs) best = tc;
    }
  }
  // The start is known to be outside, so the nearest entry among side and caps is the true
  // surface.
  if (RaySphere(a, r, o, d, tc)) best = std::min(best, tc);
  if (RaySphere(b, r, o, d, tc)) best = std::min(best, tc);
  if (best == Mathf::Infinity) return false;
  t = best;
  Vector3 p = o + d * t;
  Vector3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  float s = len2 > kParallel ? Mathf::Clamp01(glm::dot(p - a, ab) / len2) : 0.0f;
  // The normal points away from the nearest axis point, which suits both side and caps.
  normal = Vec3::Normalized(p - (a + ab * s));
  return true;
}

}  // namespace

Vector3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }

Vector3 AxisVector(int direction) {
  Vector3 v(0);
  v[std::clamp(direction, 0, 2)] = 1.0f;
  return v;
}

// Zero means a sphere; radius 0.5 and height 2 give 0.5.
float CapsuleHalfSegment(const ColliderShape& s) { return std::max(0.0f, s.height * 0.5f - s.radius); }

ColliderGeometry Place(const ColliderShape& shape, const Transform& t) {
  ColliderGeometry g;
  g.shape = shape;
  // The centre is still in unscaled object space, so it takes the full transform, while the sizes
  // already include the scale.
  g.position = t.TransformPoint(shape.center);
  g.rotation = t.rotation();
  return g;
}

Bounds WorldBounds(const ColliderGeometry& g) {
  const ColliderShape& s = g.shape;
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      glm::mat3 r = glm::mat3_cast(g.rotation);
      Vector3 e(0);
      // Each rotated box axis adds its absolute reach along the world axes. The Bounds constructor
      // expects a full size, hence the doubling afterwards.
      for (int col = 0; col < 3; ++col) e += glm::abs(r[col]) * s.halfExtents[col];
      return Bounds(g.position, e * 2.0f);
    }
    case ColliderShape::Kind::Sphere:
      return Bounds(g.position, Vector3(s.radius * 2.0f));
    case ColliderShape::Kind::Capsule: {
      Vector3 axis = g.rotation * AxisVector(s.direction) * CapsuleHalfSegment(s);
      // An upright capsule of radius 0.5 and height 2 reaches (0.5, 1, 0.5).
      Vector3 e = glm::abs(axis) + Vector3(s.radius);
      return Bounds(g.position, e * 2.0f);
    }
  }
  return Bounds(g.position, Vector3(0));
}

bool Raycast(const ColliderGeometry& g, const Vector3& origin, const Vector3& direction, float maxDistance,
             float& distance, Vector3& normal) {
  float t = 0.0f;
  bool hit = false;
  switch (g.shape.kind) {
    case ColliderShape::Kind::Box: hit = RayBox(g, origin, direction, t, normal); break;
    case ColliderShape::Kind::Sphere:
      hit = RaySphere(g.position, g.shape.radius, origin, direction, t);
      if (hit) normal = Vec3::Normalized(origin + direction * t - g.position);
      break;
    case ColliderShape::Kind::Capsule: hit = RayCapsule(g, origin, direction, t, normal); break;
  }
  // A hit exactly at maxDistance counts. The normal may already be written when a farther hit is
  // rejected, so read it only after true.
  if (!hit || t > maxDistance) return false;
  distance = t;
  return true;
}

float Volume(const ColliderShape& s) {
  switch (s.kind) {
    case ColliderShape::Kind::Box: return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
    case ColliderShape::Kind::Sphere: return 4.0f / 3.0f * Mathf::PI * s.radius * s.radius * s.radius;
    case ColliderShape::Kind::Capsule: {
      float r = s.radius;
      // The two half-sphere caps add up to one full sphere.
      return Mathf::PI * r * r * (2.0f * CapsuleHalfSegment(s)) + 4.0f / 3.0f * Mathf::PI * r * r * r;
    }
  }
  return 0.0f;
}

Vector3 PrincipalInertia(const ColliderShape& s, float mass) {
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      Vector3 d = s.halfExtents * 2.0f;
      Vector3 d2 = d * d;
      // Each axis depends on the two other side lengths: a unit cube of mass 12 gives 2 on all
      // three.
      return mass / 12.0f * Vector3(d2.y + d2.z, d2.x + d2.z, d2.x + d2.y);
    }
    case ColliderShape::Kind::Sphere: return Vector3(0.4f * mass * s.radius * s.radius);
    case ColliderShape::Kind::Capsule: {
      // A solid cylinder as long as the whole capsule: close enough for game bodies.
      float r = s.radius;
      float h = 2.0f * CapsuleHalfSegment(s) + 2.0f * r;
      float across = mass * (3.0f * r * r + h * h) / 12.0f;
      Vector3 inertia(across);
      // The capsule's own axis takes the smaller solid-cylinder term: mass 12, radius 0.5 and full
      // height 2 give 1.5 here and 4.75 across.
      inertia[std::clamp(s.direction, 0, 2)] = 0.5f * mass * r * r;
      return inertia;
    }
  }
  return Vector3(0);
}

}  // namespace engine::collider_geometry
