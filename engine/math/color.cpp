/*
 * Blends, scales and compares float colours, parses hex text into them and packs them into bytes.
 * Arithmetic leaves values unclamped; FromColor does the clamping when it packs.
 */
#include "engine/math/color.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool Color::FromHex(const char* text, Color& out) {
  if (!text || text[0] != '#') return false;
  size_t n = std::strlen(text + 1);
  if (n != 6 && n != 8) return false;
  // Alpha starts at 1, so six digits give an opaque colour.
  float ch[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < n / 2; ++i) {
    int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    // "80" gives 8 * 16 + 0 = 128, hence about 0.502.
    ch[i] = (hi * 16 + lo) / 255.0f;
  }
  // Written only once every pair has parsed, so a failed call leaves `out` untouched.
  out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

bool operator==(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color operator*(const Color& a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

Color32 Color32::FromColor(const Color& c) {
  // Clamping first keeps the result within a byte; 0.5 becomes 127.5 and rounds to 128.
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

}  // namespace engine
