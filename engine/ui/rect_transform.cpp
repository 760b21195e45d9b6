/*
 * Computes UI rectangles and matrices by walking up the parent chain to the root canvas, whose
 * area is centred on its own origin. Setters first take in any direct move of the Transform, then
 * change the stored layout values and write the new position back. Queries work from the stored
 * values and the parents as they are now, so they do not wait for a layout pass. Screen tests go
 * the other way, inverting the screen matrix to bring a point into local space.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

Canvas* CanvasAtOrAbove(const Transform& from) {
  for (const Transform* t = &from; t; t = t->parent())
    if (Canvas* c = PartsOf(t->gameObject()).canvas) return c;
  return nullptr;
}

bool IsRootCanvasObject(const GameObject& go) {
  const Canvas* c = PartsOf(go).canvas;
  return c && c->isRootCanvas();
}

// An 800x600 canvas gives {-400, -300, 800, 600}, so its children measure from the centre.
Rect CanvasArea(const Canvas& canvas) {
  Vector2 s = canvas.size();
  return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

// Rectangle of any object under a canvas; an object without a RectTransform passes its parent's through.
Rect UiRectOf(const Transform& t) {
  // A RectTransform is asked first, and its rect() climbs further up by itself. A chain that ends
  // without a root canvas gives an empty rectangle.
  const UiParts& parts = PartsOf(t.gameObject());
  if (const RectTransform* rt = parts.rectTransform) return rt->rect();
  if (const Canvas* c = parts.canvas; c && c->isRootCanvas()) return CanvasArea(*c);
  return t.parent() ? UiRectOf(*t.parent()) : Rect{};
}

}  // namespace

Vector2 RectTransform::anchoredPosition() const {
  SyncFromTransform();
  return m_anchoredPosition;
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - m_sizeDelta * m_pivot; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + m_sizeDelta * (Vector2(1.0f) - m_pivot); }

// The sync must come before the change, or a pending direct move would be lost when the position
// is written back. The anchored position and size delta stay as they are, so the element itself
// may move or resize.
void RectTransform::SetAnchorMin(const Vector2& v) {
  SyncFromTransform();
  m_anchorMin = v;
  Changed();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
  SyncFromTransform();
  m_anchorMax = v;
  Changed();
}

void RectTransform::SetPivot(const Vector2& v) {
  SyncFromTransform();
  m_pivot = v;
  Changed();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
  SyncFromTransform();
  m_sizeDelta = v;
  Changed();
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
  SyncFromTransform();
  m_anchoredPosition = v;
  Changed();
}

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size delta
// 100 and anchored position 0, the offset is -50; setting -30 gives size delta 80 and position 10,
// and the upper offset stays 50.
void RectTransform::SetOffsetMin(const Vector2& v) {
  Vector2 offset = v - offsetMin();
  m_sizeDelta -= offset;
  m_anchoredPosition += offset * (Vector2(1.0f) - m_pivot);
  Changed();
}

// The mirror case: the pivot's share of the growth goes into the position, so the lower-left
// corner stays put.
void RectTransform::SetOffsetMax(const Vector2& v) {
  Vector2 offset = v - offsetMax();
  m_sizeDelta += offset;
  m_anchoredPosition += offset * m_pivot;
  Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  SyncFromTransform();
  int i = axis == Axis::Horizontal ? 0 : 1;
  Rect parent = ParentRect();
  float parentSize = i == 0 ? parent.width : parent.height;
  // The anchors already supply part of the size. For 300 units in a parent 800 wide with anchors 0
  // and 0.5, the delta is 300 - 400 = -100.
  m_sizeDelta[i] = size - parentSize * (m_anchorMax[i] - m_anchorMin[i]);
  Changed();
}

Rect RectTransform::ParentRect() const {
  const Transform* parent = transform().parent();
  return parent ? UiRectOf(*parent) : Rect{};
}

// The pivot picks the point between the two anchors. With anchors 0 and 1, pivot 0.25 and a parent
// from -400 to 400, x is -200.
Vector2 RectTransform::AnchorPoint(const Rect& parentRect) const {
  return parentRect.min() + parentRect.size() * (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot);
}

RectTransform::Layout RectTransform::LayoutIn(const Rect& parentRect) const {
  // A root canvas has no parent layout, so its matrix leads straight to screen pixels and ends the
  // chain of products.
  if (IsRootCanvasObject(gameObject())) {
    const Canvas& c = *PartsOf(gameObject()).canvas;
    return {CanvasArea(c), c.canvasToScreen()};
  }
  SyncFromTransform();
  Rect r = RectIn(parentRect);
  Vector2 p = AnchorPoint(parentRect) + m_anchoredPosition;
  const Transform& t = transform();
  return {r, TRS(Vector3(p, t.localPosition().z), t.localRotation(), t.localScale())};
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
  // The rectangle is placed so that the pivot falls on the local origin: size 100 with pivot 0.5
  // runs from -50 to 50.
  Vector2 size = parentRect.size() * (m_anchorMax - m_anchorMin) + m_sizeDelta;
  return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::PlaceIn(const Rect& parentRect) {
  WriteTransform(parentRect);
  return RectIn(parentRect);
}

Rect RectTransform::rect() const { return LayoutIn(ParentRect()).rect; }

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
  Rect r = rect();
  corners[0] = {r.xMin(), r.yMin(), 0};
  corners[1] = {r.xMin(), r.yMax(), 0};
  corners[2] = {r.xMax(), r.yMax(), 0};
  corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  GetLocalCorners(corners);
  Matrix4x4 m = localToScreenMatrix();
  for (int i = 0; i < 4; ++i) corners[i] = MultiplyPoint(m, corners[i]);
}

Rect RectTransform::GetScreenRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  // Under rotation any corner may be the outermost, so all four are compared.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return Rect::MinMax(x0, y0, x1, y1);
}

Matrix4x4 RectTransform::localToScreenMatrix() const { return UiLocalToScreen(transform()); }

bool RectTransform::ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& local) const {
  return ScreenToLocal(localToScreenMatrix(), screenPoint, local);
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
  Vector2 local;
  return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

Canvas* RectTransform::canvas() const { return CanvasAtOrAbove(transform()); }

void RectTransform::SyncFromTransform() const {
  Vector2 local(transform().localPosition());
  // On the first sync a Transform position is adopted only if no anchored position is set. If both
  // are set, the anchored one wins and the next write replaces the Transform's x and y.
  if (!m_synced) {
    Vector2 anchor = AnchorPoint(ParentRect());
    if (m_anchoredPosition == Vector2(0.0f) && local != Vector2(0.0f)) m_anchoredPosition = local - anchor;
    m_writtenLocal = local;
    m_writtenAnchor = anchor;
    m_synced = true;
    return;
  }
  // A difference from the last written value means other code moved the element. The anchor of
  // that last write is used, since the parent may have resized since: anchor -400 and a new x of
  // -380 give an anchored x of 20.
  if (local != m_writtenLocal) {
    m_anchoredPosition = local - m_writtenAnchor;
    m_writtenLocal = local;
  }
}

void RectTransform::ApplyToTransform(const Rect& parentRect) {
  if (IsRootCanvasObject(gameObject())) return;
  WriteTransform(parentRect);
}

void RectTransform::WriteTransform(const Rect& parentRect) {
  SyncFromTransform();
  Vector2 anchor = AnchorPoint(parentRect);
  Vector2 local = anchor + m_anchoredPosition;
  Vector3 current = transform().localPosition();
  // The Transform is touched only on a real change, and z is kept. The two records below are
  // updated even so, because a new anchor and position can add up to the same place.
  if (current.x != local.x || current.y != local.y) transform().SetLocalPosition(Vector3(local, current.z));
  m_writtenLocal = local;
  m_writtenAnchor = anchor;
}

void RectTransform::Changed() { ApplyToTransform(ParentRect()); }

Matrix4x4 UiLocalToScreen(const Transform& t) {
  const GameObject& go = t.gameObject();
  if (IsRootCanvasObject(go)) return PartsOf(go).canvas->canvasToScreen();
  // Without a canvas above there is no screen mapping. Otherwise the recursion multiplies from the
  // root canvas down to this object.
  if (!t.parent() || !CanvasAtOrAbove(t)) return Matrix4x4(1.0f);
  Matrix4x4 parent = UiLocalToScreen(*t.parent());
  // The layout is computed afresh instead of reading the Transform's x and y, which may date from
  // before a parent changed.
  if (const RectTransform* rt = PartsOf(go).rectTransform) return parent * rt->LayoutIn(UiRectOf(*t.parent())).localToParent;
  return parent * TRS(t.localPosition(), t.localRotation(), t.localScale());
}

bool ScreenToLocal(const Matrix4x4& localToScreen, const Vector2& screenPoint, Vector2& local) {
  // The first two columns are the images of the local x and y axes, and the fourth is the origin.
  // With scale 2 and origin (100, 50), the point (120, 70) gives d (20, 20), determinant 4 and
  // local (10, 10).
  Vector2 a(localToScreen[0]), b(localToScreen[1]);
  Vector2 d = screenPoint - Vector2(localToScreen[3]);
  float det = a.x * b.y - b.x * a.y;
  // NaN and infinite determinants are refused as well as near-zero ones, and local is then left
  // unwritten.
  if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
  local = {(d.x * b.y - b.x * d.y) / det, (a.x * d.y - d.x * a.y) / det};
  return true;
}

}  // namespace engine
