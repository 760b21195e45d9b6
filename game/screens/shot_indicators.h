#pragma once
// The marks beside the aiming bar where this duel's shots went, one per round of the gun, each at its release's
// height in the colour of its aim. Made from the screen's template under the screen's parent into the screen's
// list, with the screen's index of the next mark (all bound by reference when the screen is made); marks are
// added when a gun needs more than there are, and reused.
#include <vector>

#include "engine/content/template_ref.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace engine {
class Image;
class RectTransform;
class Transform;
class World;
}  // namespace engine

namespace Corvane::Dueling::CanvasControllers {

class ShotIndicators {
 public:
  struct Parts {
    const engine::TemplateRef& indicatorTemplate;       // an Image
    const engine::Ref<engine::RectTransform>& parent;   // none: under `fallbackParent`
    std::vector<engine::Ref<engine::Image>>& indicators;
    int& next;                                          // the next shot's mark
  };
  explicit ShotIndicators(Parts parts) : m_parts(parts) {}

  // Adds marks from the template, each hidden, until there are `capacity` of them. Warns (and stops) when the
  // template makes no Image.
  void Create(engine::World& world, engine::Transform& fallbackParent, int capacity);
  // Every mark hidden and white; the next shot takes the first.
  void Reset();
  // The next shot's mark, shown at `height` above the bar's bottom in `color` (a warning when there are more
  // shots than marks).
  void Place(float height, const engine::Color& color);

 private:
  Parts m_parts;
};

}  // namespace Corvane::Dueling::CanvasControllers
