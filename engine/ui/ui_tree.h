#pragma once
// Walks the live tree of a root canvas the way it is drawn: parents before children, siblings in order,
// inactive objects and switched-off nested canvases skipped. Each node carries its layout in screen pixels
// and the combined effect of the canvas groups above it, so drawing and hit tests share one walk.
#include <functional>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;
class GameObject;

struct UiNode {
  GameObject* gameObject = nullptr;
  Rect rect;                        // local space of the object, relative to its pivot
  Matrix4x4 localToScreen{1.0f};    // local space to screen pixels
  CanvasGroup::Effect group;        // alpha, interactable, blocksRaycasts from the groups above and here
  const Canvas* rootCanvas = nullptr;
};

class UiTree {
 public:
  // applyLayout also writes every element's Transform local position from its anchors (the layout pass).
  static void Visit(Canvas& root, const std::function<void(const UiNode&)>& visit, bool applyLayout = false);
  // The layout pass alone: what Visit(root, nothing, true) does, without the screen matrices and canvas-group
  // effects no one reads there (it runs twice a frame over every element).
  static void Layout(Canvas& root);
};

}  // namespace engine
