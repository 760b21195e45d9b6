#pragma once
// A screen-space overlay canvas: the root of a tree of UI elements drawn over the 3D scene. Layout happens in
// canvas units; a canvas maps them to pixels with one scale factor chosen for the screen size, so a layout made
// for the 720 x 1280 reference looks the same on any portrait screen. Canvas coordinates have their origin at
// the canvas centre and y up; the screen (pixels) has its origin at the bottom-left corner and y up.
//
// A world-space canvas is anchored at its object's world position instead: it is drawn with the screen canvases,
// centred where the main camera sees that point, facing the screen, and it shrinks with distance as a thing of
// worldUnitsPerCanvasUnit world units per canvas unit would (a health bar floating above a head). Its own area is
// referenceResolution canvas units. Behind the camera (or without one) it is not drawn.
//
// A Canvas below another Canvas is a nested canvas: it lays out like any element and draws within its root's
// order; switching it off hides its subtree.
#include <vector>

#include "engine/core/component.h"
#include "engine/content/content_friend.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_parts.h"

namespace engine {

class Camera;
class RectTransform;

class Canvas final : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode {
    MatchWidthOrHeight,  // blend of the width and height ratios by matchWidthOrHeight (0 width, 1 height)
    Expand,              // the smaller ratio: the whole reference area stays visible (scale to fit)
    Shrink,              // the larger ratio: the reference area fills the screen
  };

  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  float worldUnitsPerCanvasUnit = 0.01f;      // world-space canvases only
  int sortingOrder = 0;                       // higher draws later (on top) and is hit first
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  Vector2 referenceResolution{720.0f, 1280.0f};  // canvas units
  float matchWidthOrHeight = 0.0f;           // 0..1, MatchWidthOrHeight only
  float constantScaleFactor = 1.0f;          // pixels per canvas unit, ConstantPixelSize only
  // The texts below this root canvas are drawn up to this many times their size, each only as far as it still
  // fits its own rectangle (a reader's larger text that keeps every layout): 1 draws them as laid out.
  float textScale = 1.0f;

  // Pixels per canvas unit for the current screen size (of the root canvas for a nested one).
  float scaleFactor() const;
  // Size of the root canvas area in canvas units: the screen size divided by the scale factor.
  Vector2 size() const;
  bool isRootCanvas() const;
  Canvas& rootCanvas();
  const Canvas& rootCanvas() const;
  // Canvas units of the root canvas (centre origin) to screen pixels.
  Matrix4x4 canvasToScreen() const;
  // A world-space root canvas in front of the main camera (so it is drawn); screen canvases always are.
  bool isVisibleOnScreen() const;

  // The main camera as world-space canvases need it, taken once for several of them: finding the camera and
  // building its matrices is most of the cost of placing one canvas. Valid while the camera does not change.
  struct MainCameraView {
    const Camera* camera = nullptr;
    Matrix4x4 worldToCamera{1.0f};
    Matrix4x4 projection{1.0f};
    int pixelWidth = 0;
    int pixelHeight = 0;
    float tanHalfFov = 0.0f;
    static MainCameraView Now();
  };
  bool isVisibleOnScreen(const MainCameraView& view) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;


 private:
  ENGINE_CONTENT_FRIEND(Canvas);
  UiPartsMark m_partsMark;
};

}  // namespace engine
