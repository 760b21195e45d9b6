/*
 * Checks clip synthesis by measuring rendered samples, and the clip cache by counting its renders
 * and disk reads. The synthesis tests write descriptions as JSON, render them directly and judge
 * the result by length, sign changes, peak, RMS or roughness. The cache tests go through
 * AudioClip::FromDescription, where samples appear only once data() is called. ClipCache is a
 * single shared instance, so these tests clear it before they rely on its counters.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_cache.h"
#include "engine/audio/clip_synthesis.h"

namespace engine {
namespace {

ClipDescription ParseClip(const std::string& text) { return ClipDescription::FromJson(nlohmann::json::parse(text)); }
std::vector<float> Render(const std::string& text) { return SynthesizeClip(ParseClip(text)); }

// Counts sign flips between neighbours in the half-open range [from, to), with zero taken as
// positive. A plain wave flips twice per cycle, so the count is about twice the frequency times
// the seconds covered.
int SignChanges(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
  return n;
}

// Largest absolute sample in [from, to); an empty range gives 0.
float Peak(const std::vector<float>& s, size_t from, size_t to) {
  float p = 0.0f;
  for (size_t i = from; i < to; ++i) p = std::max(p, std::abs(s[i]));
  return p;
}

// Needs at least one sample, since the sum is divided by the size. It adds up in double so that a
// second of small squares keeps its precision.
float Rms(const std::vector<float>& s) {
  double sum = 0.0;
  for (float v : s) sum += double(v) * v;
  return static_cast<float>(std::sqrt(sum / s.size()));
}

// Mean absolute step between neighbours: high for bright noise, low for dark.
float Roughness(const std::vector<float>& s) {
  // There is one step fewer than there are samples, so the input needs at least two.
  double sum = 0.0;
  for (size_t i = 1; i < s.size(); ++i) sum += std::abs(s[i] - s[i - 1]);
  return static_cast<float>(sum / (s.size() - 1));
}

TEST(ClipSynthesisTest, LengthFollowsLayersOrDurationAndRate) {
  struct Case {
    const char* json;
    size_t frames;
  };
  // At the default 44100 Hz, 0.25 s gives 11025 frames. Without a clip duration the layer that
  // ends last decides: 0.4 + 0.1 = 0.5 s, or 22050. An explicit duration cuts a longer layer, so
  // 0.1 s gives 4410. At 48000 Hz, 0.5 s gives 24000.
  const Case cases[] = {
      {R"({"layers": [{"kind": "noise", "duration": 0.25}]})", 11025},
      {R"({"layers": [{"kind": "noise", "duration": 0.1}, {"kind": "noise", "start": 0.4, "duration": 0.1}]})", 22050},
      {R"({"duration": 0.1, "layers": [{"kind": "noise", "duration": 1}]})", 4410},
      {R"({"sampleRate": 48000, "layers": [{"kind": "tone", "frequency": 100, "duration": 0.5}]})", 24000},
  };
  for (const Case& c : cases) EXPECT_EQ(Render(c.json).size(), c.frames) << c.json;
}

TEST(ClipSynthesisTest, SameSeedSameSamplesOtherSeedOtherNoise) {
  const char* a = R"({"seed": 3, "layers": [{"kind": "noise", "noise": "pink", "duration": 0.2},
                                           {"kind": "sweep", "wave": "saw", "from": 50, "to": 2000, "duration": 0.2}]})";
  const char* b = R"({"seed": 4, "layers": [{"kind": "noise", "noise": "pink", "duration": 0.2},
                                           {"kind": "sweep", "wave": "saw", "from": 50, "to": 2000, "duration": 0.2}]})";
  std::vector<float> first = Render(a);
  EXPECT_EQ(Render(a), first);
  // The two descriptions differ only in the seed, so any difference comes from the noise.
  EXPECT_NE(Render(b), first);
  // Two identical noise layers in one clip draw different streams, so they do not simply double.
  std::vector<float> twice = Render(R"({"layers": [{"kind": "noise", "duration": 0.1, "gain": 0.5},
                                                   {"kind": "noise", "duration": 0.1, "gain": 0.5}]})");
  std::vector<float> once = Render(R"({"layers": [{"kind": "noise", "duration": 0.1}]})");
  // Had both layers drawn the same stream, 0.5x + 0.5x would equal the single full-gain layer
  // exactly.
  EXPECT_NE(twice, once);
}

TEST(ClipSynthesisTest, TonesHaveTheirFrequency) {
  for (const char* wave : {"sine", "square", "saw", "triangle"}) {
    std::vector<float> s = Render(std::string(R"({"layers": [{"kind": "tone", "wave": ")") + wave +
                                  R"(", "frequency": 100, "duration": 1}]})");
    // 100 cycles with two sign changes each make 200; the tolerance of 2 covers the clip's edges.
    EXPECT_NEAR(SignChanges(s, 0, s.size()), 200, 2) << wave;
    EXPECT_GT(Peak(s, 0, s.size()), 0.9f) << wave;
    EXPECT_LE(Peak(s, 0, s.size()), 1.0f) << wave;
  }
}

TEST(ClipSynthesisTest, SweepMovesFromStartToEndFrequency) {
  for (const char* glide : {"linear", "exponential"}) {
    std::vector<float> s = Render(std::string(R"({"layers": [{"kind": "sweep", "from": 100, "to": 1000, "glide": ")") +
                                  glide + R"(", "duration": 1}]})");
    // The sweep lasts 1 s, so each window covers 0.1 s at one end of it.
    const size_t tenth = s.size() / 10;
    int early = SignChanges(s, 0, tenth);
    int late = SignChanges(s, s.size() - tenth, s.size());
    // A linear glide averages 145 Hz over the first tenth (100 at the start, 190 at its end), so 2
    // * 145 / 10 = 29 changes. An exponential one reaches only about 126 Hz there and averages
    // about 112, which gives 22 in integer arithmetic.
    EXPECT_NEAR(early, glide == std::string("linear") ? 2 * 145 / 10 : 2 * 112 / 10, 4) << glide;
    // Over the last tenth the linear glide runs from 910 to 1000 Hz, on average 955, for 191
    // changes. The exponential one climbs from about 794 Hz and averages close to 890, for 178.
    EXPECT_NEAR(late, glide == std::string("linear") ? 2 * 955 / 10 : 2 * 890 / 10, 6) << glide;
  }
}

TEST(ClipSynthesisTest, EnvelopeShapesTheLevel) {
  // A 1 Hz square is +1 for its first half second: what comes out is the envelope itself.
  std::vector<float> s = Render(R"({"layers": [{"kind": "tone", "wave": "square", "frequency": 1, "duration": 0.4,
      "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.1}}]})");
  struct Point {
    float time;
    float level;
  };
  // One probe for each part of the envelope: halfway up the attack, at its top, halfway down from
  // 1 to the 0.5 sustain, on the sustain, and halfway through the release, which fills the last
  // 0.1 s of the layer.
  for (Point p : {Point{0.05f, 0.5f}, Point{0.1f, 1.0f}, Point{0.15f, 0.75f}, Point{0.25f, 0.5f}, Point{0.35f, 0.25f}})
    EXPECT_NEAR(s[static_cast<size_t>(p.time * 44100)], p.level, 1e-3f) << "at " << p.time << " s";
  EXPECT_NEAR(s.back(), 0.0f, 1e-3f);

  std::vector<float> hit = Render(R"({"layers": [{"kind": "tone", "wave": "square", "frequency": 1, "duration": 0.4,
      "envelope": {"decay": 0.2}}]})");
  std::vector<float> fast = Render(R"({"layers": [{"kind": "tone", "wave": "square", "frequency": 1, "duration": 0.4,
      "envelope": {"decay": 0.2, "curve": "exponential"}}]})");
  EXPECT_NEAR(hit[1], 1.0f, 1e-3f) << "no attack: full level at once";
  // Sample 4410 is at 0.1 s, half of the 0.2 s decay, so a linear fall stands at 0.5.
  EXPECT_NEAR(hit[4410], 0.5f, 1e-3f);
  EXPECT_LT(fast[4410], 0.1f) << "an exponential decay falls faster early on";
  // Sample 13230 is at 0.3 s, past the decay's end at 0.2 s; the silence must be exact, hence no
  // tolerance.
  EXPECT_EQ(hit[13230], 0.0f) << "after a decay without sustain the layer is silent";
}

TEST(ClipSynthesisTest, StartOffsetDelaysALayer) {
  std::vector<float> s = Render(R"({"layers": [{"kind": "noise", "start": 0.1, "duration": 0.1}]})");
  ASSERT_EQ(s.size(), 8820u);
  // The layer begins at sample 4410 (0.1 s), and nothing else sounds before it.
  EXPECT_EQ(Peak(s, 0, 4410), 0.0f);
  EXPECT_GT(Peak(s, 4410, s.size()), 0.5f);
}

TEST(ClipSynthesisTest, LowPassKeepsLowAndCutsHighFrequencies) {
  // The first filter belongs to the whole clip and the second to a single layer, so both places
  // are covered.
  std::vector<float> low = Render(R"({"lowPass": {"cutoff": 1000}, "layers": [{"kind": "tone", "frequency": 100, "duration": 0.5}]})");
  std::vector<float> high = Render(R"({"layers": [{"kind": "tone", "frequency": 8000, "duration": 0.5, "lowPass": {"cutoff": 300}}]})");
  // The first 0.1 s is skipped so that the filter's settling does not count. 100 Hz lies far below
  // the 1000 Hz cutoff and passes almost whole, while 8000 Hz lies far above 300 Hz and nearly
  // vanishes.
  EXPECT_NEAR(Peak(low, 4410, low.size()), 1.0f, 0.02f);
  EXPECT_LT(Peak(high, 4410, high.size()), 0.01f);
}

TEST(ClipSynthesisTest, NoiseColoursGetDarkerAndStayInRange) {
  std::vector<float> white = Render(R"({"layers": [{"kind": "noise", "noise": "white", "duration": 1}]})");
  std::vector<float> pink = Render(R"({"layers": [{"kind": "noise", "noise": "pink", "duration": 1}]})");
  std::vector<float> brown = Render(R"({"layers": [{"kind": "noise", "noise": "brown", "duration": 1}]})");
  EXPECT_GT(Roughness(white), 2.0f * Roughness(pink));
  EXPECT_GT(Roughness(pink), 2.0f * Roughness(brown));
  for (const auto* s : {&white, &pink, &brown}) {
    // Very quiet noise would also score low on roughness, so each colour must have a real level
    // for the comparison above to mean anything.
    EXPECT_GT(Rms(*s), 0.1f);
    EXPECT_LE(Peak(*s, 0, s->size()), 1.0f);
  }
}

TEST(ClipSynthesisTest, GainScalesAndOutputIsClamped) {
  std::vector<float> quiet = Render(R"({"gain": 0.25, "layers": [{"kind": "tone", "frequency": 100, "duration": 0.1}]})");
  std::vector<float> loud = Render(R"({"layers": [{"kind": "tone", "frequency": 100, "duration": 0.1, "gain": 16}]})");
  EXPECT_NEAR(Peak(quiet, 0, quiet.size()), 0.25f, 1e-3f);
  // A gain of 16 drives the sine far past full scale; the clamp makes the peak exactly 1, not
  // merely close to it.
  EXPECT_EQ(Peak(loud, 0, loud.size()), 1.0f);
}

TEST(ClipCacheTest, SameDescriptionSynthesisesOnce) {
  ClipCache::Instance().Clear();
  ClipDescription d = ParseClip(R"({"name": "blip", "layers": [{"kind": "tone", "frequency": 660, "duration": 0.05}]})");
  AudioClipPtr a = AudioClip::FromDescription(d);
  // The description goes through JSON and back, so the match rests on its content and not on the
  // object it came from.
  AudioClipPtr b = AudioClip::FromDescription(ParseClip(d.ToJson().dump()));
  EXPECT_EQ(a, b);
  // Known without rendering: content load renders nothing.
  EXPECT_EQ(a->name(), "blip");
  EXPECT_EQ(a->frequency(), 44100);
  // 0.05 s at 44100 Hz is 2205 samples, worked out from the description alone.
  EXPECT_EQ(a->samples(), 2205u);
  EXPECT_FLOAT_EQ(a->length(), 0.05f);
  EXPECT_EQ(ClipCache::Instance().SynthesisCount(), 0u);
  EXPECT_FALSE(a->rendered());
  // This first data() call renders the clip. The direct SynthesizeClip call bypasses the cache and
  // does not count, so the total below is 1.
  EXPECT_EQ(a->data(), SynthesizeClip(d));
  EXPECT_EQ(b->data(), a->data());
  EXPECT_TRUE(a->rendered());
  EXPECT_EQ(ClipCache::Instance().SynthesisCount(), 1u);

  // The seed is part of a clip's identity even for a pure tone that uses no noise.
  d.seed = 2;
  EXPECT_NE(AudioClip::FromDescription(d), a);
  EXPECT_EQ(ClipCache::Instance().Size(), 2u);
}

TEST(ClipCacheTest, InvalidDescriptionIsRefusedWithItsName) {
  ClipDescription d;
  d.name = "broken";
  try {
    AudioClip::FromDescription(d);
    // FAIL returns from the test and throws nothing, so the catch below cannot swallow it.
    FAIL() << "accepted a description without layers";
  } catch (const ClipDescriptionError& e) {
    EXPECT_EQ(std::string(e.what()), "sound 'broken': /layers: expected a non-empty list of layers, found []");
  }
}

// The disk folder: a second start reads what the first rendered; a file that is not exactly what this
// description renders to is ignored and written again, never played.
class ClipDiskCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "clip-cache-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and the
    // folder's name is read only afterwards.
    ASSERT_TRUE(mkdtemp(pattern.data()));
    folder = pattern;
    ClipCache::Instance().Clear();
    // The "clips" folder does not exist yet; the cache has to create it when it first writes.
    ClipCache::Instance().SetDiskFolder(folder / "clips", kMagic);
  }
  void TearDown() override {
    // The cache outlives the test, so it is detached from the folder before the folder is deleted.
    ClipCache::Instance().SetDiskFolder({}, {});
    ClipCache::Instance().Clear();
    std::filesystem::remove_all(folder);
  }
  // A fresh start: nothing in memory, the disk folder as it is.
  AudioClipPtr Start(const ClipDescription& d) {
    ClipCache::Instance().Clear();
    return AudioClip::FromDescription(d);
  }
  std::filesystem::path File(const ClipDescription& d) const { return folder / "clips" / ClipCache::FileName(d); }

  static constexpr const char* kMagic = "test-clip 1";
  std::filesystem::path folder;
  ClipDescription d = ParseClip(R"({"name": "hiss", "seed": 3, "layers": [{"kind": "noise", "duration": 0.02}]})");
};

TEST_F(ClipDiskCacheTest, SecondStartReadsTheRenderedClip) {
  std::vector<float> expected = SynthesizeClip(d);
  EXPECT_EQ(Start(d)->data(), expected);
  EXPECT_EQ(ClipCache::Instance().SynthesisCount(), 1u);
  ASSERT_TRUE(std::filesystem::exists(File(d)));
  EXPECT_EQ(Start(d)->data(), expected);
  // Start's Clear also zeroes the counters, so each count describes the latest start only.
  EXPECT_EQ(ClipCache::Instance().SynthesisCount(), 0u);
  EXPECT_EQ(ClipCache::Instance().DiskReadCount(), 1u);
  // Another description never reads this one's file.
  ClipDescription other = d;
  other.seed = 4;
  EXPECT_NE(ClipCache::FileName(other), ClipCache::FileName(d));
  EXPECT_EQ(Start(other)->data(), SynthesizeClip(other));
  EXPECT_EQ(ClipCache::Instance().DiskReadCount(), 0u);
}

TEST_F(ClipDiskCacheTest, DamagedOrForeignFilesAreRenderedAgain) {
  std::vector<float> expected = SynthesizeClip(d);
  Start(d)->data();
  std::string good;
  {
    std::ifstream in(File(d), std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  ClipDescription other = d;
  other.seed = 9;
  // A clip file holds the program's line, then the description's key line, then the samples. The
  // last case below swaps only the second line, so just the key can reveal the mismatch.
  const std::string otherKeyLine = other.CacheKey();
  struct Case {
    const char* what;
    std::string contents;
  };
  const Case cases[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() - 3)},
      {"longer than it says", good + "xyz"},
      {"another format", "test-clip 2" + good.substr(good.find('\n'))},
      {"another description's samples under this name",
       good.substr(0, good.find('\n') + 1) + otherKeyLine + good.substr(good.find('\n', good.find('\n') + 1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The inner block closes the stream, so the damaged contents are on disk before the next
      // start reads them.
      std::ofstream out(File(d), std::ios::binary | std::ios::trunc);
      out << c.contents;
    }
    EXPECT_EQ(Start(d)->data(), expected);
    // The first start rejects the file, renders and rewrites it; the second start then finds a
    // good file and reads it.
    EXPECT_EQ(ClipCache::Instance().SynthesisCount(), 1u);
    EXPECT_EQ(Start(d)->data(), expected) << "the file was written again";
    EXPECT_EQ(ClipCache::Instance().DiskReadCount(), 1u);
  }
}

TEST_F(ClipDiskCacheTest, AnUnwritableFolderCostsARenderNotAnError) {
  // The temporary stream closes at the end of this statement, leaving a plain file under which no
  // folder can be created.
  std::ofstream(folder / "blocked") << "a file where the folder should be";
  ClipCache::Instance().SetDiskFolder(folder / "blocked" / "clips", kMagic);
  EXPECT_EQ(Start(d)->data(), SynthesizeClip(d));
  EXPECT_EQ(Start(d)->data(), SynthesizeClip(d));
  // The second start had to render too, because the first could leave nothing on disk.
  EXPECT_EQ(ClipCache::Instance().SynthesisCount(), 1u);
}

// The program names its files' first line: one program's clip files are never read by another's (nor by a new
// layout), and the one that wrote them reads them again.
TEST_F(ClipDiskCacheTest, FilesWrittenUnderAnotherFirstLineAreRenderedAgain) {
  std::vector<float> expected = SynthesizeClip(d);
  Start(d)->data();
  ClipCache::Instance().SetDiskFolder(folder / "clips", "another-program-clip 1");
  EXPECT_EQ(Start(d)->data(), expected);
  EXPECT_EQ(ClipCache::Instance().SynthesisCount(), 1u) << "the other program's file was read";
  EXPECT_EQ(ClipCache::Instance().DiskReadCount(), 0u);
  std::ifstream in(File(d), std::ios::binary);
  std::string firstLine;
  std::getline(in, firstLine);
  EXPECT_EQ(firstLine, "another-program-clip 1") << "written again under the program's own line";
}

TEST_F(ClipDiskCacheTest, WarmUpRendersOnAWorkerWhatWasNotPlayed) {
  // With the disk off, rendering is the only source of samples, so the final count is exact.
  ClipCache::Instance().SetDiskFolder({}, {});
  AudioClipPtr played = Start(d);
  played->data();
  ClipDescription other = d;
  other.seed = 5;
  // Made without Start, whose Clear would drop the played clip and its count.
  AudioClipPtr waiting = AudioClip::FromDescription(other);
  ClipCache::Instance().WarmUp();
  EXPECT_EQ(waiting->data(), SynthesizeClip(other));  // waits for the worker or renders first, never twice
  ClipCache::Instance().WaitForWarmUp();
  // One render for the played clip and one for the waiting one, whichever thread did the latter.
  EXPECT_EQ(ClipCache::Instance().SynthesisCount(), 2u);
}

}  // namespace
}  // namespace engine
