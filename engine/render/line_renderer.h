#pragma once
// A polyline drawn as a camera-facing strip. It draws `positionCount` points; colour and width run from the
// start values at the first point to the end values at the last, by length along the line. Points are in
// world space, or in the object's local space when useWorldSpace is off.
#include <vector>

#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/render/renderer.h"

namespace engine {

class LineRenderer final : public Renderer {
 public:
  Color startColor = Color::White();
  Color endColor = Color::White();
  float startWidth = 0.1f;  // world units
  float endWidth = 0.1f;
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(m_positions.size()); }
  // Grows with points at the origin or drops points from the end; negative counts are an argument error.
  void SetPositionCount(int count);
  // Index outside 0..positionCount-1: an error line naming the index; nothing changes.
  void SetPosition(int index, const Vector3& position);
  Vector3 GetPosition(int index) const;  // origin (and an error line) outside the range
  // Writes the first min(size, positionCount) points; the count stays.
  void SetPositions(const std::vector<Vector3>& positions);
  const std::vector<Vector3>& positions() const { return m_positions; }
  // Replaces every point and sets the count to match (what content files give).
  void AssignPositions(std::vector<Vector3> positions) { m_positions = std::move(positions); }

  std::vector<Vector3> WorldPositions() const;
  Bounds bounds() const override;
  void AppendTo(RenderQueue& queue) const override;

 private:
  std::vector<Vector3> m_positions{Vector3(0), Vector3(0, 0, 1)};
};

}  // namespace engine
