/*
 * Replays one frame's pointer steps as calls on UI handlers, then updates the selected object.
 * Press, DragTo and Release share one event record, m_data: Press stores which object took the
 * press and which one drags, DragTo may cancel the click, and Release reads both and clears them.
 * The record outlives the frame, so a press can last over many; selection events use a record of
 * their own.
 */
#include "engine/ui/event_system.h"

#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/ui_system.h"

namespace engine {

EventSystem* EventSystem::current() {
  World* world = World::Current();
  if (!world) return nullptr;
  auto* ui = world->GetSystem<UiSystem>();
  return ui ? ui->currentEventSystem() : nullptr;
}

void EventSystem::OnEnable() { UiSystem::Of(world()).AddEventSystem(*this); }

// The press is dropped silently: no up, click or end-drag is sent from here, and the selection
// stays.
void EventSystem::OnDisable() {
  if (auto* ui = world().GetSystem<UiSystem>()) ui->RemoveEventSystem(*this);
  m_pressed = false;
  m_data.dragging = false;
}

void EventSystem::Prepare(BaseEventData& data) const {
  data.eventSystem = const_cast<EventSystem*>(this);
  // Null outside Process, so select handlers run by a call from elsewhere get no input.
  data.input = m_input;
  data.realTime = m_realTime;
  data.used = false;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  if (m_selecting) {
    Log::Error("Attempting to select " + (object ? object->name() : std::string("nothing")) +
               " while already selecting an object.");
    return;
  }
  if (object == m_selected.Get()) return;
  m_selecting = true;
  BaseEventData data;
  Prepare(data);
  GameObject* old = m_selected.Get();
  // Changed before the handlers run, so OnDeselect already sees the new selection.
  m_selected = Ref<GameObject>(object);
  if (old) ExecuteEvents::Execute<IDeselectHandler>(old, data, &IDeselectHandler::OnDeselect);
  if (object) ExecuteEvents::Execute<ISelectHandler>(object, data, &ISelectHandler::OnSelect);
  m_selecting = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) const {
  return UiRaycaster::RaycastAll(world(), screenPoint);
}

bool EventSystem::IsPointerOverGameObject() const {
  return m_hasPointer && UiRaycaster::RaycastTop(world(), m_data.position) != nullptr;
}

void EventSystem::Process(const InputState& input, float realTime) {
  m_input = &input;
  m_realTime = realTime;
  const Vector2 position = input.mousePosition();
  // The first frame has no earlier position, so it reports no movement rather than a jump from the
  // origin.
  m_data.delta = m_hasPointer ? position - m_data.position : Vector2(0.0f);
  m_hasPointer = true;
  m_data.pointerCurrentRaycast.Reset();

  // The steps are followed one by one where they happened: a press goes down where the button went down, and a
  // press, its moves and its release within one long frame still make a whole drag.
  for (const PointerStep& step : input.pointerSteps()) {
    m_data.position = step.position;
    const bool primary = step.button == 0;
    if (step.type == InputEventType::PointerDown && primary) {
      GameObject* over = RaycastAt(step.position);
      if (m_pressed) Release(over);  // a press this system missed the release of
      Press(over);
    } else if (step.type == InputEventType::PointerUp && primary) {
      if (!m_pressed) continue;
      // Movement up to the release is delivered first, so it can still start a drag and cancel the
      // click before Release looks at it.
      DragTo(step.position);
      Release(RaycastAt(step.position));
    } else if (m_pressed) {
      DragTo(step.position);
    }
  }
  m_data.position = position;
  // A frame without steps still drags to where the pointer is (state set from outside), and a button no longer
  // held without a release step (the input was reset) ends the press.
  if (m_pressed) {
    GameObject* over = RaycastAt(position);
    DragTo(position);
    if (!input.MouseButton(0)) Release(over);
  }

  if (GameObject* selected = m_selected.Get()) {
    BaseEventData data;
    Prepare(data);
    ExecuteEvents::Execute<IUpdateSelectedHandler>(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
  }
  // The input is borrowed for this call only.
  m_input = nullptr;
}

GameObject* EventSystem::RaycastAt(const Vector2& screenPoint) {
  GameObject* over = UiRaycaster::RaycastTop(world(), screenPoint);
  m_data.pointerCurrentRaycast = Ref<GameObject>(over);
  return over;
}

void EventSystem::DeselectIfSelectionChanged(GameObject* over) {
  GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
  // Pressing within the selected object keeps it; pressing elsewhere clears the selection, and
  // picking a new one is left to the handlers.
  if (selectHandler != m_selected.Get()) SetSelectedGameObject(nullptr);
}

void EventSystem::Press(GameObject* over) {
  m_pressed = true;
  PointerEventData& d = m_data;
  Prepare(d);
  d.eligibleForClick = true;
  d.dragging = false;
  d.pressPosition = d.position;
  d.delta = Vector2(0.0f);
  m_lastDragPosition = d.position;
  // Goes before the down handlers, or it could undo a selection they make.
  DeselectIfSelectionChanged(over);
  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, d, &IPointerDownHandler::OnPointerDown);
  // Without a down handler the click handler stands in, since Release sends a click only to the
  // object stored here.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  d.pointerPress = Ref<GameObject>(pressed);
  d.rawPointerPress = Ref<GameObject>(over);
  GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  d.pointerDrag = Ref<GameObject>(drag);
  if (drag)
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::DragTo(const Vector2& position) {
  PointerEventData& d = m_data;
  GameObject* drag = d.pointerDrag.Get();
  if (!drag || position == m_lastDragPosition) return;
  Prepare(d);
  d.delta = position - m_lastDragPosition;
  if (!d.dragging) {
    Vector2 moved = position - d.pressPosition;
    float threshold = static_cast<float>(pixelDragThreshold);
    // With threshold 10, a move of (6, 8) gives 100 and drags, while (6, 7) gives 85 and waits.
    // m_lastDragPosition stays put while waiting, so the first drag's delta covers the whole way
    // from the press.
    if (moved.x * moved.x + moved.y * moved.y < threshold * threshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag);
    d.dragging = true;
  }
  // The drag takes over from a press that went to another object.
  if (GameObject* press = d.pointerPress.Get(); press != drag) {
    if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
  }
  // Read again, as the handlers just run may have destroyed the object.
  if (GameObject* target = d.pointerDrag.Get()) {
    m_lastDragPosition = position;
    ExecuteEvents::Execute<IDragHandler>(target, d, &IDragHandler::OnDrag);
  }
}

void EventSystem::Release(GameObject* over) {
  m_pressed = false;
  PointerEventData& d = m_data;
  Prepare(d);
  GameObject* press = d.pointerPress.Get();
  if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  // A drag on the pressed object itself leaves eligibleForClick set, so releasing over it sends
  // both a click and an end-drag.
  if (press && press == clickHandler && d.eligibleForClick) {
    // Clicks at 5.0, 5.2 and 5.4 seconds count 1, 2, 3, each measured from the one before; the
    // next at 6.0 counts 1 again.
    d.clickCount = m_realTime - d.clickTime < 0.3f ? d.clickCount + 1 : 1;
    d.clickTime = m_realTime;
    ExecuteEvents::Execute<IPointerClickHandler>(press, d, &IPointerClickHandler::OnPointerClick);
  }
  if (GameObject* drag = d.pointerDrag.Get(); drag && d.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(drag, d, &IEndDragHandler::OnEndDrag);
  d.eligibleForClick = false;
  d.pointerPress.Reset();
  d.rawPointerPress.Reset();
  d.pointerDrag.Reset();
  d.dragging = false;
}

}  // namespace engine
