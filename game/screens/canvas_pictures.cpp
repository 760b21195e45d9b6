// The game's own pictures on its canvases (ammunition, reward chests, shot-zone icons, props on the level
// bar), drawn from the engine's sprite primitives and named for content. Coordinates are in a frame
// `aspect` wide and 1 high, y up.
#include <cmath>
#include <vector>

#include "engine/ui/sprite.h"

namespace {

using engine::Mathf;
using engine::SpriteGeometry;
using engine::Vector2;

void DrawBullet(SpriteGeometry& g) {
  g.Box(0.04f, 0.0f, 0.36f, 0.08f, 0.75f);  // rim
  g.Box(0.06f, 0.06f, 0.34f, 0.6f);         // case
  g.Convex({{0.06f, 0.58f}, {0.34f, 0.58f}, {0.33f, 0.75f}, {0.29f, 0.88f}, {0.24f, 0.96f}, {0.2f, 1.0f},
            {0.16f, 0.96f}, {0.11f, 0.88f}, {0.07f, 0.75f}},
           0.7f);  // tip
}

// The cylinder without its chambers: the gameplay screen lays one chamber picture per round of the player's gun
// over it, so a seven- or eight-shot shows its own count. Notches on the rim and the centre pin keep it a
// cylinder on its own.
void DrawRevolverCylinder(SpriteGeometry& g) {
  g.Circle({0.5f, 0.5f}, 0.5f, 0.6f);
  g.Ring({0.5f, 0.5f}, 0.5f, 0.455f, 0.45f);
  for (int i = 0; i < 12; ++i) {  // stop notches
    float a = static_cast<float>(i) * Mathf::PI / 6.0f;
    g.Circle(Vector2(0.5f) + 0.475f * Vector2(std::cos(a), std::sin(a)), 0.022f, 0.3f);
  }
  g.Circle({0.5f, 0.5f}, 0.1f, 0.45f);
  g.Circle({0.5f, 0.5f}, 0.06f, 0.85f);
}

// A cartridge seen from behind, as it sits in its chamber: a dark gap round the rim, the head, the primer.
// Loaded and spent rounds differ by the colour the screen gives them.
void DrawCartridgeHead(SpriteGeometry& g) {
  g.Circle({0.5f, 0.5f}, 0.5f, 0.25f);
  g.Circle({0.5f, 0.5f}, 0.42f, 0.85f);
  g.Ring({0.5f, 0.5f}, 0.42f, 0.34f, 1.0f);
  g.Circle({0.5f, 0.5f}, 0.15f, 0.6f);
}

void DrawChest(SpriteGeometry& g) {
  const float w = g.width;
  g.RoundedBox(0.05f, 0.0f, w - 0.05f, 0.62f, 0.05f);
  g.Convex({{0.05f, 0.6f}, {w - 0.05f, 0.6f}, {w - 0.08f, 0.82f}, {w - 0.2f, 0.95f}, {0.45f, 1.0f}, {0.2f, 0.95f},
            {0.08f, 0.82f}},
           0.85f);                                 // lid
  g.Box(0.22f, 0.0f, 0.32f, 0.97f, 0.6f);          // bands
  g.Box(w - 0.32f, 0.0f, w - 0.22f, 0.97f, 0.6f);
  g.RoundedBox(w * 0.5f - 0.09f, 0.42f, w * 0.5f + 0.09f, 0.68f, 0.03f, 0.35f);  // lock
}

void DrawHand(SpriteGeometry& g) {
  g.RoundedBox(0.17f, 0.0f, 0.72f, 0.58f, 0.12f);  // palm
  for (int i = 0; i < 4; ++i) {                    // fingers, the middle two longer
    float x = 0.24f + 0.137f * static_cast<float>(i);
    float top = i == 0 || i == 3 ? 0.86f : 0.97f;
    g.Capsule({x, 0.45f}, {x, top - 0.06f}, 0.06f);
  }
  g.Capsule({0.2f, 0.22f}, {0.08f, 0.48f}, 0.065f);  // thumb
}

void DrawFigure(SpriteGeometry& g) {
  g.Circle({0.25f, 0.88f}, 0.11f);                   // head
  g.Capsule({0.25f, 0.42f}, {0.25f, 0.68f}, 0.11f);  // body
  g.Capsule({0.19f, 0.06f}, {0.2f, 0.42f}, 0.05f);   // legs
  g.Capsule({0.31f, 0.06f}, {0.3f, 0.42f}, 0.05f);
  g.Capsule({0.1f, 0.4f}, {0.15f, 0.72f}, 0.04f);    // arms
  g.Capsule({0.4f, 0.4f}, {0.35f, 0.72f}, 0.04f);
}

void DrawHead(SpriteGeometry& g) {
  g.Capsule({0.5f, 0.14f}, {0.5f, 0.25f}, 0.12f, 0.8f);     // neck
  g.Ellipse({0.5f, 0.48f}, {0.3f, 0.34f});                  // face
  g.Box(0.08f, 0.7f, 0.92f, 0.78f, 0.45f);                  // hat brim
  g.RoundedBox(0.25f, 0.74f, 0.75f, 1.0f, 0.06f, 0.45f);    // hat crown
}

void DrawBottle(SpriteGeometry& g) {
  g.RoundedBox(0.02f, 0.0f, 0.38f, 0.6f, 0.05f);
  g.Convex({{0.02f, 0.56f}, {0.38f, 0.56f}, {0.26f, 0.72f}, {0.14f, 0.72f}}, 0.9f);  // shoulders
  g.Box(0.14f, 0.7f, 0.26f, 0.96f, 0.9f);                                             // neck
  g.Box(0.12f, 0.92f, 0.28f, 1.0f, 0.6f);                                             // lip
  g.Box(0.06f, 0.2f, 0.34f, 0.42f, 0.7f);                                             // label
}

void DrawCan(SpriteGeometry& g) {
  g.Box(0.04f, 0.06f, 0.66f, 0.94f);
  g.Ellipse({0.35f, 0.94f}, {0.31f, 0.06f}, 0.75f);  // lid
  g.Ellipse({0.35f, 0.06f}, {0.31f, 0.06f});
  g.Box(0.04f, 0.35f, 0.66f, 0.65f, 0.7f);           // label
}

void DrawBird(SpriteGeometry& g) {
  g.Convex({{0.05f, 0.55f}, {0.3f, 0.45f}, {0.3f, 0.62f}}, 0.7f);    // tail
  g.Ellipse({0.65f, 0.45f}, {0.42f, 0.25f});                         // body
  g.Circle({1.05f, 0.68f}, 0.2f);                                    // head
  g.Convex({{1.2f, 0.74f}, {1.4f, 0.66f}, {1.2f, 0.6f}}, 0.6f);      // beak
  g.Convex({{0.45f, 0.55f}, {0.85f, 0.55f}, {0.55f, 1.0f}}, 0.7f);   // wing
  g.Circle({1.1f, 0.74f}, 0.035f, 0.1f);                             // eye
}

void DrawKeg(SpriteGeometry& g) {
  std::vector<Vector2> body;
  for (int i = 0; i <= 16; ++i) {  // bulging sides, up the right and down the left
    float t = static_cast<float>(i) / 16.0f;
    body.push_back({0.72f + 0.06f * std::sin(t * Mathf::PI), t});
  }
  for (int i = 16; i >= 0; --i) {
    float t = static_cast<float>(i) / 16.0f;
    body.push_back({0.08f - 0.06f * std::sin(t * Mathf::PI), t});
  }
  g.Convex(body, 0.85f);
  g.Box(0.04f, 0.16f, 0.76f, 0.24f, 0.5f);  // hoops
  g.Box(0.02f, 0.46f, 0.78f, 0.54f, 0.5f);
  g.Box(0.04f, 0.76f, 0.76f, 0.84f, 0.5f);
}

}  // namespace

ENGINE_REGISTER_SPRITE("bullet", 0.4f, DrawBullet);
ENGINE_REGISTER_SPRITE("revolver_cylinder", 1.0f, DrawRevolverCylinder);
ENGINE_REGISTER_SPRITE("cartridge_head", 1.0f, DrawCartridgeHead);
ENGINE_REGISTER_SPRITE("chest", 1.25f, DrawChest);
ENGINE_REGISTER_SPRITE("hand", 0.85f, DrawHand);
ENGINE_REGISTER_SPRITE("figure", 0.5f, DrawFigure);
ENGINE_REGISTER_SPRITE("head", 1.0f, DrawHead);
ENGINE_REGISTER_SPRITE("bottle", 0.4f, DrawBottle);
ENGINE_REGISTER_SPRITE("can", 0.7f, DrawCan);
ENGINE_REGISTER_SPRITE("bird", 1.4f, DrawBird);
ENGINE_REGISTER_SPRITE("keg", 0.8f, DrawKeg);
