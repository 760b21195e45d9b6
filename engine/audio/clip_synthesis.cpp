/*
 * Turns a layered clip description into samples. Each layer is rendered into a buffer of its own,
 * from a noise generator or a phase-driven oscillator, shaped by its envelope, optionally
 * low-passed, and added to the shared output at its start offset. Once the layers are summed, an
 * optional clip-wide low-pass, the clip gain and a clamp follow, in that order. Filters and noise
 * generators are made fresh for each use, so no signal state passes between layers or calls.
 */
#include "engine/audio/clip_synthesis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// splitmix64: tiny, fast, and identical everywhere.
class NoiseGenerator {
 public:
  // The layer index is mixed into the state so that noise layers sharing one clip seed do not play
  // identical samples.
  NoiseGenerator(uint32_t seed, size_t layerIndex)
      : m_state((static_cast<uint64_t>(seed) << 32) ^ (layerIndex * 0x9E3779B97F4A7C15ull) ^ 0xD1B54A32D192ED03ull) {}

  float White() {  // uniform in [-1, 1)
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits give 0..16777215; divided by 2^23 that is 0 to just under 2, and every step
    // fits a float exactly.
    return static_cast<float>(static_cast<double>(z >> 40) / static_cast<double>(1ull << 23) - 1.0);
  }

  // Three leaky integrators at spread poles approximate a -3 dB/octave slope; the scale keeps peaks about
  // inside [-1, 1] (RMS about 0.31, white's is 0.58).
  float Pink() {
    float w = White();
    m_b0 = 0.99765f * m_b0 + w * 0.0990460f;
    m_b1 = 0.96300f * m_b1 + w * 0.2965164f;
    m_b2 = 0.57000f * m_b2 + w * 1.0526913f;
    return (m_b0 + m_b1 + m_b2 + w * 0.1848f) * 0.18f;
  }

  // Leaky integration of white noise: -6 dB/octave, the leak keeping it from wandering off (RMS about 0.2).
  float Brown() {
    m_b0 = (m_b0 + 0.02f * White()) / 1.02f;
    return m_b0 * 3.5f;
  }

 private:
  uint64_t m_state;
  // Pink uses all three and Brown reuses the first, so one generator should serve a single colour.
  float m_b0 = 0.0f, m_b1 = 0.0f, m_b2 = 0.0f;
};

// Second-order low-pass (the common bilinear-transform design), transposed direct form II.
class LowPassFilter {
 public:
  LowPassFilter(const LowPass& lp, int sampleRate) {
    double w0 = kTwoPi * lp.cutoff / sampleRate;
    double alpha = std::sin(w0) / (2.0 * lp.q);
    double c = std::cos(w0);
    double a0 = 1.0 + alpha;
    // Dividing by a0 here spares Run a division per sample. The gain at 0 Hz comes out as exactly
    // one.
    m_b0 = (1.0 - c) * 0.5 / a0;
    m_b1 = (1.0 - c) / a0;
    m_b2 = m_b0;
    m_a1 = -2.0 * c / a0;
    m_a2 = (1.0 - alpha) / a0;
  }
  void Run(float* samples, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      double x = samples[i];
      double y = m_b0 * x + m_z1;
      // Must come before the m_z2 update, because it needs the previous sample's m_z2.
      m_z1 = m_b1 * x - m_a1 * y + m_z2;
      m_z2 = m_b2 * x - m_a2 * y;
      samples[i] = static_cast<float>(y);
    }
  }

 private:
  double m_b0, m_b1, m_b2, m_a1, m_a2;
  double m_z1 = 0.0, m_z2 = 0.0;
};

// 1 -> 0 over u in [0, 1]; the exponential form falls fast and then tails off, like a struck object.
float Fall(float u, EnvelopeCurve curve) {
  if (curve == EnvelopeCurve::Linear) return 1.0f - u;
  constexpr float k = 6.0f;
  static const float floor = std::exp(-k);
  // A bare exp(-6u) would stop at about 0.0025; subtracting that and rescaling makes the ends
  // exactly 1 and 0. Halfway, the result is about 0.047.
  return (std::exp(-k * u) - floor) / (1.0f - floor);
}

// Release multiplies whatever attack, decay or sustain gave, so an overlap causes no jump. With
// linear release 0.2, sustain 0.5 and duration 1, t = 0.9 gives 0.5 * 0.5 = 0.25. A zero attack or
// decay skips its branch and so its division.
float EnvelopeAt(const Envelope& e, float t, float duration) {
  float level = e.sustain;
  if (t < e.attack) {
    level = t / e.attack;
  } else if (t < e.attack + e.decay) {
    level = e.sustain + (1.0f - e.sustain) * Fall((t - e.attack) / e.decay, e.curve);
  }
  if (e.release > 0.0f) {
    float remaining = (duration - t) / e.release;
    if (remaining < 1.0f) level *= Fall(1.0f - std::max(remaining, 0.0f), e.curve);
  }
  return level;
}

// Band-limiting correction at a waveform's jump (t: phase in [0, 1), dt: phase step per sample).
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Oscillator(Waveform wave, double phase, double dt) {
  switch (wave) {
    case Waveform::Sine:
      return std::sin(kTwoPi * phase);
    case Waveform::Square: {
      double v = phase < 0.5 ? 1.0 : -1.0;
      double half = phase + 0.5;
      // The square jumps up at phase 0 and down at 0.5, hence a second, subtracted correction half
      // a period away.
      return v + PolyBlep(phase, dt) - PolyBlep(half - std::floor(half), dt);
    }
    case Waveform::Saw:
      return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    case Waveform::Triangle: {
      // Shifted a quarter period so it starts at zero going up, like the sine: no click at the start.
      double p = phase + 0.75;
      return 4.0 * std::abs(p - std::floor(p) - 0.5) - 1.0;
    }
  }
  return 0.0;
}

double FrequencyAt(const ClipLayer& layer, double u) {
  if (layer.kind != LayerKind::Sweep) return layer.frequency;
  if (layer.glide == Glide::Exponential)
    return layer.frequency * std::pow(static_cast<double>(layer.endFrequency) / layer.frequency, u);
  // Halfway from 100 to 400 Hz this gives 250, the exponential glide 200.
  return layer.frequency + (layer.endFrequency - layer.frequency) * u;
}

void RenderLayer(const ClipLayer& layer, size_t index, const ClipDescription& d, std::vector<float>& out) {
  const int rate = d.sampleRate;
  const size_t first = static_cast<size_t>(std::lround(static_cast<double>(layer.start) * rate));
  // Also keeps the subtraction below from wrapping around.
  if (first >= out.size()) return;
  const size_t frames =
      std::min(static_cast<size_t>(std::lround(static_cast<double>(layer.duration) * rate)), out.size() - first);
  std::vector<float> buffer(frames);
  NoiseGenerator noise(d.seed, index);
  double phase = 0.0;
  for (size_t i = 0; i < frames; ++i) {
    const float t = static_cast<float>(static_cast<double>(i) / rate);
    float s;
    if (layer.kind == LayerKind::Noise) {
      s = layer.noise == NoiseColor::White ? noise.White() : layer.noise == NoiseColor::Pink ? noise.Pink() : noise.Brown();
    } else {
      double dt = FrequencyAt(layer, t / layer.duration) / rate;
      s = static_cast<float>(Oscillator(layer.wave, phase, dt));
      // Summing steps keeps the wave continuous while a sweep changes its frequency; the wrap
      // keeps phase in the range PolyBlep expects.
      phase += dt;
      phase -= std::floor(phase);
    }
    buffer[i] = s * EnvelopeAt(layer.envelope, t, layer.duration);
  }
  if (layer.lowPass) LowPassFilter(*layer.lowPass, rate).Run(buffer.data(), buffer.size());
  for (size_t i = 0; i < frames; ++i) out[first + i] += buffer[i] * layer.gain;
}

}  // namespace

std::vector<float> SynthesizeClip(const ClipDescription& d) {
  std::vector<float> out(static_cast<size_t>(std::max(d.FrameCount(), 0)), 0.0f);
  for (size_t i = 0; i < d.layers.size(); ++i) RenderLayer(d.layers[i], i, d, out);
  if (d.lowPass) LowPassFilter(*d.lowPass, d.sampleRate).Run(out.data(), out.size());
  for (float& s : out) s = std::clamp(s * d.gain, -1.0f, 1.0f);
  return out;
}

}  // namespace engine
