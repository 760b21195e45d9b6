#pragma once
// The screens' button: it answers at the press, not the release (a duel screen cannot wait for a finger to
// lift), can be pressed from the keyboard, and dips its picture's alpha and fades it back whenever it fires,
// so a press made by key shows as clearly as one made by finger. Sits beside an engine Button and fires that
// button's onClick, so content binds its operations in one place.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/key_code.h"

namespace engine {
class Button;
}

namespace Corvane::Dueling::UI {

class TapToPressButton : public engine::Component {
 public:
  std::vector<std::string> Keys;  // key names ("Return", "Space", "S"); any of them presses the button
  float SubmitAlpha = 0.45f;      // alpha of the picture right after a press, 0..1
  float FadeDuration = 0.2f;      // s back to full alpha

  // Fires the button the way a press does: nothing while it is inactive, disabled or not interactable.
  void Press();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void OnSubmit();
  engine::Ref<engine::Button> m_button;
  // Keys as read from their names, and the names they were read from: reading a name is a string search,
  // and the names are checked every frame.
  std::vector<std::string> m_keyNames;
  std::vector<engine::KeyCode> m_keyCodes;
};

}  // namespace Corvane::Dueling::UI
