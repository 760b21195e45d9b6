#pragma once
// A one-line text field. Selecting it (a press on it, or Select / ActivateInputField from code) focuses it;
// while focused it takes this frame's typed text and editing keys (Backspace and Delete with key repeat,
// Left, Right, Home, End). Return submits: onSubmit, then the field loses focus and onEndEdit runs. Escape
// gives up: the text goes back to what it was when focus came, then onEndEdit runs. Losing focus any other way
// (a press elsewhere) runs onEndEdit too. The caret and the text are shown through `textComponent`;
// `placeholder` shows while the text is empty.
#include <string>

#include "engine/content/content_friend.h"
#include "engine/input/key_code.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Text;

class InputField final : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
 public:
  static constexpr float KEY_REPEAT_DELAY = 0.5f;     // seconds before a held key repeats
  static constexpr float KEY_REPEAT_INTERVAL = 0.05f;
  static constexpr float CARET_BLINK_PERIOD = 1.06f;  // caret shown during the first half

  ~InputField() override;

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;  // code points, 0 for no limit
  UiEvent<const std::string&> onValueChanged, onSubmit, onEndEdit;

  const std::string& text() const { return m_text; }
  void SetText(const std::string& value);  // reports onValueChanged when it changes
  void SetTextWithoutNotify(const std::string& value);

  bool isFocused() const { return m_focused; }
  int caretPosition() const { return m_caret; }  // code points from the start
  void SetCaretPosition(int position);

  // Focuses the field for typing at once (selecting it first), caret at the end.
  void ActivateInputField();
  // Ends editing: onEndEdit with the text (no effect when not focused).
  void DeactivateInputField();

  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerClick(PointerEventData& data) override;
  void OnSelect(BaseEventData& data) override;
  void OnDeselect(BaseEventData& data) override;
  void OnUpdateSelected(BaseEventData& data) override;

 private:
  ENGINE_CONTENT_FRIEND(InputField);
  void Insert(const std::string& utf8);
  void Erase(int from, int count);
  bool Pressed(const BaseEventData& data, KeyCode key);
  void Submit();
  void Cancel();
  void ShowText();

  std::string m_text;
  std::string m_originalText;  // at focus, for Escape
  int m_caret = 0;
  bool m_focused = false;
  float m_blinkStart = 0.0f;
  KeyCode m_repeatKey = KeyCode::None;
  float m_repeatAt = 0.0f;
};

}  // namespace engine
