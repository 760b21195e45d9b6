/*
 * Drives an enemy's overhead canvas from calls made by its controller and from two per-frame
 * passes. Set starts a tween of the damage fill and writes the health text; Update then reads the
 * moving fill to place the edge line, applies the UI scale and ages the hit list. LateUpdate puts
 * the parts back at the positions Awake recorded, measures what is drawn in screen pixels and
 * slides the parts together if they cross the margin. The list and its plate share one timer,
 * where a negative age means idle.
 */
#include "game/actors/healthbar_canvas_controller.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/content/type_registry.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/progress/player_progress.h"

namespace Corvane::Dueling {

float SidewaysIntoScreen(float left, float right, float width, float margin) {
  // Written as negated comparisons so that a NaN in the width or the span also ends here with no
  // move.
  if (!(width > 0.0f) || !(right >= left)) return 0.0f;
  // Half the width is the largest usable margin; beyond it the room left inside would be negative.
  margin = std::clamp(margin, 0.0f, width * 0.5f);
  // On a screen 1000 wide with margin 8 the room is 984. A span from -50 to 1000 is too wide for
  // it and moves by 500 - 475 = 25, so that it overhangs both sides equally.
  if (right - left > width - 2.0f * margin) return width * 0.5f - (left + right) * 0.5f;
  // With the same screen, a left edge at -20 gives a move of 28, and a right edge at 1010 gives
  // -18 on the next line. Both cannot apply, since the span is known to fit.
  if (left < margin) return margin - left;
  if (right > width - margin) return width - margin - right;
  return 0.0f;
}

void HealthbarCanvasController::Set(float value, const std::string& text) {
  if (engine::Image* bar = DamageBar.Get()) {
    // Colour and visibilities follow the fill the bar shows now, not the value it is heading for.
    const float shown = bar->fillAmount();
    // The tween outlives this call, so its callbacks hold a reference they can test instead of the
    // raw pointer, in case the image is destroyed before the tween ends.
    engine::Ref<engine::Image> ref(bar);
    engine::Tween::To(
        bar, [ref] { return ref ? ref->fillAmount() : 0.0f; },
        [ref](float v) {
          if (ref) ref->SetFillAmount(v);
        },
        value, DAMAGE_BAR_TWEEN_SECONDS)
        .SetTarget(bar, "fillAmount");
    bar->color = DamageBarColor.Evaluate(shown);
    if (DeadIcon) DeadIcon->gameObject().SetActive(shown >= 1.0f);
    if (DamageBarParent) DamageBarParent->gameObject().SetActive(shown < 1.0f);
  }
  if (HealthText) HealthText->text = text;
}

void HealthbarCanvasController::SetColor(const engine::Color& color) {
  if (HealthBar) HealthBar->color = color;
}

void HealthbarCanvasController::Show(bool value) {
  // Lasts only until the next Set, which writes the same flag from the fill on show.
  if (DamageBarParent) DamageBarParent->gameObject().SetActive(value);
}

void HealthbarCanvasController::ShowDeadIcon(bool value) {
  if (DeadIcon) DeadIcon->gameObject().SetActive(value);
}

void HealthbarCanvasController::ShowHit(const std::string& zone, int damage) {
  std::string line = zone;
  // The parameter is unsigned char because toupper is undefined for negative values other than
  // EOF, which a plain char can hold for non-ASCII text.
  std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::toupper(c); });
  if (damage > 0) line += " -" + std::to_string(damage);
  m_hits.push_back(line);
  // At least one line is kept, even if content sets MaxHitLines to 0 or less.
  const size_t keep = static_cast<size_t>(std::max(MaxHitLines, 1));
  // Drops from the front, where the oldest hits are: with a limit of 3, the fourth hit pushes out
  // the first.
  if (m_hits.size() > keep) m_hits.erase(m_hits.begin(), m_hits.end() - static_cast<std::ptrdiff_t>(keep));
  std::string text;
  for (const std::string& h : m_hits) text += (text.empty() ? "" : "\n") + h;
  if (HitText) HitText->text = text;
  if (HitPlate) {
    // Three listed hits at 36 units each give 3 x 36 + 8 = 116 units.
    HitPlate->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                        HitLineHeight * static_cast<float>(m_hits.size()) + 8.0f);
    HitPlate->gameObject().SetActive(true);
  }
  // One clock serves the whole list: a new hit restarts it for the older lines too, and they all
  // vanish together.
  m_hitAge = 0.0f;
}

void HealthbarCanvasController::ClearHits() {
  m_hits.clear();
  m_hitAge = -1.0f;
  if (HitPlate) HitPlate->gameObject().SetActive(false);
}

void HealthbarCanvasController::Awake() {
  // Without a canvas this stays 0, which also switches off the UI scaling in Update.
  if (const auto* canvas = gameObject().GetComponent<engine::Canvas>()) m_baseUnits = canvas->worldUnitsPerCanvasUnit;
  const engine::Transform& root = transform();
  // Only direct children are recorded, since anything nested moves with its parent. The positions
  // have to be read before the first slide, or a shifted place would become the base.
  for (int i = 0; i < root.childCount(); ++i)
    if (auto* rt = root.GetChild(i)->gameObject().GetComponent<engine::RectTransform>())
      m_parts.emplace_back(engine::Ref<engine::RectTransform>(rt), rt->anchoredPosition());
}

void HealthbarCanvasController::LateUpdate() {
  // After the camera has moved for this frame: where the parts fall on screen now.
  const auto* canvas = gameObject().GetComponent<engine::Canvas>();
  if (!canvas || !canvas->isVisibleOnScreen()) return;
  float left = 0.0f, right = 0.0f, pixelsPerUnit = 0.0f;
  bool any = false;
  for (auto& [rt, base] : m_parts) {
    if (!rt) continue;
    // Back to the content's place before measuring. Otherwise last frame's slide would be part of
    // the measurement, the parts would seem to fit, and the slide would switch on and off from
    // frame to frame.
    rt->SetAnchoredPosition(base);
    // Hidden parts are put back but not measured, so an unlisted hit plate cannot push the bar
    // sideways.
    if (!rt->gameObject().activeInHierarchy()) continue;
    // Each drawn piece below the part (a frame may reach past the part's own rectangle).
    for (engine::Graphic* g : rt->gameObject().GetComponentsInChildren<engine::Graphic>()) {
      engine::RectTransform* piece = g->rectTransform();
      if (!piece) continue;
      const engine::Matrix4x4 m = piece->localToScreenMatrix();
      const engine::Rect r = piece->rect();
      for (float x : {r.xMin(), r.xMax()}) {
        const float sx = (m * engine::Vector4(x, r.y, 0.0f, 1.0f)).x;
        if (!any) left = right = sx, any = true;
        left = std::min(left, sx), right = std::max(right, sx);
      }
      pixelsPerUnit = std::max(pixelsPerUnit, std::fabs(m[0].x));
    }
  }
  // Nothing drawn means no span to fit, and a zero scale would make the division at the end
  // meaningless.
  if (!any || !(pixelsPerUnit > 0.0f)) return;
  // An enemy off the screen keeps its bar off it too: only one whose head is in view is followed to the edge.
  const float width = static_cast<float>(engine::Screen::width());
  const float anchor = canvas->canvasToScreen()[3].x;  // where the canvas's centre falls
  if (!(anchor >= 0.0f && anchor <= width)) return;
  const float shift = SidewaysIntoScreen(left, right, width, EdgeMargin);
  if (shift == 0.0f) return;
  // The shift is in pixels and positions are in canvas units: 28 pixels at 2 pixels per unit moves
  // each part by 14. All get the same offset, so the layout keeps its shape.
  for (auto& [rt, base] : m_parts)
    if (rt) rt->SetAnchoredPosition(base + engine::Vector2(shift / pixelsPerUnit, 0.0f));
}

void HealthbarCanvasController::Update() {
  // A world-space canvas is as large as its canvas units: the player's UI scale grows them.
  if (const float ui = PlayerProgress::UiScale(); ui != m_uiScale && m_baseUnits > 0.0f) {
    m_uiScale = ui;
    // Scaled from the recorded base, not the current size, so changes do not compound: a base of
    // 0.01 becomes 0.015 at scale 1.5 and returns to 0.01 at scale 1.
    if (auto* canvas = gameObject().GetComponent<engine::Canvas>()) canvas->worldUnitsPerCanvasUnit = m_baseUnits * ui;
  }
  if (DamageEdge && DamageBar) {
    // The damage fills from the right: the health left is the bar's left share.
    const float fill = DamageBar->fillAmount();
    const bool shown = fill > 0.0f && fill < 1.0f && DamageBar->gameObject().activeInHierarchy();
    // The flag is written only when it changes, as this runs every frame.
    if (DamageEdge->gameObject().activeSelf() != shown) DamageEdge->gameObject().SetActive(shown);
    if (shown) {
      // A fill of 0.3 puts the line at 0.7 of the width. Both anchors take that x and span 0 to 1
      // in height, so the line follows the bar at any size.
      const float edge = std::clamp(1.0f - fill, 0.0f, 1.0f);
      DamageEdge->SetAnchorMin(engine::Vector2(edge, 0.0f));
      DamageEdge->SetAnchorMax(engine::Vector2(edge, 1.0f));
    }
  }
  // Nothing is listed, so there is no age to advance.
  if (m_hitAge < 0.0f) return;
  // Real time: the shootout plays in slow motion, and the list is read at a person's pace.
  m_hitAge += std::max(engine::Time::UnscaledDeltaTime(), 0.0f);
  if (m_hitAge >= HitDuration) ClearHits();
}

}  // namespace Corvane::Dueling

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::HealthbarCanvasController, "HealthbarCanvasController",
                          [](engine::TypeBuilder<Corvane::Dueling::HealthbarCanvasController>& t) {
                            using H = Corvane::Dueling::HealthbarCanvasController;
                            t.Field("DamageBarParent", &H::DamageBarParent)
                                .Field("HealthBar", &H::HealthBar)
                                .Field("DamageBar", &H::DamageBar)
                                .Field("DamageBarColor", &H::DamageBarColor)
                                .Field("DeadIcon", &H::DeadIcon)
                                .Field("HealthText", &H::HealthText)
                                .Field("DamageEdge", &H::DamageEdge)
                                .Field("HitPlate", &H::HitPlate)
                                .Field("HitText", &H::HitText)
                                .Field("HitDuration", &H::HitDuration)
                                .Field("HitLineHeight", &H::HitLineHeight)
                                .Field("MaxHitLines", &H::MaxHitLines)
                                .Field("EdgeMargin", &H::EdgeMargin);
                          });
