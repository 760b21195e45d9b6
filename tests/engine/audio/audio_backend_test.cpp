#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/clip_cache.h"
#include "engine/audio/clip_description.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Chooses SDL's audio driver for one test and puts the environment back afterwards.
class AudioDriverScope {
 public:
  explicit AudioDriverScope(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) m_old = old, m_had = true;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~AudioDriverScope() {
    Audio::Shutdown();
    if (m_had) setenv("SDL_AUDIODRIVER", m_old.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::string m_old;
  bool m_had = false;
};

AudioClipPtr Loop() { return AudioClip::Create("hum", 44100, std::vector<float>(4410, 0.1f)); }

TEST(AudioBackendTest, HeadlessUsesTheNullBackendWithoutALine) {
  LogCapture log;
  Audio::InitBackend(true);
  EXPECT_NE(Audio::System().nullBackend(), nullptr);
  EXPECT_FALSE(Audio::System().backend().IsDevice());
  EXPECT_TRUE(log.Lines().empty());
  Audio::Shutdown();
  EXPECT_EQ(Audio::SystemIfAny(), nullptr);
}

// What a player would hear shows in a headless run as one debug line per sound: clip, channel, volume.
TEST(AudioBackendTest, HeadlessPlaysAreDebugLinesOnlyAtDebugLevel) {
  Audio::InitBackend(true);
  VoiceSettings shot;
  shot.oneShot = true;
  shot.volume = 0.5f;
  shot.scale = 0.8f;
  VoiceSettings looping;
  looping.loop = true;
  for (LogType level : {LogType::Debug, LogType::Log}) {
    SCOPED_TRACE(LogTypeName(level));
    ScopedSinkLevel scoped(level);
    LogCapture log;
    Audio::System().Play(1, "Game SFX Channel 2", Loop(), shot);
    Audio::System().Play(2, "", Loop(), looping);
    if (level != LogType::Debug) {
      EXPECT_TRUE(log.Lines().empty());
      continue;
    }
    ASSERT_EQ(log.Messages(), (std::vector<std::string>{"Sound: 'hum' on 'Game SFX Channel 2' at volume 0.40",
                                                        "Sound: 'hum' on 'no source' at volume 1.00, looping"}));
    EXPECT_EQ(log.Lines()[0].type, LogType::Debug);
  }
  Audio::Shutdown();
}

// A headless game runs for as long as it is asked to: its record of plays keeps the latest ones, in order, and
// stays bounded however many sounds are played.
TEST(AudioBackendTest, HeadlessRecordKeepsTheLatestPlaysAndStaysBounded) {
  Audio::InitBackend(true);
  NullAudioBackend* null = Audio::System().nullBackend();
  ASSERT_NE(null, nullptr);
  VoiceSettings shot;
  shot.oneShot = true;
  AudioClipPtr clip = AudioClip::Create("blip", 44100, std::vector<float>(8, 0.2f));
  const size_t total = NullAudioBackend::MAX_RECORDED_PLAYS * 3 + 7;
  size_t largest = 0;
  for (size_t i = 0; i < total; ++i) {
    Audio::System().Play(1, "Source " + std::to_string(i), clip, shot);
    largest = std::max(largest, null->plays().size());
  }
  EXPECT_LE(largest, NullAudioBackend::MAX_RECORDED_PLAYS);
  const std::vector<PlayRecord>& plays = null->plays();
  ASSERT_GE(plays.size(), NullAudioBackend::MAX_RECORDED_PLAYS / 2);
  // The kept plays are the latest ones, with none missing between them.
  std::vector<std::string> kept, latest;
  for (size_t k = 0; k < plays.size(); ++k) {
    kept.push_back(plays[k].source);
    latest.push_back("Source " + std::to_string(total - plays.size() + k));
  }
  EXPECT_EQ(kept, latest);
  Audio::Shutdown();
}

// A headless run without capture never hears its sounds, so it never renders them, yet the voices keep time
// by the clips' lengths; with capture on, the mix renders them when it reads them.
TEST(AudioBackendTest, HeadlessPlaysRenderOnlyWhatIsMixed) {
  for (bool capture : {false, true}) {
    SCOPED_TRACE(capture ? "capture" : "no capture");
    ClipCache::Instance().Clear();
    Audio::InitBackend(true);
    NullAudioBackend* null = Audio::System().nullBackend();
    ASSERT_NE(null, nullptr);
    null->SetCapture(capture);
    ClipDescription d = ClipDescription::FromJson(nlohmann::json::parse(
        R"({"name": "tick", "layers": [{"kind": "tone", "frequency": 440, "duration": 0.1}]})"));
    AudioClipPtr clip = AudioClip::FromDescription(d);
    VoiceSettings once;
    once.oneShot = true;
    VoiceId id = Audio::System().Play(1, "", clip, once);
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(clip->rendered());
    Audio::System().Tick(0.05);
    EXPECT_EQ(Audio::System().mixer().LiveVoiceCount(), 1u);
    Audio::System().Tick(0.06);
    Audio::System().Tick(0.0);
    EXPECT_EQ(Audio::System().mixer().LiveVoiceCount(), 0u) << "the voice ends with its clip";
    EXPECT_EQ(clip->rendered(), capture);
    if (capture) {
      float peak = 0.0f;
      for (float v : null->captured()) peak = std::max(peak, std::fabs(v));
      EXPECT_GT(peak, 0.1f) << "the captured mix holds the rendered tone";
    }
    Audio::Shutdown();
  }
  ClipCache::Instance().Clear();
}

TEST(AudioBackendTest, NoDeviceFallsBackToSilenceWithOneWarning) {
  AudioDriverScope driver("no-such-driver");
  LogCapture log;
  Audio::InitBackend(false);
  // The device opens beside the start; its outcome is logged once the game asks for the backend.
  Audio::System().backend();
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].type, LogType::Warning);
  EXPECT_EQ(log.Lines()[0].message.rfind("Audio: no audio device (", 0), 0u) << log.Lines()[0].message;
  NullAudioBackend* null = Audio::System().nullBackend();
  ASSERT_NE(null, nullptr);
  VoiceSettings looping;
  looping.loop = true;
  EXPECT_NE(Audio::System().Play(1, "", Loop(), looping), 0u);
  EXPECT_EQ(null->plays().size(), 1u);
}

// The device opens beside the start: the game plays at once, and the outcome shows at a later frame.
// Taking the driver down after a failed open would wait out its hot-plug thread's sleep (a tenth of a second) on
// the opening worker, and a short run's exit waits for that worker.
TEST(AudioBackendTest, ADeviceThatFailsToOpenLeavesTheDriverUp) {
  AudioDriverScope driver("alsa");
  AudioMixer mixer(44100);
  std::string error;
  if (!SdlAudioBackend::StartDriver(error)) GTEST_SKIP() << "no ALSA driver here: " << error;
  std::unique_ptr<SdlAudioBackend> device = SdlAudioBackend::OpenDevice(mixer, error);
  if (device) {
    device.reset();
    GTEST_SKIP() << "this machine has a sound device";
  }
  EXPECT_TRUE(SdlAudioBackend::DriverStarted()) << "the failed open took the driver down";
  SdlAudioBackend::StopDriver();
  EXPECT_FALSE(SdlAudioBackend::DriverStarted());
}

TEST(AudioBackendTest, GameFramesRunWhileTheDeviceOpensAndTheOutcomeIsLoggedOnce) {
  AudioDriverScope driver("no-such-driver");
  LogCapture log;
  Audio::InitBackend(false);
  VoiceSettings looping;
  looping.loop = true;
  VoiceId hum = Audio::System().Play(1, "", Loop(), looping);
  EXPECT_NE(hum, 0u);
  // A limit for a hang only: the loop ends as soon as the outcome is logged, however busy the machine.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < deadline && log.Lines().empty()) {
    Audio::System().Tick(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].message.rfind("Audio: no audio device (", 0), 0u) << log.Lines()[0].message;
  ASSERT_NE(Audio::System().nullBackend(), nullptr);
  // The voice started before the device gave up goes on in the null backend.
  EXPECT_TRUE(Audio::System().mixer().IsLive(hum));
  for (int i = 0; i < 3; ++i) Audio::System().Tick(1.0 / 60.0);  // less than the 0.1 s loop in all
  EXPECT_GT(Audio::System().mixer().TimeOf(hum), 0.0);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(AudioBackendTest, DeviceMixesOnItsOwnThreadWhileTheGameChangesVoices) {
  AudioDriverScope driver("dummy");
  LogCapture log;
  Audio::InitBackend(false);
  if (!Audio::System().backend().IsDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
  EXPECT_TRUE(log.Contains("Audio: dummy device, "));
  AudioMixer& mixer = Audio::System().mixer();
  VoiceSettings looping;
  looping.loop = true;
  VoiceId hum = Audio::System().Play(1, "", Loop(), looping);
  // The game thread keeps starting and stopping voices while the device thread mixes.
  AudioClipPtr blip = AudioClip::Create("blip", 44100, std::vector<float>(64, 0.2f));
  for (int i = 0; i < 2000; ++i) {
    VoiceId v = mixer.Start(2, blip, {});
    if (i % 3 == 0) mixer.Stop(v);
    if (i % 50 == 0) mixer.CollectFinished();
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);  // for a hang only
  double moved = 0.0;
  while (std::chrono::steady_clock::now() < deadline && (moved = mixer.TimeOf(hum)) <= 0.0)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GT(moved, 0.0) << "the device thread advanced the voice";
  EXPECT_TRUE(mixer.IsLive(hum));
}

}  // namespace
}  // namespace engine
