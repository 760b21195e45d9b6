#pragma once
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

// Piecewise cubic Hermite curve; outside its keys it holds the end values.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;  // empty curve: 0
  void AddKey(const Keyframe& key);
  const std::vector<Keyframe>& Keys() const { return m_keys; }
  int Length() const { return static_cast<int>(m_keys.size()); }

 private:
  std::vector<Keyframe> m_keys;  // sorted by time
};

}  // namespace engine
