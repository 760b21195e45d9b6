/*
 * Plain value types for colour: floats for arithmetic and bytes for compact storage, with
 * conversions both ways. Float channels are not held to 0..1 here, so products and unclamped
 * blends may leave that range until Color32::FromColor clamps them.
 */
#pragma once
#include <cstdint>

namespace engine {

// Linear RGBA in floats, 0..1 per channel.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  static Color Lerp(const Color& a, const Color& b, float t);  // t clamped
  static Color LerpUnclamped(const Color& a, const Color& b, float t);
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // "#RRGGBB" or "#RRGGBBAA"; false on anything else.
  static bool FromHex(const char* text, Color& out);
};

// Exact comparison per channel, with no tolerance for rounding.
bool operator==(const Color& a, const Color& b);
inline bool operator!=(const Color& a, const Color& b) { return !(a == b); }
Color operator*(const Color& a, const Color& b);
// Scales alpha too; follow with WithAlpha to keep the old opacity.
Color operator*(const Color& a, float s);

// 8-bit RGBA.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
  static Color32 FromColor(const Color& c);
  // Dividing by 255 mirrors the scaling in FromColor, so a byte survives the round trip: 128
  // becomes about 0.502 and rounds back to 128.
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

inline bool operator==(const Color32& x, const Color32& y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }

}  // namespace engine
