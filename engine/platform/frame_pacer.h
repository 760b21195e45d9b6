#pragma once
// Frame timing of the windowed runner, apart from any clock so it can be checked with made-up times
// (seconds). It holds frames to the target frame rate (a cap on top of whatever vsync does), measures each
// frame's time, and forgets time spent paused (minimised) so that the game does not jump when it comes back.
namespace engine {

class FramePacer {
 public:
  // <= 0: no cap.
  void SetTargetFrameRate(int framesPerSecond) { m_target = framesPerSecond; }
  int targetFrameRate() const { return m_target; }

  // How long to wait at `now` before the next frame may start; 0 when it is due or there is no cap.
  double WaitTime(double now) const;
  // A frame starts at `now`; returns the time since the previous frame start (the nominal frame time for the
  // first frame and the first after Resync).
  double BeginFrame(double now);
  // Forget the time since the last frame (after a pause).
  void Resync() { m_started = false; }

  static constexpr double kNominalFrame = 1.0 / 60.0;

 private:
  int m_target = -1;
  bool m_started = false;
  double m_lastStart = 0;  // when the previous frame started
  double m_due = 0;        // when the next frame may start under the cap
};

}  // namespace engine
