/*
 * Converts sound recipes between JSON and ClipDescription and enforces their rules. FromJson walks
 * the tree with one Reader per object, and the first broken rule throws a ClipDescriptionError
 * carrying the JSON pointer. ToJson is the inverse, and both Validate and CacheKey are built on
 * it. A new field therefore has to be added to the reader, its list of allowed keys and the writer
 * together: one that is read but not written would be neither validated nor part of the cache key.
 */
#include "engine/audio/clip_description.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// Keeps messages short: a dump of 41 characters or more becomes its first 37 plus "...", 40 in
// all.
std::string Describe(const json& value) {
  std::string text = value.dump();
  return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

std::string Join(std::initializer_list<const char*> words) {
  std::string out;
  for (const char* w : words) out += (out.empty() ? "" : ", ") + std::string(w);
  return out;
}

// Walks one JSON object, remembering its path so every complaint says where it is.
class Reader {
 public:
  // Only the path is copied. The object and the context are held by reference, so both must
  // outlive the Reader; nested Readers point into the same JSON tree.
  Reader(const json& object, std::string path, const std::string& context)
      : m_object(object), m_path(std::move(path)), m_context(context) {}

  // An empty key blames the object itself rather than one of its members.
  [[noreturn]] void Fail(const std::string& key, const std::string& problem) const {
    throw ClipDescriptionError(m_context, key.empty() ? m_path : PathOf(key), problem);
  }

  void RequireObject() const {
    if (!m_object.is_object()) Fail("", "expected an object, found " + Describe(m_object));
  }

  // Call RequireObject first: on an array, items() would yield indexes as keys.
  void OnlyKeys(std::initializer_list<const char*> allowed) const {
    for (const auto& [key, value] : m_object.items()) {
      bool known = std::any_of(allowed.begin(), allowed.end(), [&name = key](const char* a) { return name == a; });
      if (!known) Fail(key, "unknown key (expected one of: " + Join(allowed) + ")");
    }
  }

  // A key holding null counts as present, so "gain": null is an error and does not select the
  // default.
  bool Has(const char* key) const { return m_object.contains(key); }
  const json& At(const char* key) const { return m_object.at(key); }
  // Escapes the key as JSON Pointer requires: key "a/b" under "/layers/0" gives "/layers/0/a~1b".
  // Working character by character keeps the "~" of an inserted "~1" from being escaped again.
  std::string PathOf(const std::string& key) const {
    std::string out = m_path + "/";
    for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return out;
  }
  const std::string& context() const { return m_context; }

  // A finite number in [min, max] (or (min, max] when minExclusive); `fallback` when the key is absent.
  float Number(const char* key, float fallback, double min, double max, bool minExclusive = false) const {
    // The fallback is returned without a range check, so callers may pass one outside the limits,
    // as "duration" does with 0.
    if (!Has(key)) return fallback;
    return NumberValue(key, min, max, minExclusive);
  }
  float RequiredNumber(const char* key, double min, double max, bool minExclusive = false) const {
    if (!Has(key)) Fail(key, "missing (expected a number)");
    return NumberValue(key, min, max, minExclusive);
  }

  // Maps a string to its enum value by exact, case-sensitive match. A value of another type and an
  // unknown word both end in the same Fail, which lists the accepted names; Fail never returns, so
  // no return statement follows it.
  template <class E>
  E Choice(const char* key, E fallback, std::initializer_list<std::pair<const char*, E>> choices,
           bool required = false) const {
    if (!Has(key)) {
      if (required) Fail(key, "missing (expected one of: " + Names(choices) + ")");
      return fallback;
    }
    const json& v = At(key);
    if (v.is_string()) {
      for (const auto& [name, value] : choices)
        if (v.get<std::string>() == name) return value;
    }
    Fail(key, "expected one of: " + Names(choices) + ", found " + Describe(v));
  }

 private:
  float NumberValue(const char* key, double min, double max, bool minExclusive) const {
    const json& v = At(key);
    if (!v.is_number()) Fail(key, "expected a number, found " + Describe(v));
    double d = v.get<double>();
    bool low = minExclusive ? d <= min : d < min;
    // The range is tested on the double, before narrowing. NaN compares false against both limits,
    // so only the isfinite test stops it.
    if (!std::isfinite(d) || low || d > max)
      Fail(key, minExclusive ? fmt::format("expected a number above {} and at most {}, found {}", min, max, Describe(v))
                             : fmt::format("expected a number from {} to {}, found {}", min, max, Describe(v)));
    return static_cast<float>(d);
  }

  template <class E>
  static std::string Names(std::initializer_list<std::pair<const char*, E>> choices) {
    std::string out;
    for (const auto& c : choices) out += (out.empty() ? "" : ", ") + std::string(c.first);
    return out;
  }

  const json& m_object;
  std::string m_path;
  const std::string& m_context;
};

// Applied to each time value on its own; ReadLayer also checks start plus duration against it.
constexpr double kMaxTime = ClipDescription::kMaxDuration;
constexpr double kMaxGain = 16.0;

// Serves both the whole clip and single layers. The cutoff limit follows the sample rate: 21609 Hz
// at 44100 and 23520 Hz at 48000. An absent key gives nullopt, while an empty object fails because
// "cutoff" is required.
std::optional<LowPass> ReadLowPass(const Reader& parent, const char* key, int sampleRate) {
  if (!parent.Has(key)) return std::nullopt;
  Reader r(parent.At(key), parent.PathOf(key), parent.context());
  r.RequireObject();
  r.OnlyKeys({"cutoff", "q"});
  LowPass lp;
  // Just under Nyquist: the filter's coefficients degenerate at exactly half the rate.
  lp.cutoff = r.RequiredNumber("cutoff", 0.0, sampleRate * 0.49, true);
  lp.q = r.Number("q", lp.q, 0.1, 20.0);
  return lp;
}

Envelope ReadEnvelope(const Reader& parent) {
  Envelope e;
  if (!parent.Has("envelope")) return e;
  Reader r(parent.At("envelope"), parent.PathOf("envelope"), parent.context());
  r.RequireObject();
  r.OnlyKeys({"attack", "decay", "sustain", "release", "curve"});
  e.attack = r.Number("attack", 0.0f, 0.0, kMaxTime);
  e.decay = r.Number("decay", 0.0f, 0.0, kMaxTime);
  // The default depends on e.decay, so decay has to be read before sustain.
  e.sustain = r.Number("sustain", e.decay > 0.0f ? 0.0f : 1.0f, 0.0, 1.0);
  e.release = r.Number("release", 0.0f, 0.0, kMaxTime);
  e.curve = r.Choice("curve", EnvelopeCurve::Linear,
                     {{"linear", EnvelopeCurve::Linear}, {"exponential", EnvelopeCurve::Exponential}});
  return e;
}

// Shared by tone and sweep layers. The words must match what ToString(Waveform) returns, or ToJson
// would write text that FromJson refuses.
constexpr std::initializer_list<std::pair<const char*, Waveform>> kWaves = {
    {"sine", Waveform::Sine}, {"square", Waveform::Square}, {"saw", Waveform::Saw}, {"triangle", Waveform::Triangle}};

// Reads one layer. The kind comes first because it decides which keys are allowed: "frequency" is
// unknown in a noise layer, and a sweep wants "from" and "to" instead. Fields the kind does not
// use keep their struct defaults.
ClipLayer ReadLayer(const json& value, const std::string& path, const std::string& context, int sampleRate) {
  Reader r(value, path, context);
  r.RequireObject();
  ClipLayer layer;
  layer.kind = r.Choice("kind", LayerKind::Tone,
                        {{"noise", LayerKind::Noise}, {"tone", LayerKind::Tone}, {"sweep", LayerKind::Sweep}}, true);
  // Oscillator frequencies may reach this value exactly (22050 Hz at 44100), unlike a low-pass
  // cutoff.
  const double nyquist = sampleRate * 0.5;
  switch (layer.kind) {
    case LayerKind::Noise:
      r.OnlyKeys({"kind", "noise", "start", "duration", "gain", "envelope", "lowPass"});
      layer.noise = r.Choice("noise", NoiseColor::White,
                             {{"white", NoiseColor::White}, {"pink", NoiseColor::Pink}, {"brown", NoiseColor::Brown}});
      break;
    case LayerKind::Tone:
      r.OnlyKeys({"kind", "wave", "frequency", "start", "duration", "gain", "envelope", "lowPass"});
      layer.wave = r.Choice("wave", Waveform::Sine, kWaves);
      layer.frequency = r.RequiredNumber("frequency", 0.0, nyquist, true);
      // LayerJson leaves this copy out for tones, so it does not affect the cache key.
      layer.endFrequency = layer.frequency;
      break;
    case LayerKind::Sweep:
      r.OnlyKeys({"kind", "wave", "from", "to", "glide", "start", "duration", "gain", "envelope", "lowPass"});
      layer.wave = r.Choice("wave", Waveform::Sine, kWaves);
      layer.frequency = r.RequiredNumber("from", 0.0, nyquist, true);
      layer.endFrequency = r.RequiredNumber("to", 0.0, nyquist, true);
      layer.glide = r.Choice("glide", Glide::Linear, {{"linear", Glide::Linear}, {"exponential", Glide::Exponential}});
      break;
  }
  layer.start = r.Number("start", 0.0f, 0.0, kMaxTime);
  layer.duration = r.RequiredNumber("duration", 0.0, kMaxTime, true);
  // Each value can pass alone while the sum does not: start 100 and duration 30 are both within
  // 120, yet the layer would end at 130 s.
  if (layer.start + layer.duration > kMaxTime)
    r.Fail("duration", fmt::format("the layer ends at {} s, after the longest clip allowed ({} s)",
                                   layer.start + layer.duration, kMaxTime));
  layer.gain = r.Number("gain", 1.0f, 0.0, kMaxGain);
  layer.envelope = ReadEnvelope(r);
  layer.lowPass = ReadLowPass(r, "lowPass", sampleRate);
  return layer;
}

// Shortest text that reads back as the same float, so keys and files stay clean ("0.3", not "0.30000001").
json Num(float v) { return std::stod(fmt::format("{}", v)); }

json LowPassJson(const LowPass& lp) { return json{{"cutoff", Num(lp.cutoff)}, {"q", Num(lp.q)}}; }

// Writes just the fields the layer's kind uses, matching the OnlyKeys lists in ReadLayer; an extra
// one would make Validate reject the layer as having an unknown key.
json LayerJson(const ClipLayer& l) {
  json j = {{"kind", ToString(l.kind)}, {"start", Num(l.start)}, {"duration", Num(l.duration)}, {"gain", Num(l.gain)}};
  switch (l.kind) {
    case LayerKind::Noise:
      j["noise"] = ToString(l.noise);
      break;
    case LayerKind::Tone:
      j["wave"] = ToString(l.wave);
      j["frequency"] = Num(l.frequency);
      break;
    case LayerKind::Sweep:
      j["wave"] = ToString(l.wave);
      j["from"] = Num(l.frequency);
      j["to"] = Num(l.endFrequency);
      j["glide"] = ToString(l.glide);
      break;
  }
  const Envelope& e = l.envelope;
  // Every envelope value is written, even defaults. Leaving out a sustain of 1 beside a decay of
  // 0.25 would read back as 0, and spelled-out defaults give the same key as omitted ones.
  j["envelope"] = {{"attack", Num(e.attack)}, {"decay", Num(e.decay)}, {"sustain", Num(e.sustain)},
                   {"release", Num(e.release)}, {"curve", ToString(e.curve)}};
  if (l.lowPass) j["lowPass"] = LowPassJson(*l.lowPass);
  return j;
}

}  // namespace

// The base class is initialised first, so the message is built from path and problem before they
// are moved into the members. Context "sound 'shot'" and path "/gain" give "sound 'shot': /gain:
// ...".
ClipDescriptionError::ClipDescriptionError(const std::string& context, std::string path, std::string problem)
    : ArgumentException((context.empty() ? "" : context + ": ") + (path.empty() ? "/" : path) + ": " + problem),
      m_path(std::move(path)), m_problem(std::move(problem)) {}

// These words are the file format: they must equal the names in the Choice tables, and changing
// one also changes cache keys.
const char* ToString(LayerKind kind) {
  switch (kind) {
    case LayerKind::Noise: return "noise";
    case LayerKind::Tone: return "tone";
    case LayerKind::Sweep: return "sweep";
  }
  // Reached only by a value outside the enum; Choice has no "?" entry, so Validate refuses it.
  return "?";
}
const char* ToString(NoiseColor color) {
  switch (color) {
    case NoiseColor::White: return "white";
    case NoiseColor::Pink: return "pink";
    case NoiseColor::Brown: return "brown";
  }
  return "?";
}
const char* ToString(Waveform wave) {
  switch (wave) {
    case Waveform::Sine: return "sine";
    case Waveform::Square: return "square";
    case Waveform::Saw: return "saw";
    case Waveform::Triangle: return "triangle";
  }
  return "?";
}
const char* ToString(EnvelopeCurve curve) { return curve == EnvelopeCurve::Linear ? "linear" : "exponential"; }
const char* ToString(Glide glide) { return glide == Glide::Linear ? "linear" : "exponential"; }

// An explicit duration wins even when layers end later. Otherwise layers ending at 0.3 and 0.5 s
// give 0.5, and no layers give 0.
float ClipDescription::Length() const {
  if (duration) return *duration;
  float end = 0.0f;
  for (const ClipLayer& l : layers) end = std::max(end, l.start + l.duration);
  return end;
}

int ClipDescription::FrameCount() const {
  // Rounds because a float can sit just under the intended value: 0.7f at 44100 comes to about
  // 30869.9995, which truncation would make 30869 instead of 30870. A very short length can round
  // to 0 frames.
  return static_cast<int>(std::lround(static_cast<double>(Length()) * sampleRate));
}

// The sample rate is read before the low-pass and the layers because their frequency limits derive
// from it.
ClipDescription ClipDescription::FromJson(const json& value, const std::string& context) {
  Reader r(value, "", context);
  r.RequireObject();
  r.OnlyKeys({"name", "sampleRate", "seed", "gain", "duration", "lowPass", "layers"});
  ClipDescription d;
  if (r.Has("name")) {
    if (!r.At("name").is_string()) r.Fail("name", "expected a string, found " + Describe(r.At("name")));
    d.name = r.At("name").get<std::string>();
  }
  if (r.Has("sampleRate")) {
    const json& v = r.At("sampleRate");
    // The integer test comes first, so 44100.0 is refused although its value matches.
    if (!v.is_number_integer() || (v.get<int64_t>() != 44100 && v.get<int64_t>() != 48000))
      r.Fail("sampleRate", "expected 44100 or 48000, found " + Describe(v));
    d.sampleRate = v.get<int>();
  }
  if (r.Has("seed")) {
    const json& v = r.At("seed");
    // A number above the int64 range wraps negative in get<int64_t>, so the lower bound catches
    // it: 18446744073709551615 reads as -1.
    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > std::numeric_limits<uint32_t>::max())
      r.Fail("seed", "expected a whole number from 0 to 4294967295, found " + Describe(v));
    d.seed = static_cast<uint32_t>(v.get<int64_t>());
  }
  d.gain = r.Number("gain", 1.0f, 0.0, kMaxGain);
  // Left unset when absent, so that Length falls back to the end of the layers.
  if (r.Has("duration")) d.duration = r.Number("duration", 0.0f, 0.0, kMaxTime, true);
  d.lowPass = ReadLowPass(r, "lowPass", d.sampleRate);
  if (!r.Has("layers")) r.Fail("layers", "missing (expected a list of noise, tone or sweep layers)");
  const json& layers = r.At("layers");
  if (!layers.is_array() || layers.empty())
    r.Fail("layers", "expected a non-empty list of layers, found " + Describe(layers));
  // Checked before any layer is read, so an oversized list fails without parsing its entries.
  if (layers.size() > kMaxLayers)
    r.Fail("layers", fmt::format("{} layers; a sound has at most {} layers", layers.size(), kMaxLayers));
  double layerSeconds = 0.0;
  for (size_t i = 0; i < layers.size(); ++i) {
    d.layers.push_back(ReadLayer(layers[i], fmt::format("/layers/{}", i), context, d.sampleRate));
    layerSeconds += d.layers.back().duration;
  }
  // Counts overlapping layers separately: three 50 s layers that all start at 0 make a 50 s clip
  // but add up to 150 s, and are refused.
  if (layerSeconds > kMaxLayerSeconds)
    r.Fail("layers", fmt::format("the layers add up to {} s of sound; a sound's layers add up to at most {} s",
                                 layerSeconds, kMaxLayerSeconds));
  return d;
}

// Throws on the first problem, which for a default-constructed description is its empty layer
// list. Only what ToJson writes gets checked, so a field unused by a layer's kind can hold any
// value.
void ClipDescription::Validate(const std::string& context) const {
  // One rule set: the code-built description goes through the same reader as a file would.
  ClipDescription reparsed = FromJson(ToJson(), context);
  (void)reparsed;
}

// Unset optionals and an empty name are omitted, not written as null, since the reader rejects
// null for them.
json ClipDescription::ToJson() const {
  json j = {{"sampleRate", sampleRate}, {"seed", seed}, {"gain", Num(gain)}};
  if (!name.empty()) j["name"] = name;
  if (duration) j["duration"] = Num(*duration);
  if (lowPass) j["lowPass"] = LowPassJson(*lowPass);
  json list = json::array();
  for (const ClipLayer& l : layers) list.push_back(LayerJson(l));
  j["layers"] = std::move(list);
  return j;
}

// The name is included, so equal recipes with different names get separate keys. dump() without
// indentation stays on one line and escapes newlines inside strings, which ClipCache needs because
// it stores the key as a single line of its file.
std::string ClipDescription::CacheKey() const { return ToJson().dump(); }

}  // namespace engine
