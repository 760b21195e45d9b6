#pragma once
// Plays a world without a window: a virtual clock with a fixed frame time, a seed, a frame or time limit, an
// optional per-frame input feed (the scripted input backend) and a transcript of every log line.
// Same seed, same script, same transcript.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/frame_clock.h"
#include "engine/platform/run_transcript.h"

namespace engine {

class HeadlessRunner {
 public:
  struct Options {
    float frameTime = FrameClock::DEFAULT_FRAME_TIME;  // seconds per frame
    int64_t frames = -1;             // stop after this many frames (< 0: no frame limit)
    double seconds = -1;             // stop once this much virtual time has passed (< 0: no time limit)
    uint32_t seed = 0;
    bool keepTranscript = true;      // false: log lines are not collected (long runs)
  };

  HeadlessRunner(World& world, Options options);
  ~HeadlessRunner();
  HeadlessRunner(const HeadlessRunner&) = delete;
  HeadlessRunner& operator=(const HeadlessRunner&) = delete;

  // Called before each frame with the frame index (from 0) and the virtual time at its start.
  void SetBeforeFrame(std::function<void(int64_t frame, double time)> feed) { m_beforeFrame = std::move(feed); }
  // Asked after each frame; returning true ends the run early.
  void SetStopWhen(std::function<bool()> stop) { m_stopWhen = std::move(stop); }

  // Runs until a limit is reached; returns the number of frames run by this call.
  int64_t Run();
  void StepFrame();

  int64_t framesRun() const { return m_clock.frame(); }
  double virtualTime() const { return m_clock.time(); }
  // "<frame> <Type>: <message>" for every line logged during the run; frame numbers replace timestamps.
  const std::vector<std::string>& Transcript() const;
  // False when any part could not be written, up to and including the close.
  bool WriteTranscript(const std::string& path) const;

 private:
  World& m_world;
  Options m_options;
  FrameClock m_clock;
  std::unique_ptr<RunTranscript> m_transcript;
  std::function<void(int64_t, double)> m_beforeFrame;
  std::function<bool()> m_stopWhen;
};

}  // namespace engine
