/*
 * Sums the pointer's vertical movement into a fill between 0 and 1 and mirrors it in the image;
 * starting or ending a drag empties it.
 */
#include "game/demo/drag_fill_bar.h"

#include <fmt/format.h>

#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/math/math.h"
#include "engine/ui/event_data.h"
#include "engine/ui/image.h"

void DragFillBar::OnBeginDrag(engine::PointerEventData&) {
  m_fill = 0.0f;
  Show();
}

void DragFillBar::OnDrag(engine::PointerEventData& data) {
  // Guards the division below. At 600 pixels for a full bar, moving up 150 adds 0.25.
  if (PixelsForFullBar <= 0.0f) return;
  // Only upward movement fills; moving down takes fill back, never below empty.
  m_fill = engine::Mathf::Clamp01(m_fill + data.delta.y / PixelsForFullBar);
  Show();
}

void DragFillBar::OnEndDrag(engine::PointerEventData&) {
  // Has to come before the reset, or it would report 0%.
  engine::Log::Message(fmt::format("Bar released at {:.0f}%.", m_fill * 100.0f));
  m_fill = 0.0f;
  Show();
}

void DragFillBar::Show() {
  if (Fill) Fill->SetFillAmount(m_fill);
}

ENGINE_REGISTER_COMPONENT(DragFillBar, "DragFillBar", [](engine::TypeBuilder<DragFillBar>& t) {
  t.Field("Fill", &DragFillBar::Fill).Field("PixelsForFullBar", &DragFillBar::PixelsForFullBar);
});
