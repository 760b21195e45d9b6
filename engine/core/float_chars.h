#pragma once
// std::from_chars and std::to_chars for float and double, the same everywhere: the C++ library of the web build
// has only the integer overloads. Natively these are the standard library's own calls; in the browser a scanner
// of the same grammar (no leading '+' or spaces; "inf", "infinity" and "nan" in any case; for `fixed` no
// exponent, for `scientific` a required one) and the C library's strtod, which rounds correctly.
#include <charconv>

namespace engine {

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value,
                                      std::chars_format format = std::chars_format::general);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value,
                                      std::chars_format format = std::chars_format::general);
// Shortest text that reads back as `value`, in scientific form ("1.5e-07").
std::to_chars_result FloatToCharsScientific(char* first, char* last, float value);

// The browser's versions, built everywhere so that tests can hold them to the standard library's answers.
std::from_chars_result PortableFloatFromChars(const char* first, const char* last, double& value,
                                              std::chars_format format = std::chars_format::general);
std::from_chars_result PortableFloatFromChars(const char* first, const char* last, float& value,
                                              std::chars_format format = std::chars_format::general);
std::to_chars_result PortableFloatToCharsScientific(char* first, char* last, float value);

}  // namespace engine
