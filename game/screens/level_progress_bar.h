#pragma once
// Groups the parts of a level progress bar for the editor; it has no behaviour.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Corvane::Dueling::CanvasControllers {

class LevelProgressBar : public engine::Component {
 public:
  engine::Ref<engine::Image> Indicator;
  engine::Ref<engine::Image> ProgressBar;
  engine::Ref<engine::Text> Left;
  engine::Ref<engine::Text> Right;
};

}  // namespace Corvane::Dueling::CanvasControllers
