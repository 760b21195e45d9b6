#pragma once
// The revolver on the gameplay screen: the cylinder picture turned so that the next chamber to fire is at the
// top, a chamber laid over it per round of the gun (brass while loaded, soot once fired), and the row of bullet
// icons, which shows the rounds still in the gun and lights one for each shot aimed since the last reset.
//
// It works on the screen's own fields, bound by reference when the screen is made: the editor parts it draws
// with (the cylinder, its speed, the icons, the colours), so what content sets on the screen is what the
// cylinder uses, and the screen's target angle and next icon to light, which it keeps up. Only the chambers it
// laid are its own.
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
    float& targetAngle;        // degrees about the screen's normal
    int& nextBulletIcon;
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

  const std::vector<engine::Ref<engine::Image>>& chambers() const { return m_chambers; }

 private:
  // Lays the chambers again only when the capacity changes; their colours follow every shot.
  void ShowChambers(engine::World& world, int capacity, int bulletsLeft);

  Parts m_parts;
  std::vector<engine::Ref<engine::Image>> m_chambers;  // children of the cylinder, in firing order
};

}  // namespace Corvane::Dueling::CanvasControllers
