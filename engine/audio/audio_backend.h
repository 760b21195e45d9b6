#pragma once
// Where mixed sound goes. A backend pulls frames from the mixer: the SDL one from its audio thread, the null
// one on the game thread as game frames pass. Both hear about each voice that starts.
#include <cstdint>
#include <string>

namespace engine {

class AudioMixer;

// One sound started, as seen from the game: what, how loud, from where, when.
struct PlayRecord {
  std::string clip;        // clip name
  std::string source;      // name of the source's object ("" when started without a source)
  float volume = 1.0f;     // source volume x one-shot scale, before the listener volume
  float listenerVolume = 1.0f;
  bool oneShot = false;
  bool loop = false;
  double time = 0.0;       // game time, s
  int64_t frame = 0;       // frame count
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  // A real device that mixes on its own thread.
  virtual bool IsDevice() const = 0;
  // Real seconds of the frame that just ran (game thread, once per frame).
  virtual void Advance(double /*seconds*/) {}
  virtual void OnPlay(const PlayRecord& /*record*/) {}
};

}  // namespace engine
