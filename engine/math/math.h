#pragma once
// World conventions: left-handed, Y up, +Z forward, angles in degrees, Euler angles applied Z, then X, then Y.
// Quaternion arithmetic is the ordinary one; handedness only decides how the axes are read, so GLM's
// quaternion product and rotation of vectors are used as they are.
#define GLM_FORCE_DEFAULT_ALIGNED_GENTYPES 0
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Quat = glm::quat;
using Matrix4x4 = glm::mat4;

namespace Vec3 {
inline constexpr Vector3 Zero{0, 0, 0};
inline constexpr Vector3 One{1, 1, 1};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Down{0, -1, 0};
inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Back{0, 0, -1};
inline constexpr Vector3 Right{1, 0, 0};
inline constexpr Vector3 Left{-1, 0, 0};
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
Vector3 Normalized(const Vector3& v);  // zero stays zero
float Distance(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped to [0,1]
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
float Angle(const Vector3& from, const Vector3& to);  // degrees, 0..180
Vector3 Scale(const Vector3& a, const Vector3& b);
}  // namespace Vec3

struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float MaxValue = std::numeric_limits<float>::max();  // 3.4028235e38
  static constexpr float Epsilon = 1.401298e-45f;

  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  static float Lerp(float a, float b, float t) { return t >= 1.0f ? b : a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
  static float MoveTowards(float current, float target, float maxDelta);
  static bool Approximately(float a, float b);
  static float Repeat(float t, float length);
  static float PingPong(float t, float length);
  static float DeltaAngle(float current, float target);  // shortest signed difference, -180..180
  static float LerpAngle(float a, float b, float t);
  static float SmoothStep(float from, float to, float t);
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
  static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }  // halves to even
  static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
  static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
};

struct Quaternion {
  static Quat Identity() { return Quat(1, 0, 0, 0); }
  // Degrees; applied Z first, then X, then Y.
  static Quat Euler(float x, float y, float z);
  static Quat Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
  // Inverse of Euler, each angle in [0, 360).
  static Vector3 EulerAngles(const Quat& q);
  static Quat AngleAxis(float degrees, const Vector3& axis);
  // Rotation whose +Z looks along forward and whose +Y is as close to up as possible.
  static Quat LookRotation(const Vector3& forward, const Vector3& up = Vec3::Up);
  static Quat FromToRotation(const Vector3& from, const Vector3& to);
  static Quat Lerp(const Quat& a, const Quat& b, float t);   // normalised linear blend, t clamped
  static Quat Nlerp(const Quat& a, const Quat& b, float t) { return Lerp(a, b, t); }
  static Quat Slerp(const Quat& a, const Quat& b, float t);  // t clamped
  static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
  static Quat Inverse(const Quat& q) { return glm::inverse(q); }
  static float Angle(const Quat& a, const Quat& b);  // degrees
  static float Dot(const Quat& a, const Quat& b) { return glm::dot(a, b); }
};

// Translation * rotation * scale.
Matrix4x4 TRS(const Vector3& position, const Quat& rotation, const Vector3& scale);
Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& p);
Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& v);

}  // namespace engine
