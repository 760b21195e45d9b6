#include "engine/input/scripted_input_backend.h"

#include <algorithm>

#include "engine/core/time.h"

namespace engine {
namespace {

// Frame start times are sums of float frame times; a script time that lands on a frame boundary must not slip
// to the next frame through rounding.
constexpr double TIME_SLACK = 1e-6;

}  // namespace

ScriptedInputBackend::ScriptedInputBackend(InputScript script) {
  for (auto& e : script.events) (e.byTime ? m_byTime : m_byFrame).push_back(std::move(e));
  std::stable_sort(m_byFrame.begin(), m_byFrame.end(),
                   [](const ScriptedInputEvent& a, const ScriptedInputEvent& b) { return a.frame < b.frame; });
  std::stable_sort(m_byTime.begin(), m_byTime.end(),
                   [](const ScriptedInputEvent& a, const ScriptedInputEvent& b) { return a.time < b.time; });
}

// A window reports a key press with every typed character; scripted typing does the same, so a script
// shows what typing does to key shortcuts. Each key goes down once however often its character repeats.
void ScriptedInputBackend::PressKeysOf(const std::string& text, std::vector<InputEvent>& out) {
  for (char c : text) {
    std::optional<KeyCode> key = KeyForCharacter(c);
    if (!key || std::find(m_releaseNext.begin(), m_releaseNext.end(), *key) != m_releaseNext.end()) continue;
    out.push_back(InputEvent::Key(InputEventType::KeyDown, *key));
    m_releaseNext.push_back(*key);
  }
}

bool ScriptedInputBackend::finished() const {
  return m_nextFrameEvent == m_byFrame.size() && m_nextTimeEvent == m_byTime.size() && m_releaseNext.empty();
}

void ScriptedInputBackend::Poll(std::vector<InputEvent>& out) {
  for (KeyCode key : m_releaseNext) out.push_back(InputEvent::Key(InputEventType::KeyUp, key));
  m_releaseNext.clear();

  m_due.clear();
  while (m_nextFrameEvent < m_byFrame.size() && m_byFrame[m_nextFrameEvent].frame <= m_frame)
    m_due.push_back(&m_byFrame[m_nextFrameEvent++]);
  while (m_nextTimeEvent < m_byTime.size() && m_byTime[m_nextTimeEvent].time <= m_frameStart + TIME_SLACK)
    m_due.push_back(&m_byTime[m_nextTimeEvent++]);
  std::stable_sort(m_due.begin(), m_due.end(),
                   [](const ScriptedInputEvent* a, const ScriptedInputEvent* b) { return a->order < b->order; });
  for (const ScriptedInputEvent* e : m_due) {
    if (e->event.type == InputEventType::Text) PressKeysOf(e->event.text, out);
    out.push_back(e->event);
    if (e->tap) m_releaseNext.push_back(e->event.key);
  }

  out.insert(out.end(), m_queued.begin(), m_queued.end());
  m_queued.clear();
  ++m_frame;
  m_frameStart += Time::UnscaledDeltaTime();
}

}  // namespace engine
