#include "engine/ui/ui_system.h"

#include <algorithm>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/imgui_ui.h"
#include "engine/ui/ui_tree.h"

namespace engine {
namespace {

// Index of `item` in `list`, trying `guess` first; the size of the list when it is not there.
template <class T>
int IndexIn(const std::vector<T*>& list, const T* item, int guess) {
  if (guess >= 0 && static_cast<size_t>(guess) < list.size() && list[static_cast<size_t>(guess)] == item) return guess;
  return static_cast<int>(std::find(list.begin(), list.end(), item) - list.begin());
}

// Position of an object in hierarchy order: root index, then sibling indices down to it. `place` holds the
// last one found, tried first.
void FindHierarchyPlace(const World& world, const GameObject& go, std::vector<int>& place) {
  size_t depth = 0;
  for (const Transform* t = &go.transform(); t->parent(); t = t->parent()) ++depth;
  place.resize(depth + 1, -1);
  const Transform* t = &go.transform();
  for (size_t i = depth; t->parent(); t = t->parent(), --i) place[i] = IndexIn(t->parent()->children(), t, place[i]);
  place[0] = IndexIn(world.roots(), &t->gameObject(), place[0]);
}

template <class T>
void Remove(std::vector<Ref<T>>& list, T& item) {
  std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == &item; });
}

// Root canvases keep their Transform at the screen centre and at the canvas scale, so the Transform's world
// position of every element is its position in pixels.
void PlaceRootTransform(Canvas& canvas) {
  Transform& t = canvas.transform();
  // A world-space canvas's transform is its anchor in the world, not a screen placement.
  if (t.parent() || canvas.renderMode == Canvas::RenderMode::WorldSpace) return;
  float s = canvas.scaleFactor();
  Vector3 p(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0.0f);
  if (t.localPosition() != p) t.SetLocalPosition(p);
  if (t.localScale() != Vector3(s, s, 1.0f)) t.SetLocalScale({s, s, 1.0f});
}

}  // namespace

UiSystem& UiSystem::Of(World& world) {
  if (auto* ui = world.GetSystem<UiSystem>()) return *ui;
  return *world.AddSystem<UiSystem>();
}

void UiSystem::AddCanvas(Canvas& canvas) {
  RemoveCanvas(canvas);
  m_canvases.push_back({Ref<Canvas>(&canvas), {}});
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  std::erase_if(m_canvases, [&](const CanvasEntry& e) { return !e.canvas || e.canvas.Get() == &canvas; });
}

std::vector<Canvas*> UiSystem::SortedRootCanvases() const {
  struct Entry {
    Canvas* canvas;
    const std::vector<int>* place;
  };
  std::vector<Entry> entries;
  entries.reserve(m_canvases.size());
  std::optional<Canvas::MainCameraView> camera;  // taken at the first world-space canvas, if there is one
  for (const CanvasEntry& e : m_canvases) {
    Canvas* c = e.canvas.Get();
    if (!c || !c->IsActiveAndEnabled() || !c->isRootCanvas()) continue;
    if (c->renderMode == Canvas::RenderMode::WorldSpace) {
      if (!camera) camera = Canvas::MainCameraView::Now();
      if (!c->isVisibleOnScreen(*camera)) continue;
    }
    FindHierarchyPlace(c->world(), c->gameObject(), e.place);
    entries.push_back({c, &e.place});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
    return *a.place < *b.place;
  });
  std::vector<Canvas*> out;
  out.reserve(entries.size());
  for (auto& e : entries) out.push_back(e.canvas);
  return out;
}

void UiSystem::AddEventSystem(EventSystem& system) {
  Remove(m_eventSystems, system);
  m_eventSystems.emplace_back(&system);
}

void UiSystem::RemoveEventSystem(EventSystem& system) { Remove(m_eventSystems, system); }

EventSystem* UiSystem::currentEventSystem() const {
  for (auto it = m_eventSystems.rbegin(); it != m_eventSystems.rend(); ++it)
    if (EventSystem* e = it->Get(); e && e->IsActiveAndEnabled()) return e;
  return nullptr;
}

void UiSystem::ApplyLayout() {
  for (Canvas* canvas : SortedRootCanvases()) {
    PlaceRootTransform(*canvas);
    UiTree::Layout(*canvas);
  }
}

void UiSystem::BuildDrawList(UiDrawList& list) {
  list.Clear();
  for (Canvas* canvas : SortedRootCanvases()) {
    UiTree::Visit(*canvas, [&](const UiNode& node) {
      for (const Graphic* g : PartsOf(*node.gameObject).graphics)
        if (g->enabled()) g->Populate(node, list);
    });
  }
}

void UiSystem::OnInput(World&) {
  ApplyLayout();
  if (EventSystem* events = currentEventSystem()) events->Process(Input::State(), Time::RealTimeSinceStartup());
}

void UiSystem::OnRender(World&) {
  ApplyLayout();
  UiDrawTarget* target = m_target ? m_target.get() : ImGuiUi::CanvasTargetIfFrameOpen();
  if (!target) return;
  BuildDrawList(m_list);
  target->Submit(m_list);
}

}  // namespace engine
