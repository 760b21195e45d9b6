#pragma once
// The UI module's part of the frame. At the input stage it runs the layout pass and feeds this frame's pointer
// and keys to the current EventSystem; at the render stage it runs the layout pass again (game code moved
// things in between) and, when a draw target is attached, hands it the canvases' drawing. Headless runs
// attach no target: layout and events run, nothing is drawn.
//
// The UI reads the process-wide input state, so it belongs after the InputSystem in the world's system list;
// in the other order every UI event simply arrives one frame later.
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class Canvas;
class EventSystem;

// Receives the canvases' drawing of a frame (the Dear ImGui target in windowed runs, recorders in tests).
class UiDrawTarget {
 public:
  virtual ~UiDrawTarget() = default;
  virtual void Submit(const UiDrawList& list) = 0;
};

class UiSystem final : public WorldSystem {
 public:
  SystemPlace Place() const override { return SystemPlace::Ui; }
  // The world's UI system, added on first use.
  static UiSystem& Of(World& world);

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  // Enabled, active root canvases: by sorting order, equal orders in hierarchy order.
  std::vector<Canvas*> SortedRootCanvases() const;

  void AddEventSystem(EventSystem& system);
  void RemoveEventSystem(EventSystem& system);
  // The most recently enabled EventSystem still enabled, or nullptr.
  EventSystem* currentEventSystem() const;

  // Writes every element's Transform local position from its anchors.
  void ApplyLayout();
  // Draws every canvas into `list` (cleared first), back to front.
  void BuildDrawList(UiDrawList& list);

  void SetDrawTarget(std::shared_ptr<UiDrawTarget> target) { m_target = std::move(target); }
  UiDrawTarget* drawTarget() const { return m_target.get(); }

  void OnInput(World& world) override;
  void OnRender(World& world) override;

 private:
  struct CanvasEntry {
    Ref<Canvas> canvas;
    // Its place in hierarchy order when last sorted (root index, then sibling indices down to it), the
    // first guess next time: the hierarchy seldom changes between frames, and finding an index is a search
    // through every sibling (every root object, for the first one).
    mutable std::vector<int> place;
  };
  std::vector<CanvasEntry> m_canvases;
  std::vector<Ref<EventSystem>> m_eventSystems;
  std::shared_ptr<UiDrawTarget> m_target;
  UiDrawList m_list;  // reused every frame
};

}  // namespace engine
