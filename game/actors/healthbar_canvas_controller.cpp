#include "game/actors/healthbar_canvas_controller.h"

#include <algorithm>
#include <cctype>

#include "engine/content/type_registry.h"
#include "engine/core/time.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/progress/player_progress.h"

namespace Corvane::Dueling {

void HealthbarCanvasController::Set(float value, const std::string& text) {
  if (engine::Image* bar = DamageBar.Get()) {
    // Colour and visibilities follow the fill the bar shows now, not the value it is heading for.
    const float shown = bar->fillAmount();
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
  if (DamageBarParent) DamageBarParent->gameObject().SetActive(value);
}

void HealthbarCanvasController::ShowDeadIcon(bool value) {
  if (DeadIcon) DeadIcon->gameObject().SetActive(value);
}

void HealthbarCanvasController::ShowHit(const std::string& zone, int damage) {
  std::string line = zone;
  std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::toupper(c); });
  if (damage > 0) line += " -" + std::to_string(damage);
  m_hits.push_back(line);
  const size_t keep = static_cast<size_t>(std::max(MaxHitLines, 1));
  if (m_hits.size() > keep) m_hits.erase(m_hits.begin(), m_hits.end() - static_cast<std::ptrdiff_t>(keep));
  std::string text;
  for (const std::string& h : m_hits) text += (text.empty() ? "" : "\n") + h;
  if (HitText) HitText->text = text;
  if (HitPlate) {
    HitPlate->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                        HitLineHeight * static_cast<float>(m_hits.size()) + 8.0f);
    HitPlate->gameObject().SetActive(true);
  }
  m_hitAge = 0.0f;
}

void HealthbarCanvasController::ClearHits() {
  m_hits.clear();
  m_hitAge = -1.0f;
  if (HitPlate) HitPlate->gameObject().SetActive(false);
}

void HealthbarCanvasController::Awake() {
  if (const auto* canvas = gameObject().GetComponent<engine::Canvas>()) m_baseUnits = canvas->worldUnitsPerCanvasUnit;
}

void HealthbarCanvasController::Update() {
  // A world-space canvas is as large as its canvas units: the player's UI scale grows them.
  if (const float ui = PlayerProgress::UiScale(); ui != m_uiScale && m_baseUnits > 0.0f) {
    m_uiScale = ui;
    if (auto* canvas = gameObject().GetComponent<engine::Canvas>()) canvas->worldUnitsPerCanvasUnit = m_baseUnits * ui;
  }
  if (DamageEdge && DamageBar) {
    // The damage fills from the right: the health left is the bar's left share.
    const float fill = DamageBar->fillAmount();
    const bool shown = fill > 0.0f && fill < 1.0f && DamageBar->gameObject().activeInHierarchy();
    if (DamageEdge->gameObject().activeSelf() != shown) DamageEdge->gameObject().SetActive(shown);
    if (shown) {
      const float edge = std::clamp(1.0f - fill, 0.0f, 1.0f);
      DamageEdge->SetAnchorMin(engine::Vector2(edge, 0.0f));
      DamageEdge->SetAnchorMax(engine::Vector2(edge, 1.0f));
    }
  }
  if (m_hitAge < 0.0f) return;
  // Real time: the shootout plays in slow motion, and the list is read at a person's pace.
  m_hitAge += std::max(engine::Time::UnscaledDeltaTime(), 0.0f);
  if (m_hitAge >= HitDuration) ClearHits();
}

}  // namespace Corvane::Dueling

DUEL_REGISTER_COMPONENT(Corvane::Dueling::HealthbarCanvasController, "HealthbarCanvasController",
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
                              .Field("MaxHitLines", &H::MaxHitLines);
                        });
