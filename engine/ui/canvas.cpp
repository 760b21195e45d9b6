/*
 * Maps canvas units to screen pixels. Scale, size, matrix and visibility are answered from the
 * topmost canvas above the one asked, so a nested canvas gives its root's answer. A screen canvas
 * takes its scale from its settings and its origin from the screen centre; a world-space canvas is
 * placed by projection through the main camera. Results are worked out anew on each call, but one
 * camera view can serve several visibility checks.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (PartsOf(t->gameObject()).canvas) return false;
  return true;
}

// Later hits overwrite earlier ones, so the walk ends with the topmost canvas, or this one when
// none lies above.
const Canvas& Canvas::rootCanvas() const {
  const Canvas* root = this;
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (const Canvas* c = PartsOf(t->gameObject()).canvas) root = c;
  return *root;
}

// The cast to const picks the other overload; without it this would call itself without end.
Canvas& Canvas::rootCanvas() { return const_cast<Canvas&>(static_cast<const Canvas&>(*this).rootCanvas()); }

float Canvas::scaleFactor() const {
  const Canvas& root = rootCanvas();
  if (&root != this) return root.scaleFactor();
  if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  float wr = static_cast<float>(Screen::width()) / referenceResolution.x;
  float hr = static_cast<float>(Screen::height()) / referenceResolution.y;
  switch (screenMatchMode) {
    // On a 1080 x 2400 screen with a 720 x 1280 reference the ratios are 1.5 and 1.875: Expand
    // gives a 720 x 1600 area, Shrink one of 576 x 1280.
    case ScreenMatchMode::Expand: return std::min(wr, hr);
    case ScreenMatchMode::Shrink: return std::max(wr, hr);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  // Blend in log space so doubling one side and halving the other cancel out.
  float m = Mathf::Clamp01(matchWidthOrHeight);
  return std::exp2(Mathf::LerpUnclamped(std::log2(wr), std::log2(hr), m));
}

namespace {

// Pixels per canvas unit and the screen point of a world-space canvas's anchor; false when it cannot be seen.
// The arithmetic is the camera's own WorldToScreenPoint, step for step, on matrices taken once.
bool ProjectWorldCanvas(const Canvas& canvas, const Canvas::MainCameraView& view, float& pixelsPerUnit,
                        Vector2& centre) {
  const Camera* camera = view.camera;
  if (!camera) return false;
  Vector4 v = view.worldToCamera * Vector4(canvas.transform().position(), 1.0f);
  Vector4 clip = view.projection * v;
  float w = std::abs(clip.w) < 1e-7f ? 1e-7f : clip.w;
  Vector3 viewport((clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, v.z);
  Vector3 p(viewport.x * view.pixelWidth, viewport.y * view.pixelHeight, viewport.z);
  // The negated test also turns away a NaN depth, and summing lets one check catch a bad value in
  // any of the three.
  if (!(p.z > camera->nearClipPlane) || !std::isfinite(p.x + p.y + p.z)) return false;
  // At depth z the view is 2 * z * tanHalfFov world units high: with z 10, tangent 0.5 and 1280
  // pixels that is 10 units, so 128 pixels each, or 1.28 per canvas unit at 0.01.
  float pixelsPerWorldUnit = static_cast<float>(view.pixelHeight) / (2.0f * p.z * view.tanHalfFov);
  pixelsPerUnit = pixelsPerWorldUnit * canvas.worldUnitsPerCanvasUnit;
  centre = {p.x, p.y};
  return pixelsPerUnit > 0.0f && std::isfinite(pixelsPerUnit);
}

bool ProjectWorldCanvas(const Canvas& canvas, float& pixelsPerUnit, Vector2& centre) {
  return ProjectWorldCanvas(canvas, Canvas::MainCameraView::Now(), pixelsPerUnit, centre);
}

}  // namespace

Canvas::MainCameraView Canvas::MainCameraView::Now() {
  MainCameraView view;
  const Camera* camera = Camera::main();
  if (!camera) return view;
  view.camera = camera;
  view.worldToCamera = camera->worldToCameraMatrix();
  view.projection = camera->projectionMatrix();
  view.pixelWidth = camera->pixelWidth();
  view.pixelHeight = camera->pixelHeight();
  view.tanHalfFov = std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
  return view;
}

// Only depth, scale and finite numbers are tested, so a canvas past the side edges of the screen
// still counts as visible.
bool Canvas::isVisibleOnScreen() const {
  const Canvas& root = rootCanvas();
  if (root.renderMode != RenderMode::WorldSpace) return true;
  float s;
  Vector2 c;
  return ProjectWorldCanvas(root, s, c);
}

bool Canvas::isVisibleOnScreen(const MainCameraView& view) const {
  const Canvas& root = rootCanvas();
  if (root.renderMode != RenderMode::WorldSpace) return true;
  float s;
  Vector2 c;
  return ProjectWorldCanvas(root, view, s, c);
}

Vector2 Canvas::size() const {
  const Canvas& root = rootCanvas();
  if (root.renderMode == RenderMode::WorldSpace) return root.referenceResolution;
  float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

Matrix4x4 Canvas::canvasToScreen() const {
  const Canvas& root = rootCanvas();
  if (root.renderMode == RenderMode::WorldSpace) {
    float s = 0.0f;
    Vector2 centre{0.0f};
    // Unseen: everything collapses to one point far off the screen, so it neither draws nor takes a click.
    if (!ProjectWorldCanvas(root, s, centre)) {
      // A failed projection may already have written either output, so both are set again.
      s = 0.0f;
      centre = {-1e6f, -1e6f};
    }
    Matrix4x4 m(1.0f);
    m[0][0] = s;
    m[1][1] = s;
    m[3][0] = centre.x;
    m[3][1] = centre.y;
    return m;
  }
  float s = root.scaleFactor();
  Matrix4x4 m(1.0f);
  m[0][0] = s;
  m[1][1] = s;
  // Moves the centre origin to the middle of the screen: at scale 1.5 on 1080 x 1920, canvas point
  // (100, 200) lands on (690, 1260).
  m[3][0] = static_cast<float>(Screen::width()) * 0.5f;
  m[3][1] = static_cast<float>(Screen::height()) * 0.5f;
  return m;
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() { UiSystem::Of(world()).AddCanvas(*this); }

void Canvas::OnDisable() {
  if (auto* ui = world().GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace engine
