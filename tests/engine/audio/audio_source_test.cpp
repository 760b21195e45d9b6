/*
 * Runs AudioSource components in a real World and judges them by the samples the null backend
 * captured, its list of plays, the mixer's voice count and the source's own clock. Tests step the
 * world in 1/60 s frames and then look at the last mixed frame. The clips are constant-valued, so
 * a voice adds a known amount and the sum tells which voices were heard and how loud. The audio
 * system, the listener's volume and pause, and the clock are global, so the fixture sets them up
 * and resets them around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_frame_system.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;  // 735 mixer frames at 44100 Hz
constexpr size_t kFrameSamples = 735 * NullAudioBackend::kChannels;

// A clip whose samples all hold the same value, so checking a mix needs no waveform comparison:
// 0.1 s gives 4410 samples, which is 6 frames of kFrame.
AudioClipPtr Constant(const char* name, float value, float seconds) {
  return AudioClip::Create(name, 44100, std::vector<float>(static_cast<size_t>(seconds * 44100), value));
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    AudioListener::ResetGlobals();
    Audio::InitBackend(true);
    backend = Audio::System().nullBackend();
    ASSERT_NE(backend, nullptr);
    backend->SetCapture(true);
  }
  // The world goes first, so its sources are destroyed while the audio system they play through
  // still exists.
  void TearDown() override {
    world.reset();
    Audio::Shutdown();
    AudioListener::ResetGlobals();
    Time::Reset();
  }

  AudioSource* Source(const char* name = "Speaker") {
    return world->CreateGameObject(name)->AddComponent<AudioSource>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(kFrame);
  }
  // The samples of the last frame mixed.
  std::vector<float> LastFrame() const {
    const auto& c = backend->captured();
    // Captured samples pile up over the whole test, so just the tail is wanted. With nothing
    // captured n is 0 and the result is empty, which ExpectAll reports as a failure.
    size_t n = std::min(c.size(), kFrameSamples);
    return std::vector<float>(c.end() - static_cast<std::ptrdiff_t>(n), c.end());
  }
  static void ExpectAll(const std::vector<float>& samples, float value, const char* what) {
    ASSERT_FALSE(samples.empty()) << what;
    for (float s : samples) ASSERT_NEAR(s, value, 1e-5f) << what;
  }

  std::unique_ptr<World> world = std::make_unique<World>();
  NullAudioBackend* backend = nullptr;
  AudioClipPtr music = Constant("music", 0.1f, 0.5f);
  AudioClipPtr shot = Constant("shot", 0.2f, 0.1f);
};

TEST_F(AudioSourceTest, OneShotsOverlapOnOneSourceAndLeaveTheMainClipPlaying) {
  AudioSource* source = Source();
  source->SetClip(music);
  source->SetLoop(true);
  source->Play();
  // One-shot gain multiplies the clip: 0.1 + 0.2 * 0.5 + 0.2 * 1.0 = 0.4, which comes out only if
  // the second one-shot does not replace the first.
  source->PlayOneShot(shot, 0.5f);
  source->PlayOneShot(shot, 1.0f);
  Frames(1);
  ExpectAll(LastFrame(), 0.1f + 0.2f * 0.5f + 0.2f, "main clip and both one-shots");
  EXPECT_EQ(Audio::System().mixer().LiveVoiceCount(), 3u);
  Frames(7);  // the one-shots (0.1 s) are over
  ExpectAll(LastFrame(), 0.1f, "main clip alone");
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(Audio::System().mixer().LiveVoiceCount(), 1u);
}

TEST_F(AudioSourceTest, StopEndsTheMainClipAndOneShots) {
  AudioSource* source = Source();
  source->SetClip(music);
  source->Play();
  source->PlayOneShot(shot);
  Frames(1);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  Frames(1);
  ExpectAll(LastFrame(), 0.0f, "after Stop");
  EXPECT_EQ(Audio::System().mixer().LiveVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, OneShotAloneCountsAsPlayingUntilItEnds) {
  AudioSource* source = Source();
  source->PlayOneShot(shot);
  EXPECT_TRUE(source->isPlaying());
  Frames(7);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndPlainClipEnds) {
  AudioSource* looping = Source("Loop");
  looping->SetClip(shot);
  looping->SetLoop(true);
  looping->Play();
  AudioSource* once = Source("Once");
  once->SetClip(shot);
  once->Play();
  // 60 frames are 1 s, ten times the length of shot: the loop has wrapped repeatedly, and its time
  // must still lie in [0, 0.1).
  Frames(60);
  EXPECT_TRUE(looping->isPlaying());
  EXPECT_GE(looping->time(), 0.0f);
  EXPECT_LT(looping->time(), shot->length());
  EXPECT_FALSE(once->isPlaying());
  ExpectAll(LastFrame(), 0.2f, "only the loop");
}

TEST_F(AudioSourceTest, ListenerPauseSilencesAndStopsTime) {
  AudioSource* source = Source();
  source->SetClip(music);
  source->Play();
  Frames(2);
  float before = source->time();
  EXPECT_NEAR(before, 2 * kFrame, 1e-4f);
  AudioListener::SetPause(true);
  // The mixer keeps delivering frames during the pause, but silent ones; without them LastFrame
  // would still hold 0.1. The position stays at 2 frames and goes on to 3 after the pause, so the
  // ten paused frames are not skipped over.
  Frames(10);
  EXPECT_FLOAT_EQ(source->time(), before);
  ExpectAll(LastFrame(), 0.0f, "paused listener");
  AudioListener::SetPause(false);
  Frames(1);
  EXPECT_NEAR(source->time(), 3 * kFrame, 1e-4f);
  ExpectAll(LastFrame(), 0.1f, "resumed");
}

TEST_F(AudioSourceTest, ListenerAndSourceVolumeScaleTheOutput) {
  AudioSource* source = Source();
  source->SetClip(music);
  source->SetVolume(0.5f);
  source->Play();
  AudioListener::SetVolume(0.4f);
  Frames(1);
  ExpectAll(LastFrame(), 0.1f * 0.5f * 0.4f, "volume 0.5, listener 0.4");
  source->SetVolume(1.0f);
  Frames(1);
  ExpectAll(LastFrame(), 0.1f * 0.4f, "volume changed while playing");
  source->SetMute(true);
  float t = source->time();
  Frames(1);
  ExpectAll(LastFrame(), 0.0f, "muted");
  EXPECT_GT(source->time(), t) << "a muted source keeps time";
}

TEST_F(AudioSourceTest, PauseHoldsAndPlayResumes) {
  AudioSource* source = Source();
  source->SetClip(music);
  source->Play();
  Frames(3);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  float held = source->time();
  Frames(5);
  EXPECT_FLOAT_EQ(source->time(), held);
  // Play has two meanings: on a paused source it goes on from the held 3 frames (0.05 s), on a
  // playing one it starts again at 0.
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), held) << "Play after Pause resumes, it does not restart";
  Frames(1);
  source->Play();
  EXPECT_FLOAT_EQ(source->time(), 0.0f) << "Play while playing restarts";
}

TEST_F(AudioSourceTest, TimeSetBeforePlayIsTheStartAndIsClamped) {
  AudioSource* source = Source();
  source->SetClip(music);
  source->SetTime(0.25f);
  source->Play();
  EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
  source->SetTime(9.0f);
  EXPECT_NEAR(source->time(), music->length(), 1e-4f);
}

TEST_F(AudioSourceTest, DisablingOrDeactivatingStopsAndPlayOnAwakeRestarts) {
  AudioSource* source = Source();
  source->SetClip(music);
  source->SetLoop(true);
  source->Play();
  source->PlayOneShot(shot);
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Audio::System().mixer().LiveVoiceCount(), 0u);
  source->SetEnabled(true);
  EXPECT_TRUE(source->isPlaying()) << "play on awake: enabling starts the clip";
  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  // The flag matters when the object becomes active again, so it has to be cleared before that.
  source->SetPlayOnAwake(false);
  source->gameObject().SetActive(true);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceStops) {
  AudioSource* source = Source();
  source->SetClip(music);
  source->Play();
  world->Destroy(&source->gameObject());
  Frames(1);
  EXPECT_EQ(Audio::System().mixer().LiveVoiceCount(), 0u);
  Frames(1);
  ExpectAll(LastFrame(), 0.0f, "destroyed");
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipSetBeforeAwake) {
  // Inside the batch the components do not awake yet, which leaves time to set the clip and the
  // flag. Outside one, Source returns an already awake component without a clip, and play on awake
  // has nothing to start.
  world->BeginBatch();
  AudioSource* on = Source("On");
  on->SetClip(music);
  AudioSource* off = Source("Off");
  off->SetClip(music);
  off->SetPlayOnAwake(false);
  world->EndBatch();
  EXPECT_TRUE(on->isPlaying());
  EXPECT_FALSE(off->isPlaying());
  EXPECT_NE(world->GetSystem<AudioFrameSystem>(), nullptr);
}

TEST_F(AudioSourceTest, NewClipStopsTheMainClipButNotOneShots) {
  AudioSource* source = Source();
  source->SetClip(music);
  source->Play();
  source->PlayOneShot(shot);
  // Replacing the clip stops music but does not start the new one: the next frame holds 0.2, and
  // only after Play 0.3 + 0.2 = 0.5. Both checks fall within the 6 frames of shot.
  source->SetClip(Constant("other", 0.3f, 0.5f));
  Frames(1);
  ExpectAll(LastFrame(), 0.2f, "only the one-shot");
  source->Play();
  Frames(1);
  ExpectAll(LastFrame(), 0.5f, "new clip and the one-shot");
}

TEST_F(AudioSourceTest, NullBackendRecordsEveryPlay) {
  // Moves game time and frame count away from zero, so the recorded values below cannot match by
  // being left at their defaults.
  Frames(3);
  AudioSource* source = Source("Game SFX Channel 1");
  source->SetClip(music);
  source->SetVolume(0.7f);
  source->SetLoop(true);
  AudioListener::SetVolume(0.5f);
  source->Play();
  source->PlayOneShot(shot, 0.5f);
  const auto& plays = backend->plays();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].clip, "music");
  EXPECT_EQ(plays[0].source, "Game SFX Channel 1");
  EXPECT_FLOAT_EQ(plays[0].volume, 0.7f);
  EXPECT_FLOAT_EQ(plays[0].listenerVolume, 0.5f);
  EXPECT_FALSE(plays[0].oneShot);
  EXPECT_TRUE(plays[0].loop);
  EXPECT_DOUBLE_EQ(plays[0].time, Time::GameTimeD());
  EXPECT_EQ(plays[0].frame, Time::FrameCount());
  EXPECT_EQ(plays[1].clip, "shot");
  // A one-shot is recorded with its scale times the source volume, 0.5 * 0.7 = 0.35, and not as a
  // loop although the source loops. Listener volume is kept in its own field.
  EXPECT_FLOAT_EQ(plays[1].volume, 0.35f);
  EXPECT_TRUE(plays[1].oneShot);
  EXPECT_FALSE(plays[1].loop);
}

TEST_F(AudioSourceTest, SlowMotionDoesNotSlowSound) {
  AudioSource* source = Source();
  source->SetClip(music);
  source->Play();
  Time::SetTimeScale(0.1f);
  Frames(6);
  EXPECT_NEAR(source->time(), 6 * kFrame, 1e-4f);
}

TEST_F(AudioSourceTest, PitchSpeedsUpPlayback) {
  AudioSource* source = Source();
  source->SetClip(music);
  source->SetPitch(2.0f);
  source->Play();
  Frames(3);
  EXPECT_NEAR(source->time(), 6 * kFrame, 1e-4f);
}

TEST_F(AudioSourceTest, MisuseIsReportedAndIgnored) {
  LogCapture log;
  AudioSource* source = Source("Radio");
  source->PlayOneShot(nullptr);
  EXPECT_TRUE(log.Contains("PlayOneShot on 'Radio' was called without a clip"));
  source->SetClip(music);
  source->SetEnabled(false);
  source->Play();
  source->PlayOneShot(shot);
  EXPECT_EQ(log.Count("AudioSource on 'Radio' is disabled or inactive; Play ignored"), 1);
  EXPECT_EQ(log.Count("AudioSource on 'Radio' is disabled or inactive; PlayOneShot ignored"), 1);
  // Checked before enabling again, because enabling starts music by play on awake and could add an
  // entry.
  EXPECT_TRUE(backend->plays().empty());
  source->SetEnabled(true);
  // Takes away the clip that enabling has just started; Play then has nothing to play and the
  // source stays stopped.
  source->SetClip(nullptr);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ListenerGlobalsAreClamped) {
  struct Case { float in; float out; };
  // NaN compares false with any bound, so a plain min/max clamp could let it through; here it must
  // become 0.
  for (Case c : {Case{1.7f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.3f, 0.3f}, Case{std::nanf(""), 0.0f}}) {
    AudioListener::SetVolume(c.in);
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.out) << c.in;
  }
  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::pause());
  auto* listener = world->CreateGameObject("Camera")->AddComponent<AudioListener>();
  EXPECT_STREQ(listener->TypeName(), "AudioListener");
}

}  // namespace
}  // namespace engine
