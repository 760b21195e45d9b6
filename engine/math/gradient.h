#pragma once
#include <vector>

#include "engine/math/color.h"

namespace engine {

struct GradientColorKey {
  Color color;
  float time = 0;  // 0..1
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;  // 0..1
};

// Colour and alpha keys blended linearly (or stepped in Fixed mode); time clamped to 0..1.
class Gradient {
 public:
  enum class Mode { Blend, Fixed };
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas, Mode mode = Mode::Blend);
  Color Evaluate(float time) const;  // no keys: white
  const std::vector<GradientColorKey>& ColorKeys() const { return m_colors; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return m_alphas; }
  Mode GetMode() const { return m_mode; }

 private:
  std::vector<GradientColorKey> m_colors;
  std::vector<GradientAlphaKey> m_alphas;
  Mode m_mode = Mode::Blend;
};

}  // namespace engine
