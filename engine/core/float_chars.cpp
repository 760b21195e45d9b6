/*
 * Converts between text and floating point, through the standard library natively and through the
 * portable versions under Emscripten. Portable parsing has two steps: ScanNumber finds how much of
 * the text is a number in the requested format, then strtod converts just that piece. Portable
 * writing raises the precision until the text reads back as the same float.
 */
#include "engine/core/float_chars.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

#ifdef __EMSCRIPTEN__
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value, std::chars_format format) {
  return PortableFloatFromChars(first, last, value, format);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value, std::chars_format format) {
  return PortableFloatFromChars(first, last, value, format);
}
std::to_chars_result FloatToCharsScientific(char* first, char* last, float value) {
  return PortableFloatToCharsScientific(first, last, value);
}
#else
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value, std::chars_format format) {
  return std::from_chars(first, last, value, format);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value, std::chars_format format) {
  return std::from_chars(first, last, value, format);
}
std::to_chars_result FloatToCharsScientific(char* first, char* last, float value) {
  return std::to_chars(first, last, value, std::chars_format::scientific);
}
#endif

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Tests for a prefix, so text after the word is ignored. The word must be given in lower case: OR
// with 0x20 turns 'I' (0x49) into 'i' (0x69).
bool MatchesWord(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p)
    if (p == last || (*p | 0x20) != *word) return false;
  return true;
}

// The end of the longest prefix of [p, last) that is a number of this format, or p when there is none.
const char* ScanNumber(const char* p, const char* last, std::chars_format format) {
  const char* start = p;
  if (p != last && *p == '-') ++p;
  // The longer word goes first, as "inf" would also match here and leave "inity" unread.
  if (MatchesWord(p, last, "infinity")) return p + 8;
  if (MatchesWord(p, last, "inf")) return p + 3;
  if (MatchesWord(p, last, "nan")) {
    const char* q = p + 3;
    if (q != last && *q == '(') {
      const char* r = q + 1;
      while (r != last && (IsDigit(*r) || ((*r | 0x20) >= 'a' && (*r | 0x20) <= 'z') || *r == '_')) ++r;
      // The bracketed part counts only when it is closed: "nan(12)" is taken whole, while "nan(12"
      // ends after "nan".
      if (r != last && *r == ')') return r + 1;
    }
    return q;
  }
  const char* digits = p;
  while (p != last && IsDigit(*p)) ++p;
  bool any = p != digits;
  if (p != last && *p == '.') {
    const char* fraction = ++p;
    while (p != last && IsDigit(*p)) ++p;
    any = any || p != fraction;
  }
  // One digit on either side of the point is enough, so "5." and ".5" pass, but "-" and "." do
  // not.
  if (!any) return start;
  const bool exponentAllowed = format != std::chars_format::fixed;
  const bool exponentRequired = format == std::chars_format::scientific;
  if (exponentAllowed && p != last && (*p | 0x20) == 'e') {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    const char* exponent = q;
    while (q != last && IsDigit(*q)) ++q;
    // An exponent without digits is not consumed: "1e+" ends after "1", or is rejected when the
    // format is scientific.
    if (q != exponent) return q;
  }
  return exponentRequired ? start : p;
}

template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value, std::chars_format format) {
  const char* end = ScanNumber(first, last, format);
  if (end == first) return {first, std::errc::invalid_argument};
  // The copy ends where the scan ended, so strtod cannot read further than the grammar allows.
  // "1e5" in fixed format converts as "1", and "0x10" as "0" instead of a hexadecimal number.
  const std::string text(first, end);
  const double parsed = std::strtod(text.c_str(), nullptr);
  const T result = static_cast<T>(parsed);
  // Out of range: too large for T, or so small that T rounds it to zero. strtod's ERANGE also marks results
  // that are merely subnormal, which the standard reads as they are.
  const bool textIsInfinite = MatchesWord(first + (*first == '-'), end, "inf");
  // "1e39" is finite as a double but infinite once narrowed to float, so it is out of range; a
  // written "inf" is accepted.
  if (!textIsInfinite && std::isinf(result)) return {end, std::errc::result_out_of_range};
  if (result == 0 && !std::isnan(result)) {
    // A nonzero digit before the exponent means the zero came from underflow: "1e-400" is out of
    // range, while "0.00" and "0e5" are true zeros.
    for (const char* p = first; p != end && (*p | 0x20) != 'e'; ++p)
      if (*p >= '1' && *p <= '9') return {end, std::errc::result_out_of_range};
  }
  // Written only on success; every error return above leaves the caller's value untouched.
  value = result;
  return {end, std::errc()};
}

}  // namespace

std::from_chars_result PortableFloatFromChars(const char* first, const char* last, double& value,
                                              std::chars_format format) {
  return FromChars(first, last, value, format);
}
std::from_chars_result PortableFloatFromChars(const char* first, const char* last, float& value,
                                              std::chars_format format) {
  return FromChars(first, last, value, format);
}

std::to_chars_result PortableFloatToCharsScientific(char* first, char* last, float value) {
  char buffer[48];
  int length = 0;
  if (std::isnan(value) || std::isinf(value)) {
    length = std::snprintf(buffer, sizeof buffer, "%s%s", std::signbit(value) ? "-" : "", std::isnan(value) ? "nan" : "inf");
  } else {
    // The fewest digits that read back as the same float: what to_chars gives without a precision.
    for (int precision = 0; precision <= 9; ++precision) {
      // For 1.5e-07f, precision 0 gives a single digit that reads back as another float, and
      // precision 1 gives "1.5e-07", which matches and ends the loop.
      length = std::snprintf(buffer, sizeof buffer, "%.*e", precision, double(value));
      if (static_cast<float>(std::strtod(buffer, nullptr)) == value) break;
    }
  }
  // An exact fit is accepted, as no terminating null is written; when the text is too long,
  // nothing is copied.
  if (length < 0 || last - first < length) return {last, std::errc::value_too_large};
  std::memcpy(first, buffer, size_t(length));
  return {first + length, std::errc()};
}

}  // namespace engine
