/*
 * Joins pointer presses and key presses of a Button into one path. Awake subscribes OnSubmit to
 * the button's onClick; Update turns a listed key into Press, which invokes the same onClick, so
 * either way the content's listeners and the picture's fade run. The registration at the end reads
 * the key names from content and rejects names that do not parse.
 */
#include "game/screens/tap_to_press_button.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace Corvane::Dueling::UI {

void TapToPressButton::Awake() {
  m_button = GetComponent<engine::Button>();
  if (!m_button) {
    engine::Log::Warning("TapToPressButton on " + gameObject().name() + " has no Button beside it.");
    return;
  }
  m_button->fireOnPointerDown = true;
  // OnDestroy builds its listener from the same owner and label to take this one off again, so the
  // two must stay alike.
  m_button->onClick.AddListener(this, "TapToPressButton.OnSubmit", [this] { OnSubmit(); });
}

void TapToPressButton::OnDestroy() {
  if (m_button)
    m_button->onClick.RemoveListener(
        engine::UiEvent<>::Listener::Make(this, "TapToPressButton.OnSubmit", [this] { OnSubmit(); }));
}

void TapToPressButton::Press() {
  // A key goes round the pointer handling and invokes onClick directly, so the button's state is
  // tested here.
  if (!m_button || !m_button->IsActiveAndEnabled() || !m_button->IsInteractable()) return;
  m_button->onClick.Invoke();
}

void TapToPressButton::Update() {
  // m_keyNames starts empty, so the first frame with any Keys reads them, and a later change to
  // the list is picked up in the next Update.
  if (Keys != m_keyNames) {
    m_keyNames = Keys;
    m_keyCodes.clear();
    // A name that does not parse is left out; the others still work.
    for (const std::string& name : Keys)
      if (auto key = engine::ParseKeyCode(name)) m_keyCodes.push_back(*key);
  }
  for (engine::KeyCode key : m_keyCodes) {
    if (engine::Input::GetKeyDown(key)) {
      Press();
      // One press a frame, even when two listed keys go down together.
      return;
    }
  }
}

void TapToPressButton::OnSubmit() {
  engine::Graphic* picture = m_button ? m_button->targetGraphic.Get() : nullptr;
  // Without a target graphic the one on this object fades; with neither, the click still runs its
  // other listeners.
  if (!picture) picture = GetComponent<engine::Graphic>();
  if (!picture) return;
  // The dip comes first because the tween climbs from the current alpha: by default from 0.45 to 1
  // in 0.2 s.
  picture->CrossFadeAlpha(SubmitAlpha);
  engine::Tween::To(
      picture, [picture] { return picture->crossFadeAlpha(); }, [picture](float a) { picture->CrossFadeAlpha(a); },
      1.0f, FadeDuration)
      .SetTarget(picture, "crossFadeAlpha");
}

}  // namespace Corvane::Dueling::UI

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::UI::TapToPressButton, "TapToPressButton",
                          [](engine::TypeBuilder<Corvane::Dueling::UI::TapToPressButton>& t) {
                            using B = Corvane::Dueling::UI::TapToPressButton;
                            t.Field("Keys", &B::Keys,
                                    [](const engine::Json& j, std::vector<std::string>& out, std::string& error) {
                                      if (!j.is_array()) {
                                        error = "expected a list of key names such as [\"Return\", \"S\"]";
                                        return false;
                                      }
                                      for (const auto& k : j) {
                                        if (!k.is_string() || !engine::ParseKeyCode(k.get<std::string>())) {
                                          error = "expected a key name such as \"Return\" or \"S\", got " + k.dump();
                                          return false;
                                        }
                                        out.push_back(k.get<std::string>());
                                      }
                                      return true;
                                    })
                                .Field("SubmitAlpha", &B::SubmitAlpha)
                                .Field("FadeDuration", &B::FadeDuration);
                          });
