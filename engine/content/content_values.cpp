// Readers of the plain field value types (numbers, vectors, colours, curves, gradients).
#include <cmath>
#include <limits>

#include "engine/content/type_registry.h"

namespace engine {

namespace {

// Returns false in every case, so a reader can report and leave in one statement. It overwrites
// the sub path: without one given, the error points at the value being read itself.
bool Fail(PlainError& e, const std::string& expected, const Json& found, std::string subPath = {}) {
  e.subPath = std::move(subPath);
  e.message = "expected " + expected + ", found " + JsonKindName(found);
  return false;
}

bool ReadFloat(const Json& j, float& out, PlainError& e, const std::string& subPath = {}) {
  if (!j.is_number()) return Fail(e, "a number", j, subPath);
  double d = j.get<double>();
  // The range is tested on the double, before narrowing: 1e39 is a fine double but has no float
  // value, and converting it would be undefined. On failure `out` keeps its old value.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    e.subPath = subPath;
    e.message = "number out of the range of a float";
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

// [x, y, ...] or {"x":.., "y":..}; n components.
bool ReadFloats(const Json& j, float* out, int n, PlainError& e, const char* what) {
  static const char* kNames[] = {"x", "y", "z", "w"};
  // Cuts the list of names to n components: n = 2 keeps 4 characters, "x, y", and n = 3 keeps 7,
  // "x, y, z". Both this text and kNames limit n to 4.
  std::string expected = std::string(what) + " [" + std::string("x, y, z, w").substr(0, 3 * n - 2) + "]";
  if (j.is_array()) {
    if (static_cast<int>(j.size()) != n) {
      // Sets the message only, as the missing component case below does, so the error must come in
      // with an empty sub path for the location to be right.
      e.message = "expected " + expected + ", found an array of " + std::to_string(j.size());
      return false;
    }
    // Writes straight into `out`, so a bad entry leaves the ones before it already changed.
    for (int i = 0; i < n; ++i)
      if (!ReadFloat(j[i], out[i], e, "/" + std::to_string(i))) return false;
    return true;
  }
  if (j.is_object()) {
    // Unknown names are looked for before missing ones, so a misspelt component is reported by its
    // own name. Only the first n names count: "z" is unknown in a Vector2.
    for (const auto& [key, value] : j.items()) {
      bool known = false;
      for (int i = 0; i < n; ++i) known |= key == kNames[i];
      if (!known) {
        e.subPath = JsonPathJoin("", key);
        e.message = "unknown component '" + key + "' of " + what;
        return false;
      }
    }
    for (int i = 0; i < n; ++i) {
      auto it = j.find(kNames[i]);
      if (it == j.end()) {
        e.message = std::string("missing component '") + kNames[i] + "' of " + what;
        return false;
      }
      if (!ReadFloat(*it, out[i], e, std::string("/") + kNames[i])) return false;
    }
    return true;
  }
  return Fail(e, expected, j);
}

// Keys of an object that must all be among `allowed`.
bool OnlyKeys(const Json& j, std::initializer_list<const char*> allowed, PlainError& e, const char* what) {
  for (const auto& [key, value] : j.items()) {
    bool ok = false;
    for (const char* a : allowed) ok |= key == a;
    if (!ok) {
      e.subPath = JsonPathJoin("", key);
      e.message = "unknown key '" + key + "' of " + what;
      return false;
    }
  }
  return true;
}

bool ReadKeyframe(const Json& j, Keyframe& k, PlainError& e) {
  if (j.is_array()) {
    // Tangents come as a pair or not at all, so three entries are refused.
    if (j.size() != 2 && j.size() != 4) {
      e.message = "expected a key [time, value] or [time, value, inTangent, outTangent]";
      return false;
    }
    float v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < j.size(); ++i)
      if (!ReadFloat(j[i], v[i], e, "/" + std::to_string(i))) return false;
    // With two entries the tangents are the zeros set above: [0.5, 2] gives time 0.5, value 2 and
    // both tangents 0.
    k = {v[0], v[1], v[2], v[3]};
    return true;
  }
  if (!j.is_object()) return Fail(e, "a key [time, value] or {\"time\":..,\"value\":..}", j);
  if (!OnlyKeys(j, {"time", "value", "inTangent", "outTangent"}, e, "a curve key")) return false;
  struct {
    const char* name;
    float* out;
    bool required;
  } parts[] = {{"time", &k.time, true}, {"value", &k.value, true}, {"inTangent", &k.inTangent, false},
               {"outTangent", &k.outTangent, false}};
  for (auto& p : parts) {
    auto it = j.find(p.name);
    if (it == j.end()) {
      // A tangent left out of the object form keeps what the caller's key already holds; it is not
      // set to zero here.
      if (!p.required) continue;
      e.message = std::string("missing '") + p.name + "' of a curve key";
      return false;
    }
    if (!ReadFloat(*it, *p.out, e, std::string("/") + p.name)) return false;
  }
  return true;
}

// Prefixes a nested error's sub path with where the nested value sits.
bool Nest(bool ok, PlainError& e, const std::string& prefix) {
  // The inner reader has run by the time this body does, so its sub path is already in `e` and the
  // prefix goes in front. "/1" under "/colors/2/color" becomes "/colors/2/color/1".
  if (!ok) e.subPath = prefix + e.subPath;
  return ok;
}

}  // namespace

std::string JsonKindName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    // Quotes at most 60 bytes of the string, which keeps a long text from filling the error line.
    case Json::value_t::string: return "a string \"" + j.get_ref<const std::string&>().substr(0, 60) + "\"";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unusable value";
  }
}

bool ParsePlain(const Json& j, bool& out, PlainError& e) {
  if (!j.is_boolean()) return Fail(e, "true or false", j);
  out = j.get<bool>();
  return true;
}

bool ParsePlain(const Json& j, int& out, PlainError& e) {
  if (j.is_number_integer()) {
    // The library stores signed and unsigned integers as separate kinds, and each is compared in
    // its own type. Read as signed, a huge unsigned value could turn negative and pass the upper
    // limit.
    if (j.is_number_unsigned() ? j.get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX)
                               : (j.get<long long>() < INT32_MIN || j.get<long long>() > INT32_MAX)) {
      e.message = "integer out of range";
      return false;
    }
    out = static_cast<int>(j.get<long long>());
    return true;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // A number written as a float is accepted when it is whole: 3.0 and 1e3 read as 3 and 1000,
    // while 2.5 is refused. The range test must come before the cast, which is undefined for
    // values an int cannot hold. 1e10 therefore ends in the "expected an integer" error.
    if (std::floor(d) == d && d >= INT32_MIN && d <= INT32_MAX) {
      out = static_cast<int>(d);
      return true;
    }
  }
  return Fail(e, "an integer", j);
}

bool ParsePlain(const Json& j, float& out, PlainError& e) { return ReadFloat(j, out, e); }

bool ParsePlain(const Json& j, double& out, PlainError& e) {
  if (!j.is_number()) return Fail(e, "a number", j);
  out = j.get<double>();
  return true;
}

bool ParsePlain(const Json& j, std::string& out, PlainError& e) {
  if (!j.is_string()) return Fail(e, "a string", j);
  out = j.get<std::string>();
  return true;
}

// These three pass the address of x and have the reader fill n floats from there, so the vector
// types must keep their components next to each other in x, y, z, w order.
bool ParsePlain(const Json& j, Vector2& out, PlainError& e) { return ReadFloats(j, &out.x, 2, e, "a Vector2"); }
bool ParsePlain(const Json& j, Vector3& out, PlainError& e) { return ReadFloats(j, &out.x, 3, e, "a Vector3"); }
bool ParsePlain(const Json& j, Vector4& out, PlainError& e) { return ReadFloats(j, &out.x, 4, e, "a Vector4"); }

bool ParsePlain(const Json& j, Vector2Int& out, PlainError& e) {
  if (!j.is_array() || j.size() != 2) return Fail(e, "a Vector2Int [x, y]", j);
  // Each entry goes through the int reader, so its rules hold here too: [2.0, 3] is accepted and
  // [2.5, 3] fails with sub path "/0".
  for (int i = 0; i < 2; ++i)
    if (!Nest(ParsePlain(j[i], out[i], e), e, "/" + std::to_string(i))) return false;
  return true;
}

bool ParsePlain(const Json& j, Quat& out, PlainError& e) {
  // The angles are read into a local first, so a failed read leaves the rotation unchanged. Since
  // they go through the vector reader, {"x":.., "y":.., "z":..} works as well as an array.
  Vector3 euler;
  if (!ReadFloats(j, &euler.x, 3, e, "a rotation in Euler degrees")) return false;
  out = Quaternion::Euler(euler);
  return true;
}

bool ParsePlain(const Json& j, Color& out, PlainError& e) {
  const char* kExpected = "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]";
  if (j.is_string()) {
    if (Color::FromHex(j.get_ref<const std::string&>().c_str(), out)) return true;
    return Fail(e, kExpected, j);
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha starts at 1, so [1, 0, 0] is an opaque red; the other three are always overwritten
    // because the array has at least three entries.
    float v[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i)
      if (!ReadFloat(j[i], v[i], e, "/" + std::to_string(i))) return false;
    out = Color(v[0], v[1], v[2], v[3]);
    return true;
  }
  return Fail(e, kExpected, j);
}

bool ParsePlain(const Json& j, Bounds& out, PlainError& e) {
  if (!j.is_object()) return Fail(e, "bounds {\"center\": [x, y, z], \"size\": [x, y, z]}", j);
  if (!OnlyKeys(j, {"center", "size"}, e, "bounds")) return false;
  // Both parts are optional and a missing one stays zero, so {} gives bounds of zero size at the
  // origin.
  Vector3 center{0}, size{0};
  if (auto it = j.find("center"); it != j.end() && !Nest(ParsePlain(*it, center, e), e, "/center")) return false;
  if (auto it = j.find("size"); it != j.end() && !Nest(ParsePlain(*it, size, e), e, "/size")) return false;
  out = Bounds(center, size);
  return true;
}

bool ParsePlain(const Json& j, AnimationCurve& out, PlainError& e) {
  if (j.is_array()) {
    // Keys are gathered in a local list and reach `out` only when every one was read. An empty
    // array is accepted and gives a curve without keys; the order of times is not checked here.
    std::vector<Keyframe> keys(j.size());
    for (size_t i = 0; i < j.size(); ++i)
      if (!Nest(ReadKeyframe(j[i], keys[i], e), e, "/" + std::to_string(i))) return false;
    out = AnimationCurve(std::move(keys));
    return true;
  }
  if (j.is_object() && j.size() == 1) {
    const auto& [key, value] = *j.items().begin();
    float v[4] = {0, 0, 0, 0};
    size_t n = key == "constant" ? 3 : 4;
    if ((key == "linear" || key == "easeInOut" || key == "constant") && value.is_array() && value.size() == n) {
      for (size_t i = 0; i < n; ++i)
        if (!ReadFloat(value[i], v[i], e, "/" + key + "/" + std::to_string(i))) return false;
      if (key == "linear") out = AnimationCurve::Linear(v[0], v[1], v[2], v[3]);
      else if (key == "easeInOut") out = AnimationCurve::EaseInOut(v[0], v[1], v[2], v[3]);
      else out = AnimationCurve::Constant(v[0], v[1], v[2]);
      return true;
    }
  }
  // An unknown curve name, a wrong count of numbers and an object with several keys all end here,
  // so the message lists every accepted form.
  return Fail(e, "a curve: an array of keys, {\"linear\": [t0, v0, t1, v1]}, {\"easeInOut\": [t0, v0, t1, v1]} or "
                 "{\"constant\": [t0, t1, value]}", j);
}

bool ParsePlain(const Json& j, Gradient& out, PlainError& e) {
  if (!j.is_object()) return Fail(e, "a gradient {\"colors\": [...], \"alphas\": [...], \"mode\": ...}", j);
  if (!OnlyKeys(j, {"colors", "alphas", "mode"}, e, "a gradient")) return false;
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  // The three parts are optional: whatever the object leaves out stays an empty key list or Blend.
  Gradient::Mode mode = Gradient::Mode::Blend;
  if (auto it = j.find("colors"); it != j.end()) {
    if (!it->is_array()) return Fail(e, "an array of {\"color\": .., \"time\": ..}", *it, "/colors");
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& k = (*it)[i];
      std::string at = "/colors/" + std::to_string(i);
      if (!k.is_object()) return Fail(e, "a colour key {\"color\": .., \"time\": ..}", k, at);
      if (!Nest(OnlyKeys(k, {"color", "time"}, e, "a colour key"), e, at)) return false;
      GradientColorKey key;
      // The colour is required, while a missing time keeps the default of GradientColorKey.
      if (!k.contains("color")) return Fail(e, "a colour key with \"color\"", k, at);
      if (!Nest(ParsePlain(k["color"], key.color, e), e, at + "/color")) return false;
      // ReadFloat is given the full sub path, so this is not wrapped in Nest, which would put the
      // prefix in twice.
      if (k.contains("time") && !ReadFloat(k["time"], key.time, e, at + "/time")) return false;
      colors.push_back(key);
    }
  }
  if (auto it = j.find("alphas"); it != j.end()) {
    if (!it->is_array()) return Fail(e, "an array of {\"alpha\": .., \"time\": ..}", *it, "/alphas");
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& k = (*it)[i];
      std::string at = "/alphas/" + std::to_string(i);
      if (!k.is_object()) return Fail(e, "an alpha key {\"alpha\": .., \"time\": ..}", k, at);
      if (!Nest(OnlyKeys(k, {"alpha", "time"}, e, "an alpha key"), e, at)) return false;
      GradientAlphaKey key;
      // Unlike the colour above, alpha may be left out and then keeps the default of its key type.
      if (k.contains("alpha") && !ReadFloat(k["alpha"], key.alpha, e, at + "/alpha")) return false;
      if (k.contains("time") && !ReadFloat(k["time"], key.time, e, at + "/time")) return false;
      alphas.push_back(key);
    }
  }
  if (auto it = j.find("mode"); it != j.end()) {
    // Comparing with a text is simply false for a value that is not a string, so a number or null
    // falls through to the error without a type test. The match is case-sensitive.
    if (*it == "Blend") mode = Gradient::Mode::Blend;
    else if (*it == "Fixed") mode = Gradient::Mode::Fixed;
    else return Fail(e, "\"Blend\" or \"Fixed\"", *it, "/mode");
  }
  out = Gradient(std::move(colors), std::move(alphas), mode);
  return true;
}

// Takes any value as it stands, null included, and cannot fail; checking its contents is left to
// whoever uses the field.
bool ParsePlain(const Json& j, Json& out, PlainError&) {
  out = j;
  return true;
}

}  // namespace engine
