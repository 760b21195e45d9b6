/*
 * Drives AudioMixer directly, with no device or backend, and compares its output with samples
 * worked out by hand. A test starts voices on short clips, pulls frames with Mix, or skips time
 * with Advance, and then looks at the samples, the voice's position or whether it is still live.
 * Positions carry over from one Mix to the next, so the order of calls within a test matters.
 * Listener volume and pause are global state shared by all mixers, and the fixture resets them
 * around each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"

namespace engine {
namespace {

// A tiny rate keeps buffers short enough to compare sample by sample; at equal rates and pitch 1 the mixer
// steps whole frames, so the expected values are exact.
constexpr int kRate = 8;

AudioClipPtr Clip(std::vector<float> samples, int rate = kRate) { return AudioClip::Create("c", rate, std::move(samples)); }

class AudioMixerTest : public ::testing::Test {
 protected:
  void SetUp() override { AudioListener::ResetGlobals(); }
  void TearDown() override { AudioListener::ResetGlobals(); }

  std::vector<float> Mix(int frames, int channels = 1) {
    // Filled with 99, a value far outside the output range, so a sample that Mix fails to write
    // shows up at once.
    std::vector<float> out(static_cast<size_t>(frames * channels), 99.0f);
    mixer.Mix(out.data(), frames, channels);
    return out;
  }

  AudioMixer mixer{kRate};
};

void ExpectSamples(const std::vector<float>& actual, const std::vector<float>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "sample " << i;
}

TEST_F(AudioMixerTest, PlaysClipSamplesThenSilenceAndEnds) {
  VoiceId v = mixer.Start(1, Clip({0.1f, 0.2f, 0.3f, 0.4f}), {});
  ExpectSamples(Mix(6), {0.1f, 0.2f, 0.3f, 0.4f, 0.0f, 0.0f});
  EXPECT_FALSE(mixer.IsLive(v));
  EXPECT_EQ(mixer.LiveVoiceCount(), 0u);
}

TEST_F(AudioMixerTest, VoicesSumAndGainIsSourceVolumeTimesScaleTimesListener) {
  AudioListener::SetVolume(0.5f);
  VoiceSettings main;
  main.volume = 0.8f;
  VoiceSettings shot = main;
  shot.scale = 0.25f;
  shot.oneShot = true;
  mixer.Start(1, Clip({0.5f, 0.5f}), main);
  mixer.Start(1, Clip({1.0f, -1.0f}), shot);
  // 0.5*0.8*0.5 + 1*0.8*0.25*0.5 and 0.5*0.8*0.5 - 0.8*0.25*0.5
  ExpectSamples(Mix(2), {0.2f + 0.1f, 0.2f - 0.1f});
}

TEST_F(AudioMixerTest, ListenerVolumeScalesEverySample) {
  struct Case { float volume; float expected; };
  // Listener volume is limited to 0 to 1: 2.0 sounds like 1.0 and -1.0 like 0. Each case gets its
  // own mixer, so no voice from an earlier case adds to the sum.
  for (Case c : {Case{1.0f, 0.6f}, Case{0.5f, 0.3f}, Case{0.0f, 0.0f}, Case{2.0f, 0.6f}, Case{-1.0f, 0.0f}}) {
    AudioListener::SetVolume(c.volume);
    AudioMixer m(kRate);
    m.Start(1, Clip({0.6f, 0.6f, 0.6f}), {});
    std::vector<float> out(3);
    m.Mix(out.data(), 3, 1);
    for (float s : out) EXPECT_NEAR(s, c.expected, 1e-6f) << "listener volume " << c.volume;
  }
}

TEST_F(AudioMixerTest, ListenerPauseSilencesAndHoldsPosition) {
  mixer.Start(1, Clip({0.1f, 0.2f, 0.3f, 0.4f}), {});
  ExpectSamples(Mix(1), {0.1f});
  AudioListener::SetPause(true);
  ExpectSamples(Mix(3), {0.0f, 0.0f, 0.0f});
  // Advance moves voices without producing sound, and it too must do nothing while the listener is
  // paused: the next sample is still the second one.
  mixer.Advance(100);
  AudioListener::SetPause(false);
  ExpectSamples(Mix(3), {0.2f, 0.3f, 0.4f});
}

TEST_F(AudioMixerTest, OutputIsClamped) {
  mixer.Start(1, Clip({0.9f, -0.9f}), {});
  mixer.Start(2, Clip({0.9f, -0.9f}), {});
  // The raw sums are 1.8 and -1.8.
  ExpectSamples(Mix(2), {1.0f, -1.0f});
}

TEST_F(AudioMixerTest, LoopWrapsAroundAndKeepsPlaying) {
  VoiceSettings s;
  s.loop = true;
  VoiceId v = mixer.Start(1, Clip({0.1f, 0.2f, 0.3f}), s);
  ExpectSamples(Mix(7), {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f});
  mixer.Advance(3000);
  EXPECT_TRUE(mixer.IsLive(v));
  // 7 mixed and 3000 skipped frames make 3007, and 3007 % 3 = 1, so the voice stands at sample 1,
  // or 0.125 s. The time stays within the clip and does not count the loops.
  EXPECT_NEAR(mixer.TimeOf(v), (3007 % 3) / double(kRate), 1e-9);
  mixer.SetLoop(v, false);
  // With looping off, the voice plays samples 1 and 2 and then runs out, inside these three
  // frames.
  Mix(3);
  EXPECT_FALSE(mixer.IsLive(v));
}

TEST_F(AudioMixerTest, StopSilencesOneVoiceAndStopOwnerAllOfItsVoices) {
  VoiceId a = mixer.Start(1, Clip({0.1f, 0.1f}), {});
  mixer.Start(1, Clip({0.2f, 0.2f}), {});
  mixer.Start(2, Clip({0.4f, 0.4f}), {});
  mixer.Stop(a);
  // 0.2 + 0.4 remain once the 0.1 voice is stopped.
  ExpectSamples(Mix(1), {0.6f});
  mixer.StopOwner(1);
  ExpectSamples(Mix(1), {0.4f});
}

TEST_F(AudioMixerTest, StereoCopiesMonoToBothChannels) {
  mixer.Start(1, Clip({0.1f, 0.2f}), {});
  ExpectSamples(Mix(2, 2), {0.1f, 0.1f, 0.2f, 0.2f});
}

TEST_F(AudioMixerTest, PitchAndClipRateStepThroughTheClip) {
  VoiceSettings fast;
  fast.pitch = 2.0f;
  mixer.Start(1, Clip({0.0f, 0.1f, 0.2f, 0.3f, 0.4f}), fast);
  // Pitch 2 moves two samples a frame, reading 0, 2 and 4. The voice is then past its five samples
  // and adds nothing to the next mix.
  ExpectSamples(Mix(3), {0.0f, 0.2f, 0.4f});
  // A clip at half the output rate is stretched with linear interpolation.
  mixer.Start(2, Clip({0.0f, 0.4f}, kRate / 2), {});
  // Each output frame moves half a clip sample, to positions 0, 0.5, 1 and 1.5. The last lies
  // between 0.4 and the silence after the end, which gives 0.2.
  ExpectSamples(Mix(4), {0.0f, 0.2f, 0.4f, 0.2f});
}

TEST_F(AudioMixerTest, OwnerSettingsReachAllItsVoices) {
  VoiceId a = mixer.Start(7, Clip({0.5f, 0.5f, 0.5f, 0.5f}), {});
  mixer.SetOwnerVolume(7, 0.5f);
  ExpectSamples(Mix(1), {0.25f});
  mixer.SetOwnerMute(7, true);
  ExpectSamples(Mix(1), {0.0f});
  // Two frames have been mixed by now, one at half volume and one muted, and both count: 2 / 8 =
  // 0.25 s. The paused frame further down adds nothing.
  EXPECT_NEAR(mixer.TimeOf(a), 2.0 / kRate, 1e-9) << "a muted voice keeps time";
  mixer.SetOwnerMute(7, false);
  mixer.SetOwnerPaused(7, true);
  EXPECT_FALSE(mixer.OwnerSounding(7));
  ExpectSamples(Mix(1), {0.0f});
  EXPECT_NEAR(mixer.TimeOf(a), 2.0 / kRate, 1e-9) << "a paused voice holds";
  mixer.SetOwnerPaused(7, false);
  EXPECT_TRUE(mixer.OwnerSounding(7));
}

TEST_F(AudioMixerTest, StartTimeAndSetTimeMoveThePosition) {
  VoiceSettings s;
  s.startTime = 2.0 / kRate;
  VoiceId v = mixer.Start(1, Clip({0.1f, 0.2f, 0.3f, 0.4f}), s);
  // 2 / 8 s is sample 2, the third value of the clip.
  ExpectSamples(Mix(1), {0.3f});
  mixer.SetTime(v, 1.0 / kRate);
  ExpectSamples(Mix(1), {0.2f});
  mixer.SetTime(v, 100.0);  // clamped to the end
  ExpectSamples(Mix(1), {0.0f});
  EXPECT_FALSE(mixer.IsLive(v));
}

TEST_F(AudioMixerTest, FullVoiceTableReplacesOldestNonLoopingVoice) {
  VoiceSettings looping;
  looping.loop = true;
  VoiceId music = mixer.Start(1, Clip({0.0f}), looping);
  std::vector<VoiceId> shots;
  // Counts from 1 because the music already holds a slot, so the table is exactly full after this
  // loop.
  for (int i = 1; i < AudioMixer::kMaxVoices; ++i) shots.push_back(mixer.Start(2, Clip({0.0f, 0.0f}), {}));
  VoiceId extra = mixer.Start(2, Clip({0.0f, 0.0f}), {});
  EXPECT_NE(extra, 0u);
  EXPECT_TRUE(mixer.IsLive(music));
  // The music is older than any shot but loops, so the oldest shot gives up its slot.
  EXPECT_FALSE(mixer.IsLive(shots.front()));
  EXPECT_TRUE(mixer.IsLive(shots.back()));
  EXPECT_EQ(mixer.LiveVoiceCount(), static_cast<size_t>(AudioMixer::kMaxVoices));

  AudioMixer allLooping(kRate);
  for (int i = 0; i < AudioMixer::kMaxVoices; ++i) allLooping.Start(1, Clip({0.0f}), looping);
  // With only looping voices there is nothing to replace: the new sound is dropped and the id 0
  // means no voice.
  EXPECT_EQ(allLooping.Start(1, Clip({0.0f}), {}), 0u);
}

// A null clip is refused with id 0, while an empty clip is accepted and its voice ends in the
// first mix.
TEST_F(AudioMixerTest, EmptyClipAndNullClipEndAtOnce) {
  EXPECT_EQ(mixer.Start(1, nullptr, {}), 0u);
  VoiceId v = mixer.Start(1, Clip({}), {});
  ExpectSamples(Mix(2), {0.0f, 0.0f});
  EXPECT_FALSE(mixer.IsLive(v));
}

TEST_F(AudioMixerTest, CollectFinishedReleasesTheClip) {
  AudioClipPtr clip = Clip({0.1f});
  std::weak_ptr<const AudioClip> watch = clip;
  // Moving the pointer in leaves the mixer as the clip's only owner, so `watch` expires exactly
  // when the mixer lets go.
  mixer.Start(1, std::move(clip), {});
  Mix(2);
  EXPECT_FALSE(watch.expired()) << "the mixing side only marks the voice";
  mixer.CollectFinished();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace engine
