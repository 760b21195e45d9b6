#pragma once
// A vertical bar that fills as the pointer drags upward over it and empties on release, reporting the fill it
// was let go at: the gesture of aiming, on its own.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class Image;
}

class DragFillBar : public engine::Component,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
 public:
  engine::Ref<engine::Image> Fill;   // a filled image; its fill amount shows the drag
  float PixelsForFullBar = 600.0f;  // upward drag, in screen pixels, that fills the bar

  float fill() const { return m_fill; }

  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

 private:
  void Show();
  float m_fill = 0.0f;
};
