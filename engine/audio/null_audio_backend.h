#pragma once
// The backend of the headless runner and of tests: no device. Voices advance by the real frame time the
// world reports, and every play is recorded and, with debug lines on, logged (what a player would have heard).
// Only the latest plays are kept (at least the last MAX_RECORDED_PLAYS / 2): a headless game plays for as long as
// it runs, and a record of every sound would grow with every level.
// Optionally keeps the mixed output so tests can read samples.
#include <cstddef>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
 public:
  static constexpr int kChannels = 2;
  static constexpr size_t MAX_RECORDED_PLAYS = 4096;

  explicit NullAudioBackend(AudioMixer& mixer);

  const char* Name() const override { return "null"; }
  bool IsDevice() const override { return false; }
  void Advance(double seconds) override;
  void OnPlay(const PlayRecord& record) override;

  const std::vector<PlayRecord>& plays() const { return m_plays; }  // oldest first
  void ClearPlays() { m_plays.clear(); }

  // With capture on, Advance mixes real samples (interleaved stereo) and appends them to `captured()`.
  void SetCapture(bool on) { m_capture = on; }
  const std::vector<float>& captured() const { return m_captured; }
  void ClearCaptured() { m_captured.clear(); }
  int64_t framesAdvanced() const { return m_framesAdvanced; }

 private:
  AudioMixer& m_mixer;
  std::vector<PlayRecord> m_plays;
  std::vector<float> m_captured;
  bool m_capture = false;
  double m_pendingFrames = 0.0;  // fraction of a frame carried to the next Advance
  int64_t m_framesAdvanced = 0;
};

}  // namespace engine
