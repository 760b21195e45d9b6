/*
 * Evaluates a gradient from two independent key lists, one for colour and one for alpha. The
 * constructor sorts both by time, which the interval search in Sample relies on. Evaluate clamps
 * the time, samples each list and merges the results.
 */
#include "engine/math/gradient.h"

#include <algorithm>

namespace engine {

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas, Mode mode)
    : m_colors(std::move(colors)), m_alphas(std::move(alphas)), m_mode(mode) {
  // A stable sort keeps keys of equal time in the order given.
  std::stable_sort(m_colors.begin(), m_colors.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(m_alphas.begin(), m_alphas.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

namespace {
template <class Key, class Value, class Get, class Mix>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, bool fixed, Get get, Mix mix) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      // Fixed mode takes the key that ends the interval: with keys at 0 and 1, a time of 0.3 gives
      // the key at 1.
      if (fixed) return get(keys[i]);
      float span = keys[i].time - keys[i - 1].time;
      float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
      return mix(get(keys[i - 1]), get(keys[i]), f);
    }
  }
  return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float time) const {
  float t = std::clamp(time, 0.0f, 1.0f);
  bool fixed = m_mode == Mode::Fixed;
  Color c = Sample(m_colors, t, Color::White(), fixed, [](const GradientColorKey& k) { return k.color; },
                   [](Color a, Color b, float f) { return Color::LerpUnclamped(a, b, f); });
  float a = Sample(m_alphas, t, 1.0f, fixed, [](const GradientAlphaKey& k) { return k.alpha; },
                   [](float x, float y, float f) { return x + (y - x) * f; });
  // Replaces whatever alpha the colour keys carried.
  c.a = a;
  return c;
}

}  // namespace engine
