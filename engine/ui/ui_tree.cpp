/*
 * Walks a canvas's objects depth first, in two forms. Visit builds a UiNode for each object it
 * reaches and hands it to the callback, with the rectangle, screen matrix and group effect worked
 * out from the parent's node. Layout only places the Transforms and passes rectangles down. Both
 * skip the same objects, so a change to the skipping in Child belongs in LayOut too.
 */
#include "engine/ui/ui_tree.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

struct Walker {
  const std::function<void(const UiNode&)>& visit;
  bool applyLayout;
  const Canvas* root;

  void Child(Transform& t, const UiNode& parent) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf()) return;
    const UiParts& parts = PartsOf(go);
    if (const Canvas* nested = parts.canvas; nested && !nested->enabled()) return;
    UiNode node;
    node.gameObject = &go;
    node.rootCanvas = root;
    // A copy, so a group on this object acts on its own subtree and not on its siblings.
    node.group = parent.group;
    if (RectTransform* rt = parts.rectTransform) {
      if (applyLayout) rt->ApplyToTransform(parent.rect);
      RectTransform::Layout layout = rt->LayoutIn(parent.rect);
      node.rect = layout.rect;
      node.localToScreen = parent.localToScreen * layout.localToParent;
    } else {
      // Without a RectTransform the object passes its parent's rectangle on unchanged, but its own
      // Transform still counts in the matrix.
      node.rect = parent.rect;
      node.localToScreen = parent.localToScreen * TRS(t.localPosition(), t.localRotation(), t.localScale());
    }
    Descend(t, node, parts);
  }

  void Descend(Transform& t, UiNode& node) { Descend(t, node, PartsOf(*node.gameObject)); }
  void Descend(Transform& t, UiNode& node, const UiParts& parts) {
    // Done before the visit, so the callback sees the effect of this object's own groups as well.
    node.group.Apply(parts.groups);
    visit(node);
    for (Transform* child : t.children()) Child(*child, node);
  }
};

// Each element's Transform from its anchors, parents first; a child's rectangle needs only its parent's.
void LayOut(Transform& t, const Rect& parentRect) {
  for (Transform* child : t.children()) {
    GameObject& go = child->gameObject();
    if (!go.activeSelf()) continue;
    const UiParts& parts = PartsOf(go);
    if (const Canvas* nested = parts.canvas; nested && !nested->enabled()) continue;
    LayOut(*child, parts.rectTransform ? parts.rectTransform->PlaceIn(parentRect) : parentRect);
  }
}

}  // namespace

void UiTree::Visit(Canvas& root, const std::function<void(const UiNode&)>& visit, bool applyLayout) {
  GameObject& go = root.gameObject();
  if (!root.enabled() || !go.activeInHierarchy()) return;
  Walker w{visit, applyLayout, &root};
  UiNode node;
  node.gameObject = &go;
  node.rootCanvas = &root;
  Vector2 s = root.size();
  // Centred on the origin: a size of 800 by 600 gives x -400, y -300, width 800 and height 600.
  node.rect = {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
  node.localToScreen = root.canvasToScreen();
  w.Descend(go.transform(), node);
}

void UiTree::Layout(Canvas& root) {
  GameObject& go = root.gameObject();
  if (!root.enabled() || !go.activeInHierarchy()) return;
  Vector2 s = root.size();
  LayOut(go.transform(), {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y});
}

}  // namespace engine
