// Pictures of the guns the reward chest grants, seen from the side with the muzzle to the right, so that each gun
// is told apart on the chest screen by its outline alone: the long barrel of the Long Colt, the round bird's-head
// grip and engraving of the Peacemaker, the heavy barrel and starred grip of the Golden Revolver. Coordinates are
// in a frame `aspect` wide and 1 high, y up; shades pick out the parts in the one colour of the chest's image.
#include <vector>

#include "engine/ui/sprite.h"

namespace {

using engine::SpriteGeometry;
using engine::Vector2;

// The parts every revolver here shares: trigger guard, frame, cylinder and hammer. The guard is drawn first so
// the frame covers its upper half.
void DrawActionAndCylinder(SpriteGeometry& g) {
  g.Ring({0.62f, 0.42f}, 0.13f, 0.09f, 0.75f);                                        // trigger guard
  g.Capsule({0.62f, 0.49f}, {0.58f, 0.37f}, 0.025f, 0.6f);                             // trigger
  g.Convex({{0.3f, 0.52f}, {0.98f, 0.5f}, {0.98f, 0.8f}, {0.42f, 0.82f}, {0.3f, 0.72f}}, 0.9f);  // frame
  g.RoundedBox(0.56f, 0.47f, 0.96f, 0.85f, 0.06f, 0.7f);                               // cylinder
  g.Box(0.6f, 0.59f, 0.92f, 0.62f, 0.5f);                                              // flutes
  g.Box(0.6f, 0.7f, 0.92f, 0.73f, 0.5f);
  g.Convex({{0.33f, 0.78f}, {0.44f, 0.8f}, {0.38f, 0.91f}, {0.27f, 0.92f}}, 0.7f);     // hammer
}

void DrawBarrel(SpriteGeometry& g, float muzzle, float bottom, float top) {
  g.Box(0.98f, bottom, muzzle, top, 0.85f);
  g.Box(0.98f, bottom - 0.07f, 0.98f + (muzzle - 0.98f) * 0.8f, bottom + 0.01f, 0.6f);  // ejector rod
  g.Convex({{muzzle - 0.11f, top}, {muzzle - 0.03f, top}, {muzzle - 0.05f, top + 0.08f}}, 0.85f);  // front sight
}

void DrawStraightGrip(SpriteGeometry& g) {
  g.Convex({{0.32f, 0.54f}, {0.54f, 0.5f}, {0.44f, 0.1f}, {0.38f, 0.04f}, {0.2f, 0.02f}, {0.12f, 0.06f}, {0.1f, 0.14f}},
           0.55f);
}

// A long barrel: reaches further, the picture is wide.
void DrawLongColt(SpriteGeometry& g) {
  DrawStraightGrip(g);
  DrawActionAndCylinder(g);
  DrawBarrel(g, g.width - 0.04f, 0.66f, 0.79f);
}

// A short barrel, a rounded bird's-head grip and dots of engraving on the frame.
void DrawPeacemaker(SpriteGeometry& g) {
  g.Concave({{0.3f, 0.54f}, {0.54f, 0.5f}, {0.46f, 0.2f}, {0.4f, 0.08f}, {0.28f, 0.02f}, {0.12f, 0.04f},
             {0.06f, 0.14f}, {0.1f, 0.22f}, {0.2f, 0.22f}, {0.26f, 0.3f}},
            0.55f);
  DrawActionAndCylinder(g);
  DrawBarrel(g, g.width - 0.04f, 0.66f, 0.78f);
  for (Vector2 dot : {Vector2(0.38f, 0.6f), Vector2(0.46f, 0.7f), Vector2(0.46f, 0.56f), Vector2(1.2f, 0.72f),
                      Vector2(1.35f, 0.72f), Vector2(1.5f, 0.72f)})
    g.Circle(dot, 0.022f, 0.55f);
}

// A heavy barrel with a ring at the muzzle, a star set in the grip and a glint above.
void DrawGoldenRevolver(SpriteGeometry& g) {
  DrawStraightGrip(g);
  g.Star({0.3f, 0.22f}, 0.1f, 0.045f, 5, 1.0f);
  DrawActionAndCylinder(g);
  const float muzzle = g.width - 0.3f;
  DrawBarrel(g, muzzle, 0.63f, 0.82f);
  g.RoundedBox(muzzle - 0.06f, 0.6f, muzzle + 0.02f, 0.85f, 0.02f, 0.7f);  // muzzle ring
  g.Box(1.0f, 0.71f, muzzle - 0.1f, 0.74f, 0.65f);                          // rib along the barrel
  g.Star({g.width - 0.14f, 0.86f}, 0.12f, 0.03f, 4, 1.0f);                   // glint
}

}  // namespace

ENGINE_REGISTER_SPRITE("long_colt", 2.6f, DrawLongColt);
ENGINE_REGISTER_SPRITE("peacemaker", 1.9f, DrawPeacemaker);
ENGINE_REGISTER_SPRITE("golden_revolver", 2.3f, DrawGoldenRevolver);
