/*
 * Stateless vector, scalar, rotation and matrix helpers built on GLM. Angles cross the interface
 * in degrees and are turned into radians just around the trigonometric calls. Many helpers test
 * for degenerate input, such as a zero-length vector, before dividing or normalising, and return a
 * neutral result instead of NaN. The angle functions build on Repeat, and the rotation builders on
 * Vec3::Normalized, whose zero result they read as "no direction".
 */
#include "engine/math/math.h"

namespace engine {

namespace Vec3 {
float Magnitude(const Vector3& v) { return glm::length(v); }
float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
Vector3 Normalized(const Vector3& v) {
  float m = glm::length(v);
  return m > 1e-5f ? v / m : Vector3(0);
}
float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
// A factor of 1 lands exactly on b, so callers that jump to a destination compare equal afterwards.
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return t >= 1.0f ? b : a + (b - a) * Mathf::Clamp01(t); }
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 d = target - current;
  float m = glm::length(d);
  // Returning the target itself makes arrival exact; the zero test keeps the division below valid
  // even for a negative maxDelta.
  if (m <= maxDelta || m == 0.0f) return target;
  return current + d / m * maxDelta;
}
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
  float sq = glm::dot(normal, normal);
  if (sq < 1e-12f) return v;
  // Dividing by the squared length lets the normal have any length: v (1,3,0) with normal (0,2,0)
  // loses 6/4 of the normal and gives (1,0,0).
  return v - normal * (glm::dot(v, normal) / sq);
}
float Angle(const Vector3& from, const Vector3& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos returns NaN.
  float c = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * Mathf::Rad2Deg;
}
Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }
}  // namespace Vec3

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

bool Mathf::Approximately(float a, float b) {
  // The tolerance grows with the larger operand. The tiny floor matters at zero, where a strict
  // comparison of 0 < 0 would call two zeros different.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::Repeat(float t, float length) {
  // floor rounds down, so negative input wraps upwards: -30 with length 360 gives 330. The clamp
  // absorbs rounding at the ends.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // With length 3, t = 5 lies on the way back: 3 - |5 - 3| = 1.
  return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // From 350 to 10 the wrapped difference is 20; from 10 to 350 it is 340, which becomes -20.
  // Exactly 180 stays positive.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // The cubic has zero slope at both ends; t = 0.25 becomes 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

Quat Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = Vec3::Normalized(axis);
  if (glm::dot(n, n) == 0.0f) return Identity();
  return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quat Quaternion::Euler(float x, float y, float z) {
  return AngleAxis(y, Vec3::Up) * AngleAxis(x, Vec3::Right) * AngleAxis(z, Vec3::Forward);
}

namespace {
float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // Adding 360 to a tiny negative remainder can round to exactly 360, which must become 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vector3 Quaternion::EulerAngles(const Quat& qIn) {
  Quat q = glm::normalize(qIn);
  // Rotation matrix of R = Ry * Rx * Rz; element m[col][row] in GLM.
  glm::mat3 m = glm::mat3_cast(q);
  // Row 1, column 2 of R is -sin(x).
  float sx = -m[2][1];
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Both atan2 calls below use terms scaled by cos(x), which fades out near 90 degrees; this limit
  // switches over at about 89.2.
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the roll into the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quat Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = Vec3::Normalized(forward);
  if (glm::dot(f, f) == 0.0f) return Identity();
  Vector3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Forward parallel to up: pick any perpendicular right vector.
    r = glm::cross(std::fabs(f.y) < 0.99f ? Vec3::Up : Vec3::Forward, f);
  }
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  // The columns are where +X, +Y and +Z land. Recomputing up from forward and right keeps them
  // perpendicular even if the given up was tilted.
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = Vec3::Normalized(from), b = Vec3::Normalized(to);
  float d = glm::dot(a, b);
  if (d > 0.999999f) return Identity();
  // For opposite vectors the cross product vanishes and 1 + d is near zero, so a half turn about
  // any perpendicular axis is used.
  if (d < -0.999999f) {
    Vector3 axis = glm::cross(Vec3::Right, a);
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vec3::Up, a);
    return glm::angleAxis(Mathf::PI, glm::normalize(axis));
  }
  Vector3 axis = glm::cross(a, b);
  // Normalising (1 + d, cross) halves the angle without trigonometry: at 90 degrees d is 0, so w
  // becomes 0.707, the cosine of 45.
  Quat q(1.0f + d, axis.x, axis.y, axis.z);
  return glm::normalize(q);
}

Quat Quaternion::Lerp(const Quat& a, const Quat& b, float t) {
  t = Mathf::Clamp01(t);
  // q and -q are the same rotation; flipping b makes the blend take the shorter way.
  Quat bb = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(Quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                             a.z + (bb.z - a.z) * t));
}

Quat Quaternion::Slerp(const Quat& a, const Quat& b, float t) {
  return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

float Quaternion::Angle(const Quat& a, const Quat& b) {
  float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  // Differences under roughly 0.16 degrees read as zero, so RotateTowards then snaps to its
  // target.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quat Quaternion::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Matrix4x4 TRS(const Vector3& position, const Quat& rotation, const Vector3& scale) {
  glm::mat4 r = glm::mat4_cast(rotation);
  // Scaling the columns applies the scale before the rotation.
  r[0] *= scale.x;
  r[1] *= scale.y;
  r[2] *= scale.z;
  r[3] = glm::vec4(position, 1.0f);
  return r;
}

Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& p) {
  glm::vec4 v = m * glm::vec4(p, 1.0f);
  // The division matters for projective matrices; with an affine one w is 1.
  return Vector3(v) / (v.w != 0.0f ? v.w : 1.0f);
}

Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& v) { return Vector3(m * glm::vec4(v, 0.0f)); }

}  // namespace engine
