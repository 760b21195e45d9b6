/*
 * Finds the eight corners of the shadowed slice of the view, puts a sphere around their mean, and
 * builds an orthographic box about that centre in the light's own axes. The sphere does not depend
 * on which way the camera faces, whereas a box fitted to the corners would grow and shrink as it
 * turns.
 */
#include "engine/render/shadow_volume.h"

#include <array>

#include <glm/ext/matrix_clip_space.hpp>

namespace engine {

ShadowVolume FitShadowVolume(const ViewSetup& view, const ShadowVolumeInput& input) {
  // Slice of the view frustum that gets shadows.
  float tanY = 1.0f / view.projection[1][1];
  // In a perspective projection the diagonal holds the reciprocal of the half angle's tangent, so
  // tanX is half the view's width at distance 1.
  float tanX = 1.0f / view.projection[0][0];
  float nearD = view.nearClip;
  // Stays at least 0.01 beyond the near plane, so a tiny shadow distance cannot flatten the slice
  // or turn it inside out.
  float farD = std::max(nearD + 0.01f, std::min(view.farClip, input.shadowDistance));
  std::array<Vector3, 8> corners;
  int k = 0;
  for (float d : {nearD, farD})
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f})
        corners[k++] = view.position + view.forward * d + view.right * (sx * d * tanX) + view.up * (sy * d * tanY);
  Vector3 centre(0);
  for (const Vector3& c : corners) centre += c;
  centre /= 8.0f;
  float radius = 0;
  for (const Vector3& c : corners) radius = std::max(radius, glm::length(c - centre));
  // Rounds up to sixteenths, so 10.01 becomes 10.0625 and the sphere still holds every corner.
  radius = std::ceil(radius * 16.0f) / 16.0f;  // steps, so small view changes keep the texel size

  Vector3 f = Vec3::Normalized(input.lightForward);
  if (glm::dot(f, f) < 0.5f) f = Vec3::Down;
  // The up vector must not be parallel to the light's direction, so a nearly vertical light uses
  // Forward instead.
  Vector3 up = std::abs(f.y) > 0.99f ? Vec3::Forward : Vec3::Up;
  Matrix4x4 lightView = glm::inverse(TRS(Vec3::Zero, Quaternion::LookRotation(f, up), Vec3::One));
  Vector3 c = MultiplyPoint(lightView, centre);
  float texel = 2.0f * radius / float(std::max(input.mapSize, 1));
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  float half = radius + 2.0f * texel;  // the snap moved the centre by up to a texel
  // Only the side towards the light is extended by casterReach, since what lies beyond the slice
  // cannot shade it. The near value may be negative, which an orthographic projection allows.
  Matrix4x4 projection =
      glm::orthoLH_NO(c.x - half, c.x + half, c.y - half, c.y + half, c.z - half - input.casterReach, c.z + half);
  return {projection * lightView, 2.0f * half / float(std::max(input.mapSize, 1))};
}

}  // namespace engine
