/*
 * Builds converters that parse a JSON value, check its range and either write the result or return
 * false with an error message. The output is written only after the checks pass, so a rejected
 * value leaves it as it was.
 */
#include "engine/physics/physics_content.h"

#include <cmath>

namespace engine::physics_content {
namespace {

Converter<float> Bounded(bool strict) {
  return [strict](const Json& j, float& out, std::string& error) {
    PlainError e;
    float v = 0;
    if (!ParsePlain(j, v, e)) {
      error = e.message;
      return false;
    }
    if (!std::isfinite(v) || (strict ? v <= 0.0f : v < 0.0f)) {
      error = std::string("expected a number ") + (strict ? "greater than 0" : "of 0 or more") + ", found " + j.dump();
      return false;
    }
    out = v;
    return true;
  };
}

}  // namespace

Converter<float> Positive() { return Bounded(true); }
Converter<float> NonNegative() { return Bounded(false); }

Converter<Vector3> NonNegativeVector() {
  return [](const Json& j, Vector3& out, std::string& error) {
    PlainError e;
    Vector3 v(0);
    if (!ParsePlain(j, v, e)) {
      error = e.message;
      return false;
    }
    // NaN fails the comparisons and so is rejected by the negated test; an infinite component
    // makes the sum infinite.
    if (!(v.x >= 0 && v.y >= 0 && v.z >= 0) || !std::isfinite(v.x + v.y + v.z)) {
      error = "expected three numbers of 0 or more, found " + j.dump();
      return false;
    }
    out = v;
    return true;
  };
}

Converter<int> Axis() {
  return [](const Json& j, int& out, std::string& error) {
    if (j.is_number_integer() && j.get<long long>() >= 0 && j.get<long long>() <= 2) {
      out = j.get<int>();
      return true;
    }
    if (j.is_string()) {
      std::string s = j.get<std::string>();
      if (s == "X" || s == "Y" || s == "Z") {
        // The three letters are consecutive, so "X" gives 0, "Y" gives 1 and "Z" gives 2.
        out = s[0] - 'X';
        return true;
      }
    }
    error = "expected an axis: 0, 1 or 2 (or \"X\", \"Y\", \"Z\"), found " + j.dump();
    return false;
  };
}

}  // namespace engine::physics_content
