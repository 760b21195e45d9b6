// Cost of turning a sound description into PCM, of a cache hit, and of mixing one device buffer.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/clip_cache.h"
#include "engine/audio/clip_synthesis.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::ClipDescription;

// About what a gunshot takes: three layers, two filters, half a second.
const char* kShot = R"({"name": "shot", "seed": 11, "lowPass": {"cutoff": 9000}, "layers": [
  {"kind": "noise", "noise": "white", "duration": 0.35, "envelope": {"decay": 0.3, "curve": "exponential"},
   "lowPass": {"cutoff": 5000}},
  {"kind": "noise", "noise": "brown", "duration": 0.5, "envelope": {"decay": 0.45, "curve": "exponential"}},
  {"kind": "sweep", "from": 180, "to": 50, "glide": "exponential", "duration": 0.15, "envelope": {"decay": 0.15}}]})";

void BM_ParseDescription(benchmark::State& state) {
  const auto json = nlohmann::json::parse(kShot);
  for (auto _ : state) benchmark::DoNotOptimize(ClipDescription::FromJson(json));
}
BENCHMARK(BM_ParseDescription);

void BM_SynthesizeShot(benchmark::State& state) {
  const ClipDescription d = ClipDescription::FromJson(nlohmann::json::parse(kShot));
  for (auto _ : state) benchmark::DoNotOptimize(engine::SynthesizeClip(d));
  state.SetItemsProcessed(state.iterations() * d.FrameCount());
}
BENCHMARK(BM_SynthesizeShot)->Unit(benchmark::kMicrosecond);

void BM_CachedClip(benchmark::State& state) {
  const ClipDescription d = ClipDescription::FromJson(nlohmann::json::parse(kShot));
  AudioClip::FromDescription(d);
  for (auto _ : state) benchmark::DoNotOptimize(AudioClip::FromDescription(d));
}
BENCHMARK(BM_CachedClip);

// One 512-frame stereo device buffer with N voices; even voices resample (pitch 1.1) to cover that path.
void BM_MixBuffer(benchmark::State& state) {
  AudioMixer mixer(44100);
  auto clip = AudioClip::Create("tone", 44100, std::vector<float>(44100, 0.01f));
  for (int i = 0; i < state.range(0); ++i) {
    engine::VoiceSettings s;
    s.loop = true;
    s.pitch = i % 2 ? 1.0f : 1.1f;
    mixer.Start(static_cast<uint64_t>(i), clip, s);
  }
  std::vector<float> out(512 * 2);
  for (auto _ : state) {
    mixer.Mix(out.data(), 512, 2);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 512 * state.range(0));
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(64);

}  // namespace
