#pragma once
// The game's own clock of a run: every frame takes the same fixed time, whatever the machine's speed, and a
// frame or time limit ends the run at the same frame in every runner that keeps one.
#include <cstdint>

namespace engine {

class FrameClock {
 public:
  static constexpr float DEFAULT_FRAME_TIME = 1.0f / 60.0f;

  // A frame time of 0 or less is the default; a negative limit is none.
  FrameClock(float frameTime, int64_t frameLimit, double secondsLimit);

  float frameTime() const { return m_frameTime; }
  int64_t frame() const { return m_frame; }  // frames run
  double time() const { return m_time; }     // seconds run, counting the frame that has begun

  // The limit is reached: no further frame runs. A time limit ends the run before a frame that would take the
  // clock more than half a frame past it, so 5 s at 1/60 s is exactly 300 frames despite rounding.
  bool Ended() const { return Ended(m_frame, m_time); }
  // The frame about to begin is the last one the limit allows.
  bool NextIsLast() const { return Ended(m_frame + 1, m_time + m_frameTime); }

  void BeginFrame() { m_time += m_frameTime; }
  void EndFrame() { ++m_frame; }

 private:
  bool Ended(int64_t frame, double time) const;

  float m_frameTime;
  int64_t m_frameLimit;
  double m_secondsLimit;
  int64_t m_frame = 0;
  double m_time = 0;
};

}  // namespace engine
