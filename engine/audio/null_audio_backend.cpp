/*
 * Turns elapsed seconds into whole frames for the mixer, which either just advances its voices or,
 * with capture on, mixes into a growing buffer. Plays are recorded separately as they are
 * reported.
 */
#include "engine/audio/null_audio_backend.h"

#include <cmath>
#include <cstddef>

#include <fmt/format.h>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"

namespace engine {

NullAudioBackend::NullAudioBackend(AudioMixer& mixer) : m_mixer(mixer) {}

void NullAudioBackend::OnPlay(const PlayRecord& record) {
  // Dropping the older half at once keeps the cost of a play constant on average.
  if (m_plays.size() >= MAX_RECORDED_PLAYS)
    m_plays.erase(m_plays.begin(), m_plays.begin() + static_cast<std::ptrdiff_t>(MAX_RECORDED_PLAYS / 2));
  m_plays.push_back(record);
  if (!Log::DebugEnabled()) return;
  Log::Debug(fmt::format("Sound: '{}' on '{}' at volume {:.2f}{}", record.clip,
                         record.source.empty() ? "no source" : record.source, record.volume * record.listenerVolume,
                         record.loop ? ", looping" : ""));
}

void NullAudioBackend::Advance(double seconds) {
  // Written as a negation so that NaN is turned away too.
  if (!(seconds > 0.0)) return;
  m_pendingFrames += seconds * m_mixer.outputRate();
  const double whole = std::floor(m_pendingFrames);
  // At 48000 Hz, 0.0101 s is 484.8 frames: 484 run now and 0.8 waits.
  m_pendingFrames -= whole;
  const int frames = static_cast<int>(whole);
  if (frames <= 0) return;
  m_framesAdvanced += frames;
  if (!m_capture) {
    m_mixer.Advance(frames);
    return;
  }
  size_t offset = m_captured.size();
  m_captured.resize(offset + static_cast<size_t>(frames) * kChannels);
  // The pointer is taken after the resize, which may move the buffer.
  m_mixer.Mix(m_captured.data() + offset, frames, kChannels);
}

}  // namespace engine
