// The screens' button answers the keys named in its content, as they are named at the time of the press.
#include "game/screens/tap_to_press_button.h"

#include "tests/game/screens/screen_fixture.h"

namespace corvane_test {
namespace {

class TapToPress : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    button = ButtonElement("Continue", {});
    tap = button->gameObject().AddComponent<Corvane::Dueling::UI::TapToPressButton>();
    button->onClick.AddListener(this, "count", [this] { ++presses; });
  }
  engine::Button* button = nullptr;
  Corvane::Dueling::UI::TapToPressButton* tap = nullptr;
  int presses = 0;
};

TEST_F(TapToPress, TheNamedKeysPressItAndRenamingThemTakesEffectAtOnce) {
  tap->Keys = {"Return", "not a key", "Space"};
  Frame();
  struct Case {
    engine::KeyCode key;
    std::vector<std::string> keys;  // the names in force before the key goes down
    int pressed;                    // presses it makes
  };
  const std::vector<Case> cases = {
      {engine::KeyCode::Return, {"Return", "not a key", "Space"}, 1},
      {engine::KeyCode::Space, {"Return", "not a key", "Space"}, 1},
      {engine::KeyCode::Escape, {"Return", "not a key", "Space"}, 0},
      {engine::KeyCode::Return, {"Space"}, 0},
      {engine::KeyCode::Escape, {"Escape"}, 1},
      {engine::KeyCode::Escape, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::KeyCodeName(c.key)) + " with " + std::to_string(c.keys.size()) + " names");
    tap->Keys = c.keys;
    const int before = presses;
    Key(c.key);
    EXPECT_EQ(presses - before, c.pressed);
  }
}

}  // namespace
}  // namespace corvane_test
