#pragma once
// Developer shortcuts: a key moves the current scene to a view state through the transition view, as the
// screens' buttons do. Lets a headless script or a tester walk the views before every screen exists.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Corvane::Controlling::Core {
class ViewState;
}

namespace Corvane::Controlling::Core::Debugging {

struct ViewStateShortcut {
  std::string Key;  // a key name such as "S" or "Escape"
  engine::Ref<ViewState> Target;
};

class ViewStateShortcuts : public engine::Component {
 public:
  std::vector<ViewStateShortcut> Shortcuts;

  void Update() override;
};

}  // namespace Corvane::Controlling::Core::Debugging
