#pragma once
// A sound written as a short recipe: layers of noise, tones and frequency sweeps, each shaped by an envelope,
// summed, optionally low-passed, rendered to mono PCM at load. The JSON form (all times in seconds, frequencies
// in Hz):
//
//   { "name": "shot", "sampleRate": 44100, "seed": 7, "gain": 1.0, "duration": 0.5,
//     "lowPass": { "cutoff": 6000, "q": 0.707 },
//     "layers": [
//       { "kind": "noise", "noise": "white", "duration": 0.3, "gain": 0.9,
//         "envelope": { "attack": 0.001, "decay": 0.25, "curve": "exponential" } },
//       { "kind": "tone",  "wave": "sine", "frequency": 440, "start": 0.1, "duration": 0.2 },
//       { "kind": "sweep", "wave": "square", "from": 880, "to": 220, "glide": "exponential", "duration": 0.2 } ] }
//
// Everything but "layers" and each layer's "kind" and "duration" is optional. Unknown keys are errors, so a typo
// never silently changes a sound.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/errors.h"

namespace engine {

// A description that cannot be used. what() is "context: /json/pointer: problem" (the pointer "/" for the whole
// description), the same shape as content load errors, so a loader can report path and problem separately.
class ClipDescriptionError : public ArgumentException {
 public:
  ClipDescriptionError(const std::string& context, std::string path, std::string problem);
  const std::string& path() const { return m_path; }        // JSON pointer below the description, "" = all of it
  const std::string& problem() const { return m_problem; }  // "expected ..., found ..."

 private:
  std::string m_path;
  std::string m_problem;
};

enum class LayerKind { Noise, Tone, Sweep };
enum class NoiseColor { White, Pink, Brown };
enum class Waveform { Sine, Square, Saw, Triangle };
enum class EnvelopeCurve { Linear, Exponential };  // shape of the decay and release segments
enum class Glide { Linear, Exponential };          // how a sweep moves from start to end frequency

// Attack rises 0 -> 1, decay falls 1 -> sustain, the level holds, release falls to 0 over the layer's last
// `release` seconds. Left out, sustain is 1 when there is no decay and 0 when there is one, so
// { attack, decay } alone is the usual percussive hit.
struct Envelope {
  float attack = 0.0f;   // s
  float decay = 0.0f;    // s
  float sustain = 1.0f;  // level 0..1
  float release = 0.0f;  // s
  EnvelopeCurve curve = EnvelopeCurve::Linear;

  bool operator==(const Envelope&) const = default;
};

struct LowPass {
  float cutoff = 0.0f;  // Hz, below Nyquist
  float q = 0.7071f;    // resonance; 0.7071 is flat

  bool operator==(const LowPass&) const = default;
};

struct ClipLayer {
  LayerKind kind = LayerKind::Tone;
  NoiseColor noise = NoiseColor::White;  // noise layers
  Waveform wave = Waveform::Sine;        // tone and sweep layers
  float frequency = 440.0f;              // Hz, tone layers; sweeps start here
  float endFrequency = 440.0f;           // Hz, sweep layers
  Glide glide = Glide::Linear;
  float start = 0.0f;                    // s from the clip's start
  float duration = 0.0f;                 // s, > 0
  float gain = 1.0f;                     // linear
  Envelope envelope;
  std::optional<LowPass> lowPass;

  bool operator==(const ClipLayer&) const = default;
};

struct ClipDescription {
  static constexpr int kDefaultSampleRate = 44100;
  static constexpr float kMaxDuration = 120.0f;  // s; bounds the memory one bad file can ask for
  // Synthesis costs the sum of the layers' lengths: these bound the time one small file can make the load take.
  static constexpr size_t kMaxLayers = 32;
  static constexpr float kMaxLayerSeconds = 120.0f;  // s, all layers' durations added up

  std::string name;
  int sampleRate = kDefaultSampleRate;  // 44100 or 48000
  uint32_t seed = 1;                    // noise is a pure function of seed and layer index
  float gain = 1.0f;
  std::optional<float> duration;        // s; default: end of the last layer
  std::optional<LowPass> lowPass;
  std::vector<ClipLayer> layers;

  bool operator==(const ClipDescription&) const = default;

  // Length in seconds: `duration` when given, else the end of the latest layer.
  float Length() const;
  int FrameCount() const;

  // Throws ClipDescriptionError naming the JSON pointer (after `context`, e.g. a file name) and what was
  // expected. A parsed description is always valid.
  static ClipDescription FromJson(const nlohmann::json& json, const std::string& context = {});
  nlohmann::json ToJson() const;
  // Checks ranges of a description built in code; throws like FromJson.
  void Validate(const std::string& context = {}) const;
  // Canonical text of the description (sorted keys); equal descriptions give equal keys.
  std::string CacheKey() const;
};

const char* ToString(LayerKind kind);
const char* ToString(NoiseColor color);
const char* ToString(Waveform wave);
const char* ToString(EnvelopeCurve curve);
const char* ToString(Glide glide);

}  // namespace engine
