/*
 * Keeps a growing pool of marks in the screen's list and hands them out in order, one per shot.
 * Create must have filled the pool for the gun's capacity before shots are placed, and Reset
 * starts the order again for the next duel. The pool is not shrunk here, so a smaller gun leaves
 * the last marks hidden.
 */
#include "game/screens/shot_indicators.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Corvane::Dueling::CanvasControllers {

void ShotIndicators::Create(engine::World& world, engine::Transform& fallbackParent, int capacity) {
  // Without a template the pool stays as it is, and Place then warns for each shot beyond it.
  if (!m_parts.indicatorTemplate) return;
  engine::Transform* parent = m_parts.parent ? &m_parts.parent->transform() : &fallbackParent;
  while (static_cast<int>(m_parts.indicators.size()) < capacity) {
    engine::GameObject* go = m_parts.indicatorTemplate.Instantiate(world, parent);
    auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
    if (!image) {
      engine::Log::Warning("GameplayCanvasController: the shot position indicator template has no Image.");
      if (go) world.Destroy(go);
      // Leaves the loop for good: the list did not grow, so another pass would fail in the same
      // way without end. The useless copy is destroyed first.
      return;
    }
    go->SetName("Shot " + std::to_string(m_parts.indicators.size()));
    go->SetActive(false);
    m_parts.indicators.emplace_back(image);
  }
}

void ShotIndicators::Reset() {
  for (const auto& indicator : m_parts.indicators) {
    if (!indicator) continue;
    indicator->gameObject().SetActive(false);
    indicator->color = engine::Color::White();
  }
  m_parts.next = 0;
}

void ShotIndicators::Place(float height, const engine::Color& color) {
  if (m_parts.next < static_cast<int>(m_parts.indicators.size())) {
    if (engine::Image* indicator = m_parts.indicators[m_parts.next].Get()) {
      indicator->gameObject().SetActive(true);
      // Replaces the whole local position, so x and z return to 0 and only the height varies.
      indicator->transform().SetLocalPosition(engine::Vector3(0.0f, height, 0.0f));
      indicator->color = color;
    }
  } else {
    engine::Log::Warning("More shots than shot position indicators; this shot is not shown on the bar.");
  }
  // Counts the shot even if it got no mark, so each mark keeps to the shot of its own number.
  ++m_parts.next;
}

}  // namespace Corvane::Dueling::CanvasControllers
