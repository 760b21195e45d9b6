/*
 * Registers a small flag picture at namespace scope, so both tests find it whichever runs first.
 * The first test follows it through name lookup, the list of names, content parsing and the
 * building of its geometry. The second tries registrations that must throw and checks that the
 * list of names is left as it was; one of its cases relies on the flag's name being taken.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/ui/sprite.h"
#include "engine/ui/ui_content.h"

using namespace engine;

namespace {

// A picture from outside the engine, registered the way a game registers its own.
void DrawFlag(SpriteGeometry& g) {
  g.Box(0.0f, 0.0f, 0.1f, 1.0f);             // pole
  // With the registered aspect of 1.5 the cloth spans x 0.1 to 1.5, and the last argument is its
  // shade.
  g.Box(0.1f, 0.5f, g.width, 1.0f, 0.6f);    // cloth, to the picture's right edge
}
ENGINE_REGISTER_SPRITE("test_flag", 1.5f, DrawFlag);

bool EndsWith(std::string_view s, std::string_view end) {
  // The size test must come first: with a shorter s the subtraction would wrap around and substr
  // would throw.
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

TEST(SpriteRegistry, ARegisteredPictureIsNamedInContentAndDrawnLikeTheEnginesOwn) {
  auto flag = Sprite::FromName("test_flag");
  ASSERT_TRUE(flag.has_value());
  EXPECT_STREQ(flag->name(), "test_flag");
  EXPECT_EQ(flag->aspect(), 1.5f);
  EXPECT_TRUE(EndsWith(SpriteShapes::RegisteredBy(*flag), "sprite_registry_test.cpp"))
      << SpriteShapes::RegisteredBy(*flag);
  EXPECT_EQ(SpriteShapes::RegisteredBy(SpriteShape::Star), "engine");

  // Listed after the engine's shapes, which keep their places.
  auto names = Sprite::Names();
  auto at = std::find(names.begin(), names.end(), "test_flag");
  ASSERT_NE(at, names.end());
  EXPECT_GT(at - names.begin(), static_cast<std::ptrdiff_t>(SpriteShape::Heart));
  EXPECT_EQ(names[static_cast<size_t>(SpriteShape::Heart)], "heart");

  // Content reads it, and names it among the choices when a name is misspelt.
  Sprite read;
  PlainError error;
  ASSERT_TRUE(ParsePlain(Json("test_flag"), read, error)) << error.message;
  EXPECT_EQ(read, *flag);
  EXPECT_FALSE(ParsePlain(Json("test_flga"), read, error));
  EXPECT_NE(error.message.find("test_flag"), std::string::npos) << error.message;

  // Drawn in the picture's own frame (1.5 wide), stored in unit space.
  SpriteGeometry g;
  g.Build(*flag, 3.0f);
  // Fatal on a mismatch, since the checks below index into the pieces and points.
  ASSERT_EQ(g.pieces.size(), 2u);
  float xMax = 0.0f;
  for (Vector2 p : g.points) xMax = std::max(xMax, p.x);
  EXPECT_NEAR(xMax, 1.0f, 1e-6f) << "the cloth reaches the right edge";
  // x is divided by the aspect on the way to unit space: 0.1 / 1.5 is about 0.067, and the cloth's
  // 1.5 becomes 1.
  EXPECT_NEAR(g.points[1].x, 0.1f / 1.5f, 1e-6f) << "the pole is a fifteenth of the width";
  EXPECT_EQ(g.pieces[1].shade, 0.6f);
}

// A valid drawing, so that a case using it can be refused only for its name or aspect.
void DrawNothing(SpriteGeometry&) {}

TEST(SpriteRegistry, RegistrationRefusesAPictureThatCannotBeNamedOrDrawn) {
  // NaN compares false with every number and infinity is greater than zero, so a plain "aspect <=
  // 0" test would let both through.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    float aspect;
    SpriteDrawing drawing;
    const char* error;
  } cases[] = {
      {"", 1.0f, DrawNothing, "needs a name"},
      {"circle", 1.0f, DrawNothing, "already registered by engine"},
      {"test_flag", 1.0f, DrawNothing, "sprite_registry_test.cpp"},  // names who took it
      {"wide", 0.0f, DrawNothing, "aspect 0"},
      {"wide", -2.0f, DrawNothing, "aspect -2"},
      {"wide", nan, DrawNothing, "aspect nan"},
      {"wide", inf, DrawNothing, "aspect inf"},
      {"wide", 1.0f, nullptr, "no drawing"},
  };
  const size_t before = Sprite::Names().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    try {
      SpriteShapes::Register(c.name, c.aspect, c.drawing, "tests/refused.cpp");
      // Reached only if Register did not throw; the failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "registered";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(Sprite::Names().size(), before) << "nothing half-registered";
  EXPECT_FALSE(Sprite::FromName("wide").has_value());
}

}  // namespace
