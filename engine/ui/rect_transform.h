#pragma once
// Placement of a UI element inside its parent's rectangle. It sits beside the object's Transform: the Transform
// keeps the rotation and scale, the RectTransform decides the position and size from anchors, pivot and offsets:
//
//   size            = parent size * (anchorMax - anchorMin) + sizeDelta
//   anchor point    = parent rect min + parent size * (anchorMin + (anchorMax - anchorMin) * pivot)
//   local position  = anchor point + anchoredPosition      (the pivot, relative to the parent's pivot)
//
// The anchored position is the stored value, so elements anchored to an edge follow it when the screen size
// changes. The Transform's local x/y is written from it at every layout pass; a value written to the Transform
// directly (code that moves an element with SetLocalPosition) is noticed and turned back into an anchored
// position. The first time, a Transform position set before any anchored position is adopted the same way.
#include "engine/core/component.h"
#include "engine/content/content_friend.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_parts.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  // Where this element is in the layout of a parent rectangle.
  struct Layout {
    Rect rect;                  // local space, relative to the pivot
    Matrix4x4 localToParent;    // position from the anchors, rotation and scale from the Transform
  };

  Vector2 anchorMin() const { return m_anchorMin; }
  Vector2 anchorMax() const { return m_anchorMax; }
  Vector2 pivot() const { return m_pivot; }
  Vector2 sizeDelta() const { return m_sizeDelta; }
  Vector2 anchoredPosition() const;
  // Offsets of the lower-left and upper-right corners from their anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;

  void SetAnchorMin(const Vector2& v);
  void SetAnchorMax(const Vector2& v);
  void SetPivot(const Vector2& v);
  void SetSizeDelta(const Vector2& v);
  void SetAnchoredPosition(const Vector2& v);
  void SetOffsetMin(const Vector2& v);
  void SetOffsetMax(const Vector2& v);
  // Makes the size along one axis `size` canvas units, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // Rectangle in local space (relative to the pivot), from the parent chain as it is now.
  Rect rect() const;
  // Local corners: bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vector3 corners[4]) const;
  // The same corners in screen pixels (overlay canvases put the UI world in screen space).
  void GetWorldCorners(Vector3 corners[4]) const;
  // Axis-aligned bounds of the world corners, in pixels.
  Rect GetScreenRect() const;
  Matrix4x4 localToScreenMatrix() const;
  // Screen point (pixels) to this element's local space; false when the element is degenerate (zero scale).
  bool ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& local) const;
  bool ContainsScreenPoint(const Vector2& screenPoint) const;

  // The nearest Canvas at or above this object, or nullptr when the element is not under a canvas.
  Canvas* canvas() const;

  // Layout inside a parent rectangle; the root canvas ignores it and takes the canvas area.
  Layout LayoutIn(const Rect& parentRect) const;
  // Writes the Transform's local x/y from the anchored position (picking up a direct Transform write first).
  void ApplyToTransform(const Rect& parentRect);
  // For an element under a canvas (the layout walk knows it is not a root canvas): ApplyToTransform, then
  // the rect of LayoutIn, without the matrix.
  Rect PlaceIn(const Rect& parentRect);


 private:
  ENGINE_CONTENT_FRIEND(RectTransform);
  Rect ParentRect() const;
  Vector2 AnchorPoint(const Rect& parentRect) const;
  Rect RectIn(const Rect& parentRect) const;
  void WriteTransform(const Rect& parentRect);
  void SyncFromTransform() const;
  void Changed();

  Vector2 m_anchorMin{0.5f, 0.5f};
  Vector2 m_anchorMax{0.5f, 0.5f};
  Vector2 m_pivot{0.5f, 0.5f};
  Vector2 m_sizeDelta{100.0f, 100.0f};
  mutable Vector2 m_anchoredPosition{0.0f, 0.0f};
  // What the last layout pass wrote to the Transform and the anchor point it used, to see direct writes.
  mutable Vector2 m_writtenLocal{0.0f, 0.0f};
  mutable Vector2 m_writtenAnchor{0.0f, 0.0f};
  mutable bool m_synced = false;
  UiPartsMark m_partsMark;
};

// Screen-pixel matrix of any object under a canvas (identity when there is no canvas above it).
Matrix4x4 UiLocalToScreen(const Transform& transform);
// Inverts the 2D part of a local-to-screen matrix (overlays are orthographic); false when it is degenerate.
bool ScreenToLocal(const Matrix4x4& localToScreen, const Vector2& screenPoint, Vector2& local);

}  // namespace engine
