/*
 * Starts a transition to the linked view state when the registered operation is invoked, and
 * registers the component with its Target field so that content can set it.
 */
#include "game/devtools/view_state_link.h"

#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "game/shell/transition_view_state.h"
#include "game/shell/view_state.h"

namespace Corvane::Controlling::Core::Debugging {

void ViewStateLink::UserRequestOpenTarget() {
  // Without a Target the request ends with the log line and no transition starts, so the
  // dereference below is reached only with a target set.
  if (!Target) {
    engine::Log::Error("View state link on '" + name() + "' has no target view state.");
    return;
  }
  Corvane::Dueling::TransitionViewState::TransitionTo(*Target);
}

}  // namespace Corvane::Controlling::Core::Debugging

ENGINE_REGISTER_OPERATION(Corvane::Controlling::Core::Debugging::ViewStateLink, UserRequestOpenTarget);
ENGINE_REGISTER_COMPONENT(Corvane::Controlling::Core::Debugging::ViewStateLink, "ViewStateLink",
                          [](engine::TypeBuilder<Corvane::Controlling::Core::Debugging::ViewStateLink>& t) {
                            t.Field("Target", &Corvane::Controlling::Core::Debugging::ViewStateLink::Target);
                          });
