/*
 * Polls the shortcut list on each Update and starts a transition to the target of the first entry
 * whose key has just gone down. Keys are kept as text and parsed on every poll; the registration
 * below runs the same parser on the content, so a name it cannot parse is rejected there.
 */
#include "game/devtools/view_state_shortcuts.h"

#include "engine/content/type_registry.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "game/shell/transition_view_state.h"
#include "game/shell/view_state.h"

namespace Corvane::Controlling::Core::Debugging {

void ViewStateShortcuts::Update() {
  for (const auto& shortcut : Shortcuts) {
    auto key = engine::ParseKeyCode(shortcut.Key);
    // Key and Target are both checked before either is used below; an entry lacking one is passed
    // over and the next is tried.
    if (!key || !shortcut.Target || !engine::Input::GetKeyDown(*key)) continue;
    Corvane::Dueling::TransitionViewState::TransitionTo(*shortcut.Target);
    // At most one transition starts per Update: if two listed keys go down together, the earlier
    // entry wins.
    return;
  }
}

}  // namespace Corvane::Controlling::Core::Debugging

ENGINE_REGISTER_STRUCT(Corvane::Controlling::Core::Debugging::ViewStateShortcut, "ViewStateShortcut",
                       [](engine::TypeBuilder<Corvane::Controlling::Core::Debugging::ViewStateShortcut>& t) {
                         using S = Corvane::Controlling::Core::Debugging::ViewStateShortcut;
                         t.Field("Key", &S::Key,
                                 [](const engine::Json& j, std::string& out, std::string& error) {
                                   // The type test comes first, so only a string is read as one; a
                                   // number such as 5 gives the error and leaves the field
                                   // unwritten.
                                   if (!j.is_string() || !engine::ParseKeyCode(j.get<std::string>())) {
                                     error = "expected a key name such as \"S\" or \"Escape\"";
                                     return false;
                                   }
                                   out = j.get<std::string>();
                                   return true;
                                 })
                             .Required()
                             .Field("Target", &S::Target)
                             .Required();
                       });

ENGINE_REGISTER_COMPONENT(Corvane::Controlling::Core::Debugging::ViewStateShortcuts, "ViewStateShortcuts",
                          [](engine::TypeBuilder<Corvane::Controlling::Core::Debugging::ViewStateShortcuts>& t) {
                            t.Field("Shortcuts", &Corvane::Controlling::Core::Debugging::ViewStateShortcuts::Shortcuts);
                          });
