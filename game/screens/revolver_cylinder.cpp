/*
 * Draws the state of the gun in three ways: the turn of the cylinder picture, the colours of the
 * chambers laid on it, and the row of bullet icons. Reset prepares all three for a full gun, then
 * Follow brings them in line with the rounds left each frame. LightNextBullet works apart from
 * Follow: it changes only an icon's alpha, while Follow changes only whether the icon is active.
 * The target angle and the next icon's index live in the screen's fields, reached through m_parts.
 */
#include "game/screens/revolver_cylinder.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/aiming_bar.h"

namespace Corvane::Dueling::CanvasControllers {

void RevolverCylinder::Reset(engine::World& world, int capacity) {
  m_parts.targetAngle = 0.0f;
  // Set directly rather than turned over several frames, so a new duel doesn't begin with the
  // cylinder still rolling back.
  if (m_parts.magazine) m_parts.magazine->transform().SetLocalRotation(engine::Quaternion::Identity());
  ShowChambers(world, capacity, capacity);
  const auto& icons = m_parts.bulletIcons;
  if (capacity > static_cast<int>(icons.size()))
    engine::Log::Warning("The magazine holds " + std::to_string(capacity) + " bullets but the screen has " +
                         std::to_string(icons.size()) + " bullet icons.");
  for (int j = 0; j < static_cast<int>(icons.size()); ++j) {
    if (!icons[j]) continue;
    icons[j]->gameObject().SetActive(j < capacity);
    icons[j]->color.a = m_parts.bulletAlpha;
  }
  m_parts.nextBulletIcon = 0;
}

void RevolverCylinder::Follow(engine::World& world, int capacity, int bulletsLeft, float dt) {
  // Keeps the count within the gun, since both the angle and the icon range below are worked out
  // from it.
  const int left = std::clamp(bulletsLeft, 0, capacity);
  m_parts.targetAngle = AimingBar::CylinderAngle(capacity, left);
  ShowChambers(world, capacity, left);
  if (m_parts.magazine) {
    engine::Transform& t = m_parts.magazine->transform();
    // Starts from the present rotation each frame, so the step is a share of the angle still to go
    // and the turn slows as it nears the target.
    t.SetLocalRotation(engine::Quaternion::Lerp(t.localRotation(), engine::Quaternion::Euler(0, 0, m_parts.targetAngle),
                                                dt * m_parts.rotationSpeed));
  }
  // The screen has icons for the largest magazine; those past this gun's capacity stay hidden.
  const auto& icons = m_parts.bulletIcons;
  // Icons go out from the front of the row. With a capacity of 6 and 4 rounds left, icons 2 to 5
  // are shown; 0 and 1 are spent, and 6 onward are beyond this gun.
  for (size_t i = 0; i < icons.size(); ++i)
    if (icons[i])
      icons[i]->gameObject().SetActive(static_cast<int>(i) >= capacity - left && static_cast<int>(i) < capacity);
}

void RevolverCylinder::LightNextBullet() {
  const auto& icons = m_parts.bulletIcons;
  if (m_parts.nextBulletIcon < static_cast<int>(icons.size())) {
    if (engine::Image* icon = icons[m_parts.nextBulletIcon].Get()) icon->color.a = 1.0f;
  } else {
    engine::Log::Warning("More shots than bullet icons; this shot lights no icon.");
  }
  // Advances even when the icon is missing, so that later shots still match their own place in the
  // row.
  ++m_parts.nextBulletIcon;
}

void RevolverCylinder::ShowChambers(engine::World& world, int capacity, int bulletsLeft) {
  engine::RectTransform* magazine = m_parts.magazine.Get();
  if (!magazine) return;
  // Compares counts only, so guns of equal capacity share the chambers already laid. Any other
  // capacity destroys the old objects before their references are dropped.
  if (static_cast<int>(m_chambers.size()) != capacity) {
    for (const auto& chamber : m_chambers)
      if (chamber) world.Destroy(&chamber->gameObject());
    m_chambers.clear();
    // Looked up once, when chambers are first laid; a plain circle stands in if there is no such
    // sprite.
    static const engine::Sprite CARTRIDGE = engine::Sprite::FromName("cartridge_head").value_or(engine::SpriteShape::Circle);
    for (int i = 0; i < capacity; ++i) {
      const AimingBar::ChamberPlace place = AimingBar::CylinderChamber(capacity, i);
      engine::GameObject* go = world.CreateGameObject("Chamber " + std::to_string(i), &magazine->transform());
      auto* rect = go->AddComponent<engine::RectTransform>();
      rect->SetAnchorMin({place.x, place.y});
      rect->SetAnchorMax({place.x, place.y});
      const engine::Rect cylinder = magazine->rect();
      // Both anchors are one point, so this is the full size: a radius of 0.15 on a cylinder 200
      // wide gives 60. It is measured at laying time only.
      rect->SetSizeDelta({2.0f * place.radius * cylinder.width, 2.0f * place.radius * cylinder.height});
      auto* image = go->AddComponent<engine::Image>();
      image->sprite = CARTRIDGE;
      image->raycastTarget = false;
      m_chambers.emplace_back(image);
    }
  }
  // Chambers are in firing order, so the spent ones come first: 4 left of 6 colours chambers 0 and
  // 1 as spent.
  const int spent = capacity - std::clamp(bulletsLeft, 0, capacity);
  for (int i = 0; i < static_cast<int>(m_chambers.size()); ++i)
    if (m_chambers[i]) m_chambers[i]->color = i < spent ? m_parts.chamberSpent : m_parts.chamberLoaded;
}

}  // namespace Corvane::Dueling::CanvasControllers
