#include "game/screens/release_feedback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/progress/player_progress.h"
#include "game/screens/shot_target_marker.h"

namespace Corvane::Dueling::CanvasControllers {

namespace {
// The word's plate: its right edge this many UI units right of the bar's centre (short of the screen's side), and
// its centre this far above the release, clear of the released marker's arrow below it.
constexpr float WORD_RIGHT = 80.0f;
// Its left edge no further left than this (right of the zones' icons and their pulse), so a larger UI draws it
// only as much larger as fits between.
constexpr float WORD_LEFT = -68.0f;
constexpr float WORD_RISE = 50.0f;
}  // namespace

std::string ReleaseFeedback::Word(bool hit, float distanceToPerfect) {
  return !hit ? "MISS" : distanceToPerfect < 0.1f ? "PERFECT" : "HIT";
}

void ReleaseFeedback::Show(int marker, bool hit, float distanceToPerfect, float height, float barHeight) {
  End();
  if (engine::Text* text = m_parts.text.Get()) {
    text->text = Word(hit, distanceToPerfect);
    text->color = hit ? engine::Color(1.0f, 0.957f, 0.863f, 1.0f) : engine::Color(1.0f, 0.54f, 0.5f, 1.0f);
  }
  if (engine::GameObject* go = WordObject()) {
    // Right-aligned short of the screen's side and raised above the marker's arrow (which reaches onto the bar), so
    // a word as large as the other small texts fits; never above the bar's frame.
    const engine::Vector2 half = m_parts.plate ? m_parts.plate->rect().size() * 0.5f : engine::Vector2(0.0f);
    float ui = PlayerProgress::UiScale();
    if (half.x > 0.0f) ui = std::max(1.0f, std::min(ui, (WORD_RIGHT - WORD_LEFT) / (2.0f * half.x)));
    go->transform().SetLocalScale(engine::Vector3(ui, ui, 1.0f));
    const float y = std::min(height + WORD_RISE * ui, barHeight + 8.0f - half.y * ui);
    go->transform().SetLocalPosition(engine::Vector3(WORD_RIGHT - half.x * ui, y, 0.0f));
    go->SetActive(true);
  }
  m_age = 0.0f;
  const auto& markers = m_parts.markers;
  if (marker < 0 || marker >= static_cast<int>(markers.size()) || !markers[marker]) return;
  m_marker = marker;
  if (engine::Image* zone = markers[marker]->HotZone.Get()) {
    m_zoneColor = zone->color;
    zone->color = m_parts.pickedZoneColor;
  }
}

void ReleaseFeedback::Update(float dt) {
  if (m_age < 0.0f) return;
  m_age += std::max(dt, 0.0f);
  const float duration = std::max(m_parts.duration, 0.01f);
  if (m_age >= duration) {
    End();
    return;
  }
  const float t = m_age / duration;
  if (engine::Text* text = m_parts.text.Get()) text->color.a = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
  if (m_marker >= 0 && m_parts.markers[m_marker])
    if (engine::Image* icon = m_parts.markers[m_marker]->Image.Get()) {
      // One beat up and back within the first half.
      const float beat = t < 0.5f ? std::sin(engine::Mathf::PI * t / 0.5f) : 0.0f;
      const float scale = PlayerProgress::UiScale() * (1.0f + (m_parts.pulseScale - 1.0f) * beat);
      icon->transform().SetLocalScale(engine::Vector3(scale, scale, 1.0f));
    }
}

engine::GameObject* ReleaseFeedback::WordObject() const {
  if (m_parts.plate) return &m_parts.plate->gameObject();
  return m_parts.text ? &m_parts.text->gameObject() : nullptr;
}

void ReleaseFeedback::End() {
  if (engine::GameObject* go = WordObject()) go->SetActive(false);
  const auto& markers = m_parts.markers;
  if (m_marker >= 0 && m_marker < static_cast<int>(markers.size()) && markers[m_marker]) {
    ShotTargetMarker& m = *markers[m_marker];
    if (m.HotZone) m.HotZone->color = m_zoneColor;
    const float ui = PlayerProgress::UiScale();
    if (m.Image) m.Image->transform().SetLocalScale(engine::Vector3(ui, ui, 1.0f));
  }
  m_marker = -1;
  m_age = -1.0f;
}

}  // namespace Corvane::Dueling::CanvasControllers
