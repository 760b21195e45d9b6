/*
 * Edits a UTF-8 string from the typed text and key state that arrive with each update of the
 * selected object. Caret positions and the limit count code points, and are turned into byte
 * offsets just before the string is changed. Selection drives focus: being selected starts
 * editing, and losing selection, being disabled, submitting or cancelling all end it through one
 * method that reports the end once. Each edit pushes the text to the display component at once,
 * while the caret is shown by the late update.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// UTF-8 continuation bytes have the bit form 10xxxxxx: 0xA9 is one, while the lead byte 0xC3 and
// plain ASCII are not.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

int CodePointCount(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

// Byte offset of code point `index` (the end for an index past the last one).
size_t ByteOffset(const std::string& s, int index) {
  // In "aéb", bytes 61 C3 A9 62, index 1 gives byte 1 and index 2 gives byte 3, because A9 is
  // passed over without counting.
  size_t i = 0;
  for (int n = 0; i < s.size(); ++i) {
    if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
    if (n++ == index) return i;
  }
  return s.size();
}

// The code points of typed text, one string each.
std::vector<std::string> CodePoints(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A stray continuation byte at the very start opens an entry of its own, so back() is never
    // called on an empty vector.
    if (!IsContinuation(static_cast<unsigned char>(s[i])) || out.empty()) out.emplace_back();
    out.back() += s[i];
  }
  return out;
}

}  // namespace

void InputField::SetText(const std::string& value) {
  if (value == m_text) return;
  SetTextWithoutNotify(value);
  onValueChanged.Invoke(m_text);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
  m_text = value;
  // The cut falls on a code point boundary, so no character is split. The caret is limited
  // afterwards, against the shortened text.
  if (characterLimit > 0 && CodePointCount(m_text) > characterLimit) m_text.resize(ByteOffset(m_text, characterLimit));
  m_caret = std::min(m_caret, CodePointCount(m_text));
  ShowText();
}

void InputField::SetCaretPosition(int position) {
  m_caret = std::clamp(position, 0, CodePointCount(m_text));
  // Restarting the blink keeps the caret visible right after each move or edit.
  m_blinkStart = Time::RealTimeSinceStartup();
}

void InputField::ActivateInputField() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  // Select comes back into this method through OnSelect, with the field now selected, and that
  // inner call does the focusing. The check after it stops the outer call from repeating the work.
  if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != &gameObject()) {
    Select();  // focuses through OnSelect
    if (m_focused) return;
  }
  if (m_focused) return;
  m_focused = true;
  Input::State().SetTextFocus(this, true);
  m_originalText = m_text;
  m_repeatKey = KeyCode::None;
  SetCaretPosition(CodePointCount(m_text));
  ShowText();
}

// A field destroyed while focused must not leave the game's keys switched off.
InputField::~InputField() { Input::State().SetTextFocus(this, false); }

void InputField::DeactivateInputField() {
  if (!m_focused) return;
  // Cleared before any callback runs, so a handler that deactivates the field again returns early
  // and onEndEdit is not repeated.
  m_focused = false;
  Input::State().SetTextFocus(this, false);
  m_repeatKey = KeyCode::None;
  ShowText();
  onEndEdit.Invoke(m_text);
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::OnPointerDown(PointerEventData& data) { Selectable::OnPointerDown(data); }

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect(BaseEventData& data) {
  Selectable::OnSelect(data);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& data) {
  DeactivateInputField();
  Selectable::OnDeselect(data);
}

bool InputField::Pressed(const BaseEventData& data, KeyCode key) {
  const InputState& in = *data.input;
  // One key repeats at a time, and a newer press takes over. Pressed at 10.0 s, a held key acts
  // again at 10.5, then about every 0.05 s, at most once per call.
  if (in.KeyDown(key)) {
    m_repeatKey = key;
    m_repeatAt = data.realTime + KEY_REPEAT_DELAY;
    return true;
  }
  if (m_repeatKey != key || !in.Key(key) || data.realTime < m_repeatAt) return false;
  m_repeatAt += KEY_REPEAT_INTERVAL;
  if (m_repeatAt < data.realTime) m_repeatAt = data.realTime + KEY_REPEAT_INTERVAL;  // after a long frame
  return true;
}

void InputField::OnUpdateSelected(BaseEventData& data) {
  if (!m_focused || !data.input) return;
  data.Use();
  const InputState& in = *data.input;
  for (const std::string& cp : CodePoints(in.inputString())) {
    unsigned char c = static_cast<unsigned char>(cp[0]);
    // Typed characters after a line break in the same frame are dropped, since submitting ends the
    // edit.
    if (c == '\n' || c == '\r') return Submit();
    if (c == '\b') {
      if (m_caret > 0) Erase(m_caret - 1, 1);
      continue;
    }
    if (c < 0x20 || c == 0x7F) continue;
    Insert(cp);
  }
  if (in.KeyDown(KeyCode::Return) || in.KeyDown(KeyCode::KeypadEnter)) return Submit();
  if (in.KeyDown(KeyCode::Escape)) return Cancel();
  // Pressed is called before the caret test, so the repeat timer keeps running even when there is
  // nothing to erase.
  if (Pressed(data, KeyCode::Backspace) && m_caret > 0) Erase(m_caret - 1, 1);
  if (Pressed(data, KeyCode::Delete) && m_caret < CodePointCount(m_text)) Erase(m_caret, 1);
  if (Pressed(data, KeyCode::LeftArrow)) SetCaretPosition(m_caret - 1);
  if (Pressed(data, KeyCode::RightArrow)) SetCaretPosition(m_caret + 1);
  if (in.KeyDown(KeyCode::Home)) SetCaretPosition(0);
  if (in.KeyDown(KeyCode::End)) SetCaretPosition(CodePointCount(m_text));
}

void InputField::Insert(const std::string& utf8) {
  // At the limit the character is refused with no caret move and no event.
  if (characterLimit > 0 && CodePointCount(m_text) >= characterLimit) return;
  m_text.insert(ByteOffset(m_text, m_caret), utf8);
  SetCaretPosition(m_caret + 1);
  ShowText();
  onValueChanged.Invoke(m_text);
}

void InputField::Erase(int from, int count) {
  // Both offsets are taken before the string changes. In "aéb", erasing one code point from 1
  // removes bytes 1 and 2.
  size_t a = ByteOffset(m_text, from), b = ByteOffset(m_text, from + count);
  m_text.erase(a, b - a);
  SetCaretPosition(from);
  ShowText();
  onValueChanged.Invoke(m_text);
}

void InputField::Submit() {
  // Handlers of onSubmit run while the field is still focused; onEndEdit follows.
  onSubmit.Invoke(m_text);
  DeactivateInputField();
}

void InputField::Cancel() {
  SetText(m_originalText);
  DeactivateInputField();
}

void InputField::ShowText() {
  if (Text* t = textComponent.Get()) {
    t->text = m_text;
    // Only hiding is done here; a focused field gets its caret from LateUpdate.
    if (!m_focused) t->SetCaret(-1);
  }
  if (Graphic* p = placeholder.Get()) p->SetEnabled(m_text.empty());
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  Text* t = textComponent.Get();
  if (!t) return;
  if (t->text != m_text) t->text = m_text;
  bool blinkOn = std::fmod(Time::RealTimeSinceStartup() - m_blinkStart, CARET_BLINK_PERIOD) < CARET_BLINK_PERIOD * 0.5f;
  t->SetCaret(m_focused && blinkOn ? m_caret : -1);
}

}  // namespace engine
