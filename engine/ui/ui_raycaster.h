#pragma once
// Pointer hit tests against the canvases: every enabled graphic that is a pointer target, under no canvas group
// that blocks raycasts, whose rectangle contains the point. Results are topmost first: higher canvas sorting
// order first, then what is drawn later (deeper, later siblings).
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {

class GameObject;
class Graphic;
class World;

struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  int sortingOrder = 0;
  int depth = 0;           // draw position within all canvases, higher is on top
  Vector2 screenPosition{0.0f};
};

class UiRaycaster {
 public:
  static std::vector<RaycastResult> RaycastAll(World& world, const Vector2& screenPoint);
  // The topmost hit object, or nullptr.
  static GameObject* RaycastTop(World& world, const Vector2& screenPoint);
};

}  // namespace engine
