#pragma once
// A button's way to another view state through the transition view, before the real menu screens exist.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Corvane::Controlling::Core {
class ViewState;
}

namespace Corvane::Controlling::Core::Debugging {

class ViewStateLink : public engine::Component {
 public:
  engine::Ref<ViewState> Target;

  void UserRequestOpenTarget();
};

}  // namespace Corvane::Controlling::Core::Debugging
