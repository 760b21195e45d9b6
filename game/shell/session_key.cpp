/*
 * Issues live keys; Refresh flips this object's own flag, then allocates a separate successor.
 */
#include "game/shell/session_key.h"

namespace Corvane::Controlling::Core {

std::shared_ptr<SessionKey> SessionKey::Fresh() { return std::make_shared<SessionKey>(true); }

std::shared_ptr<SessionKey> SessionKey::Refresh() {
  Die();
  return Fresh();
}

}  // namespace Corvane::Controlling::Core
