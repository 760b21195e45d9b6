#pragma once
// The revolver on the gameplay screen: the cylinder picture turned so that the next chamber to fire is at the
// top, a chamber laid over it per round of the gun (brass while loaded, soot once fired), and the row of bullet
// icons, which shows the rounds still in the gun and lights one for each shot aimed since the last reset.
//
// It draws with the screen's own editor parts (the cylinder, its speed, the icons, the colours), bound by
// reference when the screen is made, so what content sets on the screen is what the cylinder uses; it keeps only
// its own state: the chambers it laid, the target angle and the next icon to light.
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace engine {
class Image;
class RectTransform;
class World;
}  // namespace engine

namespace Corvane::Dueling::CanvasControllers {

class RevolverCylinder {
 public:
  struct Parts {
    const engine::Ref<engine::RectTransform>& magazine;  // the cylinder picture; the chambers are its children
    const float& rotationSpeed;                          // factor of the turn toward the target angle
    const std::vector<engine::Ref<engine::Image>>& bulletIcons;  // at least the largest magazine
    const engine::Color& chamberLoaded;
    const engine::Color& chamberSpent;
    const float& bulletAlpha;  // of an icon whose shot is not aimed yet
  };
  explicit RevolverCylinder(Parts parts) : m_parts(parts) {}

  // A full gun of `capacity` rounds: the cylinder upright, every chamber loaded, the first `capacity` icons shown
  // dim, and the next icon to light the first. Warns when the screen has fewer icons than rounds.
  void Reset(engine::World& world, int capacity);
  // Every frame, with `bulletsLeft` of `capacity` in the gun (capacity above 0): the cylinder turns toward the
  // angle of the rounds spent by the unclamped step `dt` x speed, the chambers take their colours, and the icons
  // show the rounds still in the gun.
  void Follow(engine::World& world, int capacity, int bulletsLeft, float dt);
  // A shot was aimed: the next icon is lit (a warning when there are more shots than icons).
  void LightNextBullet();

  float targetAngle() const { return m_targetAngle; }  // degrees about the screen's normal
  const std::vector<engine::Ref<engine::Image>>& chambers() const { return m_chambers; }

 private:
  // Lays the chambers again only when the capacity changes; their colours follow every shot.
  void ShowChambers(engine::World& world, int capacity, int bulletsLeft);

  Parts m_parts;
  std::vector<engine::Ref<engine::Image>> m_chambers;  // children of the cylinder, in firing order
  float m_targetAngle = 0.0f;
  int m_nextBulletIcon = 0;
};

}  // namespace Corvane::Dueling::CanvasControllers
