#pragma once
// The UI components of one object, found once and kept until a UI component is made or destroyed anywhere,
// instead of a dynamic_cast over every component at every node of every walk (layout, hit tests and drawing
// walk the whole canvas tree each frame).
//
// Every Canvas, CanvasGroup, Graphic and RectTransform carries a UiPartsMark, whose construction and
// destruction move a process-wide epoch on; a cached entry is used only at the epoch it was found at. The
// entries are keyed by object address: an address reused by a new object is safe, because a new object can
// only have UI components made after its old entry was found, which moved the epoch on.
#include <vector>

namespace engine {

class Canvas;
class CanvasGroup;
class GameObject;
class Graphic;
class RectTransform;

struct UiParts {
  RectTransform* rectTransform = nullptr;
  Canvas* canvas = nullptr;
  std::vector<CanvasGroup*> groups;  // in component order
  std::vector<Graphic*> graphics;    // in component order
};

// The object's UI components as they are now. The reference lasts until the next UI component is made or
// destroyed.
const UiParts& PartsOf(const GameObject& object);

class UiPartsMark {
 public:
  UiPartsMark();
  ~UiPartsMark();
  UiPartsMark(const UiPartsMark&);
  UiPartsMark& operator=(const UiPartsMark&) = default;
};

}  // namespace engine
