/*
 * Checks how ClipDescription turns JSON into a sound description: the fields and defaults it fills
 * in, the limits it enforces and the wording of its errors. Parse and ErrorOf carry the tests: the
 * first hands JSON text to FromJson, the second turns a refusal into its message. An error names
 * the place as a JSON pointer and then the problem, so cases can be compared as plain strings.
 * Going the other way, ToJson must give back an equal description with the same cache key.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/audio/clip_description.h"

namespace engine {
namespace {

using nlohmann::json;

ClipDescription Parse(const std::string& text, const std::string& context = {}) {
  return ClipDescription::FromJson(json::parse(text), context);
}

// Returns the refusal as text, or a marker that matches no expected message, so a wrongly accepted
// description shows up as a mismatch. Only ClipDescriptionError is caught: text that is not JSON
// at all throws the parser's own exception and fails the test.
std::string ErrorOf(const std::string& text, const std::string& context = {}) {
  try {
    Parse(text, context);
  } catch (const ClipDescriptionError& e) {
    return e.what();
  }
  return "(accepted)";
}

TEST(ClipDescriptionTest, ReadsEveryField) {
  ClipDescription d = Parse(R"({
    "name": "shot", "sampleRate": 48000, "seed": 42, "gain": 0.5, "duration": 0.75,
    "lowPass": {"cutoff": 6000, "q": 1.5},
    "layers": [
      {"kind": "noise", "noise": "pink", "start": 0.01, "duration": 0.3, "gain": 0.9,
       "envelope": {"attack": 0.001, "decay": 0.25, "curve": "exponential"}, "lowPass": {"cutoff": 3000}},
      {"kind": "tone", "wave": "triangle", "frequency": 440, "duration": 0.2,
       "envelope": {"attack": 0.01, "decay": 0.05, "sustain": 0.7, "release": 0.1}},
      {"kind": "sweep", "wave": "saw", "from": 880, "to": 110, "glide": "exponential", "duration": 0.5}
    ]})");
  EXPECT_EQ(d.name, "shot");
  EXPECT_EQ(d.sampleRate, 48000);
  EXPECT_EQ(d.seed, 42u);
  EXPECT_FLOAT_EQ(d.gain, 0.5f);
  EXPECT_FLOAT_EQ(d.Length(), 0.75f);
  // The top-level duration decides, 0.75 s * 48000 = 36000 frames, although the latest layer
  // already ends at 0.5 s.
  EXPECT_EQ(d.FrameCount(), 36000);
  ASSERT_TRUE(d.lowPass);
  EXPECT_FLOAT_EQ(d.lowPass->q, 1.5f);
  ASSERT_EQ(d.layers.size(), 3u);

  const ClipLayer& noise = d.layers[0];
  EXPECT_EQ(noise.kind, LayerKind::Noise);
  EXPECT_EQ(noise.noise, NoiseColor::Pink);
  EXPECT_FLOAT_EQ(noise.start, 0.01f);
  EXPECT_FLOAT_EQ(noise.envelope.sustain, 0.0f) << "attack/decay alone is a percussive hit";
  EXPECT_EQ(noise.envelope.curve, EnvelopeCurve::Exponential);
  ASSERT_TRUE(noise.lowPass);
  EXPECT_FLOAT_EQ(noise.lowPass->cutoff, 3000.0f);
  // No q was given for this layer, so it has the default; the 1.5 of the clip's own filter is not
  // inherited.
  EXPECT_NEAR(noise.lowPass->q, 0.7071f, 1e-4f);

  const ClipLayer& tone = d.layers[1];
  EXPECT_EQ(tone.wave, Waveform::Triangle);
  EXPECT_FLOAT_EQ(tone.frequency, 440.0f);
  EXPECT_FLOAT_EQ(tone.envelope.sustain, 0.7f);
  EXPECT_FLOAT_EQ(tone.envelope.release, 0.1f);

  const ClipLayer& sweep = d.layers[2];
  EXPECT_EQ(sweep.kind, LayerKind::Sweep);
  EXPECT_FLOAT_EQ(sweep.frequency, 880.0f);
  EXPECT_FLOAT_EQ(sweep.endFrequency, 110.0f);
  EXPECT_EQ(sweep.glide, Glide::Exponential);
}

TEST(ClipDescriptionTest, DefaultsAndLengthFromTheLatestLayer) {
  ClipDescription d = Parse(R"({"layers": [
      {"kind": "tone", "frequency": 200, "duration": 0.1},
      {"kind": "tone", "frequency": 300, "start": 0.2, "duration": 0.05}]})");
  EXPECT_EQ(d.sampleRate, 44100);
  EXPECT_EQ(d.seed, 1u);
  EXPECT_FLOAT_EQ(d.gain, 1.0f);
  EXPECT_FALSE(d.lowPass);
  EXPECT_EQ(d.layers[0].wave, Waveform::Sine);
  EXPECT_FLOAT_EQ(d.layers[0].envelope.sustain, 1.0f) << "no envelope: flat";
  // The length is the latest layer end, 0.2 + 0.05 = 0.25 s, not the 0.15 s the durations add up
  // to; at 44100 Hz that is 11025 frames.
  EXPECT_FLOAT_EQ(d.Length(), 0.25f);
  EXPECT_EQ(d.FrameCount(), 11025);
}

TEST(ClipDescriptionTest, JsonRoundTripKeepsTheDescriptionAndGivesOneKey) {
  const char* text = R"({"name": "n", "seed": 9, "lowPass": {"cutoff": 900}, "layers": [
      {"kind": "noise", "noise": "brown", "duration": 0.3, "envelope": {"attack": 0.01, "decay": 0.2}},
      {"kind": "sweep", "from": 100, "to": 300, "duration": 0.3, "gain": 0.3}]})";
  ClipDescription d = Parse(text);
  ClipDescription again = ClipDescription::FromJson(d.ToJson());
  EXPECT_EQ(again, d);
  EXPECT_EQ(again.CacheKey(), d.CacheKey());
  // 0.3 has no exact float value; widened to double and printed in full it would be
  // 0.30000001192092896, which makes the written JSON hard to read.
  EXPECT_EQ(d.ToJson()["layers"][1]["gain"].dump(), "0.3") << "floats are written in their short form";

  ClipDescription other = d;
  other.seed = 10;
  EXPECT_NE(other.CacheKey(), d.CacheKey());
}

// A description of `count` one-second noise layers.
std::string NoiseLayers(size_t count) {
  std::string layers;
  // One second each keeps 33 layers far below the 120 s total, so the layer count is the limit
  // that fails. The separator is written before all layers but the first.
  for (size_t i = 0; i < count; ++i) layers += std::string(i ? ", " : "") + R"({"kind": "noise", "duration": 1})";
  return R"({"layers": [)" + layers + "]}";
}

TEST(ClipDescriptionTest, BadDescriptionsNameThePathAndTheProblem) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Needs a name of its own: the table stores the pointer from c_str, which is valid as long as
  // this string lives.
  const std::string tooManyLayers = NoiseLayers(ClipDescription::kMaxLayers + 1);
  // Keys are checked per kind: frequency is fine on a tone and unknown on a noise layer. Some
  // limits look at more than one value: layers of 70 and 50.5 s each fit, but add up to 120.5 s,
  // and a layer of 30 s starting at 100 s ends at 130 s. A filter cutoff stops at 21609, a little
  // below the 22050 allowed for a tone.
  const Case cases[] = {
      {tooManyLayers.c_str(), "/layers: 33 layers; a sound has at most 32 layers"},
      {R"({"layers": [{"kind": "noise", "duration": 70}, {"kind": "tone", "frequency": 440, "duration": 50.5}]})",
       "/layers: the layers add up to 120.5 s of sound; a sound's layers add up to at most 120 s"},
      {R"([1])", "/: expected an object, found [1]"},
      {R"({})", "/layers: missing (expected a list of noise, tone or sweep layers)"},
      {R"({"layers": []})", "/layers: expected a non-empty list of layers, found []"},
      {R"({"layers": [5]})", "/layers/0: expected an object, found 5"},
      {R"({"layers": [{"duration": 1}]})", "/layers/0/kind: missing (expected one of: noise, tone, sweep)"},
      {R"({"layers": [{"kind": "buzz", "duration": 1}]})",
       "/layers/0/kind: expected one of: noise, tone, sweep, found \"buzz\""},
      {R"({"layers": [{"kind": "noise", "noise": "blue", "duration": 1}]})",
       "/layers/0/noise: expected one of: white, pink, brown, found \"blue\""},
      {R"({"layers": [{"kind": "tone", "wave": "sawtooth", "frequency": 1, "duration": 1}]})",
       "/layers/0/wave: expected one of: sine, square, saw, triangle, found \"sawtooth\""},
      {R"({"layers": [{"kind": "tone", "duration": 1}]})", "/layers/0/frequency: missing (expected a number)"},
      {R"({"layers": [{"kind": "tone", "frequency": 30000, "duration": 1}]})",
       "/layers/0/frequency: expected a number above 0 and at most 22050, found 30000"},
      {R"({"layers": [{"kind": "tone", "frequency": 440, "duration": 0}]})",
       "/layers/0/duration: expected a number above 0 and at most 120, found 0"},
      {R"({"layers": [{"kind": "tone", "frequency": 440, "duration": "1"}]})",
       "/layers/0/duration: expected a number, found \"1\""},
      {R"({"layers": [{"kind": "tone", "frequency": 440, "duration": 1, "volume": 1}]})",
       "/layers/0/volume: unknown key (expected one of: kind, wave, frequency, start, duration, gain, envelope, lowPass)"},
      {R"({"layers": [{"kind": "noise", "frequency": 440, "duration": 1}]})", "/layers/0/frequency: unknown key"},
      {R"({"layers": [{"kind": "sweep", "from": 440, "duration": 1}]})", "/layers/0/to: missing"},
      {R"({"layers": [{"kind": "noise", "start": 100, "duration": 30}]})",
       "/layers/0/duration: the layer ends at 130 s, after the longest clip allowed (120 s)"},
      {R"({"layers": [{"kind": "noise", "duration": 1, "gain": -0.5}]})",
       "/layers/0/gain: expected a number from 0 to 16, found -0.5"},
      {R"({"layers": [{"kind": "noise", "duration": 1, "envelope": {"sustain": 2}}]})",
       "/layers/0/envelope/sustain: expected a number from 0 to 1, found 2"},
      {R"({"layers": [{"kind": "noise", "duration": 1, "envelope": {"curve": "cubic"}}]})",
       "/layers/0/envelope/curve: expected one of: linear, exponential, found \"cubic\""},
      {R"({"layers": [{"kind": "noise", "duration": 1, "envelope": {"hold": 1}}]})",
       "/layers/0/envelope/hold: unknown key"},
      {R"({"layers": [{"kind": "noise", "duration": 1, "lowPass": {"cutoff": 30000}}]})",
       "/layers/0/lowPass/cutoff: expected a number above 0 and at most 21609, found 30000"},
      {R"({"lowPass": {"q": 1}, "layers": [{"kind": "noise", "duration": 1}]})", "/lowPass/cutoff: missing"},
      {R"({"sampleRate": 22050, "layers": [{"kind": "noise", "duration": 1}]})",
       "/sampleRate: expected 44100 or 48000, found 22050"},
      {R"({"seed": -1, "layers": [{"kind": "noise", "duration": 1}]})",
       "/seed: expected a whole number from 0 to 4294967295, found -1"},
      {R"({"name": 5, "layers": [{"kind": "noise", "duration": 1}]})", "/name: expected a string, found 5"},
      {R"({"duration": -1, "layers": [{"kind": "noise", "duration": 1}]})",
       "/duration: expected a number above 0 and at most 120, found -1"},
      {R"({"layer": [], "layers": [{"kind": "noise", "duration": 1}]})", "/layer: unknown key"},
      {R"({"layers": [{"kind": "noise", "duration": 1}, {"kind": "tone", "frequency": -3, "duration": 1}]})",
       "/layers/1/frequency: expected a number above 0"},
  };
  for (const Case& c : cases) {
    std::string error = ErrorOf(c.json);
    // rfind with position 0 can match only at the start, so a case may give just the first part of
    // a message, as with an unknown key whose list of expected keys is left out. A mismatch yields
    // npos.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.json << "\n  got: " << error << "\n  want: " << c.message;
  }
}

TEST(ClipDescriptionTest, DescriptionsAtTheLimitsAreAccepted) {
  EXPECT_EQ(ClipDescription::FromJson(nlohmann::json::parse(NoiseLayers(ClipDescription::kMaxLayers))).layers.size(),
            ClipDescription::kMaxLayers);
  // 70 + 50 s is exactly the 120 s allowed in total. The second layer ends at 60 s, so the clip is
  // 70 s long: overlap shortens the clip but not the sum.
  auto atTotal = nlohmann::json::parse(
      R"({"layers": [{"kind": "noise", "duration": 70}, {"kind": "noise", "start": 10, "duration": 50}]})");
  EXPECT_EQ(ClipDescription::FromJson(atTotal).Length(), 70.0f);
}

TEST(ClipDescriptionTest, ErrorsStartWithTheContextAndKeepPathAndProblemApart) {
  EXPECT_EQ(ErrorOf(R"({"layers": 3})", "content/sounds/shot.json"),
            "content/sounds/shot.json: /layers: expected a non-empty list of layers, found 3");
  try {
    Parse(R"({"layers": [{"kind": "noise", "duration": 1, "envelope": {"a/b": 1}}]})", "f.json");
    FAIL() << "accepted an unknown key";
  } catch (const ClipDescriptionError& e) {
    // A slash separates levels in a JSON pointer, so the unescaped key would read as b inside a.
    EXPECT_EQ(e.path(), "/layers/0/envelope/a~1b") << "keys are escaped as in any JSON pointer";
    EXPECT_EQ(e.problem().rfind("unknown key", 0), 0u);
  }
}

TEST(ClipDescriptionTest, ValidateChecksDescriptionsBuiltInCode) {
  ClipDescription d;
  ClipLayer layer;
  layer.duration = 0.5f;
  d.layers = {layer};
  EXPECT_NO_THROW(d.Validate());
  // Descriptions built in code have not passed FromJson, so Validate has to catch the same
  // mistakes. One thing is broken at a time: the rate is restored before the duration is spoiled,
  // so each throw has a single cause.
  d.sampleRate = 8000;
  EXPECT_THROW(d.Validate(), ClipDescriptionError);
  d.sampleRate = 44100;
  d.layers[0].duration = -1.0f;
  EXPECT_THROW(d.Validate(), ClipDescriptionError);
  d.layers.clear();
  EXPECT_THROW(d.Validate(), ClipDescriptionError);
}

}  // namespace
}  // namespace engine
