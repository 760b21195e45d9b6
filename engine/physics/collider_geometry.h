#pragma once
// Plain geometry of collider shapes: world placement, bounds and exact ray intersection. The physics
// engine is not involved, so queries and bounds are exact for boxes, spheres and capsules.
#include "engine/math/bounds.h"
#include "engine/math/math.h"

namespace engine {

class Transform;

// A collider shape in its object's space. Sizes are in world units (the object's scale applied);
// `center` is in the object's local space, so the transform's matrix places it.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vector3 center{0};
  Vector3 halfExtents{0};  // box
  float radius = 0;        // sphere, capsule
  float height = 0;        // capsule, end to end, at least 2 * radius
  int direction = 1;       // capsule axis in object space: 0 X, 1 Y, 2 Z
};

// A shape placed in the world.
struct ColliderGeometry {
  ColliderShape shape;
  Vector3 position{0};         // world centre of the shape
  Quat rotation{1, 0, 0, 0};   // world orientation of the shape's axes
};

namespace collider_geometry {

// Absolute value of each scale component; sizes never go negative under mirroring.
Vector3 AbsScale(const Transform& t);
ColliderGeometry Place(const ColliderShape& shape, const Transform& t);
Bounds WorldBounds(const ColliderGeometry& g);
// Half the distance between the capsule's two cap centres (0 when it is a sphere).
float CapsuleHalfSegment(const ColliderShape& s);
Vector3 AxisVector(int direction);
// Ray (unit `direction`) against a placed shape. A ray that starts inside the shape does not hit it.
// On a hit within maxDistance writes the distance and the outward unit normal.
bool Raycast(const ColliderGeometry& g, const Vector3& origin, const Vector3& direction, float maxDistance,
             float& distance, Vector3& normal);
// Solid volume (m^3), used to share a body's mass between its colliders.
float Volume(const ColliderShape& s);
// Principal moments of inertia about the shape's own centre for a given mass, in the shape's axes.
Vector3 PrincipalInertia(const ColliderShape& s, float mass);

}  // namespace collider_geometry
}  // namespace engine
