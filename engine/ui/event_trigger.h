#pragma once
// Forwards the pointer events of its object to callback lists, for screens that bind an input area's press
// and drag events to their own operations. It takes every pointer event below it, like any handler would.
#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_event.h"

namespace engine {

class EventTrigger final : public Component,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
 public:
  UiEvent<PointerEventData&> onPointerDown, onPointerUp, onPointerClick, onBeginDrag, onDrag, onEndDrag;

  void OnPointerDown(PointerEventData& d) override { onPointerDown.Invoke(d); }
  void OnPointerUp(PointerEventData& d) override { onPointerUp.Invoke(d); }
  void OnPointerClick(PointerEventData& d) override { onPointerClick.Invoke(d); }
  void OnBeginDrag(PointerEventData& d) override { onBeginDrag.Invoke(d); }
  void OnDrag(PointerEventData& d) override { onDrag.Invoke(d); }
  void OnEndDrag(PointerEventData& d) override { onEndDrag.Invoke(d); }
};

}  // namespace engine
