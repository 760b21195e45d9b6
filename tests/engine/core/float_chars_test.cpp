/*
 * Runs the portable float reader and writer beside std::from_chars and std::to_chars and demands
 * the same answers. Reading is compared for many texts, in three formats and for both double and
 * float; writing is compared as text for a list of float values.
 */
#include "engine/core/float_chars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// The browser build reads and writes floating numbers with its own code; it must answer exactly as the
// standard library does here: same value, same end, same error.
template <typename T>
void ExpectSameReading(const std::string& text, std::chars_format format) {
  // Both start from -7, so if a failed read leaves its output untouched in one and writes it in
  // the other, the final comparison shows it.
  T ours = T(-7), standard = T(-7);
  const auto a = PortableFloatFromChars(text.data(), text.data() + text.size(), ours, format);
  const auto b = std::from_chars(text.data(), text.data() + text.size(), standard, format);
  const std::string what = "'" + text + "' format " + std::to_string(int(format));
  EXPECT_EQ(a.ec, b.ec) << what;
  EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << what;
  // NaN is unequal to itself, so it needs a check of its own.
  if (std::isnan(standard))
    EXPECT_TRUE(std::isnan(ours)) << what;
  else
    EXPECT_EQ(ours, standard) << what;
}

TEST(FloatChars, ReadsEveryFormAsTheStandardLibraryDoes) {
  const std::vector<std::string> texts = {
      "0", "-0", "1", "1.5", "-2.25", ".5", "5.", "007.50", "123456789.125", "0.1", "3.4028235e38",
      "1e3", "1E3", "1e+3", "2.5e-3", "1e", "1e+", "1.5e-x", "+1", " 1", "", "-", ".", "-.", "abc",
      "0x10", "1.5abc", "12,5", "inf", "-inf", "INF", "infinity", "Infinity", "infinit", "nan", "NaN", "nan(1)",
      "1e400", "-1e400", "1e39", "4.9e-324", "1.7976931348623157e308", "123..4", "1-2"};
  // The format changes how far a text is read. For "1e3", general gives 1000, fixed gives 1 and
  // stops before the e, and scientific needs the exponent, so it rejects a plain "1.5". Running
  // float as well matters for range: 1e39 fits a double but overflows a float.
  for (const std::string& text : texts)
    for (std::chars_format format :
         {std::chars_format::general, std::chars_format::fixed, std::chars_format::scientific}) {
      ExpectSameReading<double>(text, format);
      ExpectSameReading<float>(text, format);
    }
}

TEST(FloatChars, WritesTheShortestScientificTextAsTheStandardLibraryDoes) {
  const std::vector<float> values = {0.0f, -0.0f, 1.0f, 0.1f, -2.5f, 1e10f, 123456.0f, 3.14159274f, 1.5e-7f,
                                     std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                                     std::numeric_limits<float>::denorm_min(), 16777216.0f, 0.3f,
                                     std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  for (float value : values) {
    char ours[64], standard[64];
    const auto a = PortableFloatToCharsScientific(ours, ours + sizeof ours, value);
    const auto b = std::to_chars(standard, standard + sizeof standard, value, std::chars_format::scientific);
    // No terminating zero is written, so each string is cut at the returned end pointer.
    EXPECT_EQ(std::string(ours, a.ptr), std::string(standard, b.ptr)) << value;
  }
  // 1.5 is written as 1.5e+00, seven characters, which cannot fit in three.
  char tiny[3];
  EXPECT_EQ(PortableFloatToCharsScientific(tiny, tiny + sizeof tiny, 1.5f).ec, std::errc::value_too_large);
}

}  // namespace
}  // namespace engine
