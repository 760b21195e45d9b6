#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/imgui_ui.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_tree.h"

namespace engine {
namespace {

// Position of an object in hierarchy order: root index, then sibling indices down to it.
std::vector<int> HierarchyKey(const World& world, const GameObject& go) {
  std::vector<int> key;
  const Transform* t = &go.transform();
  for (; t->parent(); t = t->parent()) key.push_back(t->GetSiblingIndex());
  const auto& roots = world.roots();
  auto it = std::find(roots.begin(), roots.end(), &t->gameObject());
  key.push_back(static_cast<int>(it - roots.begin()));
  std::reverse(key.begin(), key.end());
  return key;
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
  Remove(m_canvases, canvas);
  m_canvases.emplace_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) { Remove(m_canvases, canvas); }

std::vector<Canvas*> UiSystem::SortedRootCanvases() const {
  struct Entry {
    Canvas* canvas;
    std::vector<int> key;
  };
  std::vector<Entry> entries;
  for (const auto& ref : m_canvases) {
    Canvas* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled() || !c->isRootCanvas() || !c->isVisibleOnScreen()) continue;
    entries.push_back({c, HierarchyKey(c->world(), c->gameObject())});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
    return a.key < b.key;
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
    UiTree::Visit(*canvas, [](const UiNode&) {}, true);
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
