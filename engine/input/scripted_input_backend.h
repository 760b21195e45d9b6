#pragma once
// Plays an InputScript: each poll is one frame; an event is delivered in its frame, or in the first frame that
// starts at or after its time. Frame start times add up the unscaled frame times the world ran with, so slow
// motion does not stretch a script.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/input/input_backend.h"
#include "engine/input/input_script.h"

namespace engine {

class ScriptedInputBackend final : public InputBackend {
 public:
  ScriptedInputBackend() = default;
  explicit ScriptedInputBackend(InputScript script);

  // Delivered in the next frame, after that frame's scripted events (tests).
  void Enqueue(const InputEvent& event) { m_queued.push_back(event); }

  void Poll(std::vector<InputEvent>& out) override;

  bool finished() const;             // every scripted event delivered
  int64_t framesPolled() const { return m_frame; }

 private:
  std::vector<ScriptedInputEvent> m_byFrame, m_byTime;  // each sorted by when, then script order
  size_t m_nextFrameEvent = 0, m_nextTimeEvent = 0;
  int64_t m_frame = 0;
  double m_frameStart = 0.0;
  void PressKeysOf(const std::string& text, std::vector<InputEvent>& out);

  std::vector<KeyCode> m_releaseNext;  // "key" taps go up one frame later
  std::vector<InputEvent> m_queued;
  std::vector<const ScriptedInputEvent*> m_due;
};

}  // namespace engine
