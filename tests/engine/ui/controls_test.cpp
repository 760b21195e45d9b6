/*
 * Sends simulated taps, keys and typed text to a toggle and an input field and checks their state
 * and the events they raise. Each fixture builds its control from plain elements at the same point
 * on screen, and its listeners append to a vector, so a test can compare both the values and their
 * order. Input goes through the event system, which decides what is hit and which object is
 * selected. A field takes typed text only while it has focus, gained by a tap or by
 * ActivateInputField.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

class ToggleControl : public UiFixture {
 protected:
  void SetUp() override {
    // The base sets up the world and the event system that the elements below need, so it goes
    // first.
    UiFixture::SetUp();
    GameObject* go = &ImageElement("Toggle", {.size = {80, 80}})->gameObject();
    check = ImageElement("Check", {.size = {60, 60}}, go);
    // The check lies over the toggle's centre. As a raycast target it would be in the way of the
    // taps aimed there.
    check->raycastTarget = false;
    toggle = go->AddComponent<Toggle>();
    toggle->graphic = check;
    // A toggle starts on, so it is turned off quietly to give the tests a known start with nothing
    // in seen.
    toggle->SetIsOnWithoutNotify(false);
    toggle->onValueChanged.AddListener(this, "seen", [this](bool v) { seen.push_back(v); });
  }
  Toggle* toggle = nullptr;
  Image* check = nullptr;
  std::vector<bool> seen;
  const Vector2 centre{360, 640};
};

TEST_F(ToggleControl, AClickFlipsItAndReportsTheValue) {
  // The check is faded rather than disabled, so its alpha shows the state.
  EXPECT_EQ(check->crossFadeAlpha(), 0.0f);
  Tap(centre);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(check->crossFadeAlpha(), 1.0f);
  Tap(centre);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(ToggleControl, SettingTheSameValueOrWithoutNotifyReportsNothing) {
  toggle->SetIsOn(false);
  // The state does change here, only the report is left out. That makes the next SetIsOn(false) a
  // real change with one report.
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(seen.empty());
  toggle->SetIsOn(false);
  EXPECT_EQ(seen, (std::vector<bool>{false}));
}

TEST_F(ToggleControl, NotWhenNotInteractable) {
  toggle->SetInteractable(false);
  Tap(centre);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_TRUE(seen.empty());
}

class InputFieldControl : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    GameObject* go = &ImageElement("Field", {.size = {400, 60}})->gameObject();
    label = Element("Text", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, go)->AddComponent<Text>();
    hint = Element("Placeholder", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, go)->AddComponent<Text>();
    hint->text = "Type a command";
    field = go->AddComponent<InputField>();
    field->textComponent = label;
    field->placeholder = hint;
    // Both listeners write to one log, so the order of submit and end can be checked as well as
    // their texts.
    field->onSubmit.AddListener(this, "submit", [this](const std::string& t) { log.push_back("submit:" + t); });
    field->onEndEdit.AddListener(this, "end", [this](const std::string& t) { log.push_back("end:" + t); });
  }
  InputField* field = nullptr;
  Text* label = nullptr;
  Text* hint = nullptr;
  std::vector<std::string> log;
  const Vector2 centre{360, 640};
};

TEST_F(InputFieldControl, TypingNeedsFocus) {
  Type("ignored");
  EXPECT_EQ(field->text(), "");
  Tap(centre);
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(events->currentSelectedGameObject(), &field->gameObject());
  Type("ab");
  EXPECT_EQ(field->text(), "ab");
  EXPECT_EQ(label->text, "ab");
  EXPECT_FALSE(hint->enabled()) << "the placeholder hides once there is text";
}

TEST_F(InputFieldControl, EditingKeysAndCaret) {
  field->ActivateInputField();
  Type("abd");
  // The caret moves from 3 to 2, so "c" lands before "d" and leaves the caret at 3. Backspace then
  // removes that "c", not the last letter.
  Key(KeyCode::LeftArrow);
  Type("c");
  EXPECT_EQ(field->text(), "abcd");
  EXPECT_EQ(field->caretPosition(), 3);
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "abd");
  Key(KeyCode::Home);
  Key(KeyCode::Delete);
  EXPECT_EQ(field->text(), "bd");
  Key(KeyCode::End);
  Type("\xC3\xA9");  // é: one code point of two bytes
  // The text is now four bytes long, but the caret counts code points. Backspace has to remove
  // both bytes together, or broken UTF-8 would remain.
  EXPECT_EQ(field->caretPosition(), 3);
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "bd");
}

TEST_F(InputFieldControl, HeldBackspaceRepeats) {
  field->SetText("abcdefghij");
  field->ActivateInputField();
  // The key goes down with no key up, so the field sees it as held across the frames that follow.
  Send(InputEvent::Key(InputEventType::KeyDown, KeyCode::Backspace));
  Frame();
  EXPECT_EQ(field->text(), "abcdefghi");
  for (int i = 0; i < 30; ++i) Frame();  // 0.5 s: the repeat delay
  size_t afterDelay = field->text().size();
  for (int i = 0; i < 6; ++i) Frame();   // 0.1 s more: about two repeats
  Send(InputEvent::Key(InputEventType::KeyUp, KeyCode::Backspace));
  Frame();
  // Bounds instead of exact lengths, so a repeat may fall one frame earlier or later.
  EXPECT_LE(afterDelay, 9u);
  EXPECT_LT(field->text().size(), afterDelay);
  size_t released = field->text().size();
  Frame();
  EXPECT_EQ(field->text().size(), released);
}

TEST_F(InputFieldControl, ReturnSubmitsThenEndsTheEdit) {
  field->ActivateInputField();
  Type("close");
  Key(KeyCode::Return);
  // Submit comes first, and both events carry the full text.
  EXPECT_EQ(log, (std::vector<std::string>{"submit:close", "end:close"}));
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->text(), "close") << "the text stays for whoever reads it on Return";
  Type("x");
  EXPECT_EQ(field->text(), "close");
  field->SetText("");
  field->ActivateInputField();
  EXPECT_TRUE(field->isFocused());
}

TEST_F(InputFieldControl, ANewLineInTypedTextSubmitsToo) {
  field->ActivateInputField();
  Type("go\n");
  // The newline acts as Return and does not become part of the text.
  EXPECT_EQ(log, (std::vector<std::string>{"submit:go", "end:go"}));
}

TEST_F(InputFieldControl, EscapeRestoresTheTextFromWhenFocusCame) {
  field->SetText("before");
  field->ActivateInputField();
  Type(" after");
  Key(KeyCode::Escape);
  EXPECT_EQ(field->text(), "before");
  // The end event carries the restored text, and there is no submit.
  EXPECT_EQ(log, (std::vector<std::string>{"end:before"}));
}

TEST_F(InputFieldControl, APressElsewhereEndsTheEdit) {
  field->ActivateInputField();
  Type("abc");
  // The field is 400 by 60 around the centre, so this corner is well outside it. The tap also
  // clears the selection.
  Tap({10, 10});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(log, (std::vector<std::string>{"end:abc"}));
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

TEST_F(InputFieldControl, CharacterLimitCountsCodePoints) {
  field->characterLimit = 3;
  field->ActivateInputField();
  // Two accented letters take four bytes but count as two, so "x" still fits and "yz" is dropped.
  Type("\xC3\xA9\xC3\xA9xyz");
  EXPECT_EQ(field->text(), "\xC3\xA9\xC3\xA9x");
}

TEST_F(InputFieldControl, ShowsACaretWhileFocused) {
  field->ActivateInputField();
  Type("ab");
  EXPECT_EQ(label->caret(), 2);
  Key(KeyCode::Return);
  // A caret of -1 means none is drawn.
  EXPECT_EQ(label->caret(), -1);
}

}  // namespace
