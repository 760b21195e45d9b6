#include <gtest/gtest.h>

#include <string>

#include "engine/ui/sprite.h"

using namespace engine;

namespace {

// The game's pictures belong to the game: each is registered from game/, none is one of the engine's shapes.
TEST(CanvasPictures, TheGamesPicturesAreRegisteredByTheGame) {
  const std::string_view FILE_SUFFIX = "game/screens/canvas_pictures.cpp";
  for (const char* name :
       {"bullet", "revolver_cylinder", "chest", "hand", "figure", "head", "bottle", "can", "bird", "keg"}) {
    SCOPED_TRACE(name);
    auto sprite = Sprite::FromName(name);
    ASSERT_TRUE(sprite.has_value());
    std::string_view by = SpriteShapes::RegisteredBy(*sprite);
    EXPECT_TRUE(by.size() >= FILE_SUFFIX.size() && by.substr(by.size() - FILE_SUFFIX.size()) == FILE_SUFFIX) << by;
    SpriteGeometry g;
    g.Build(*sprite, 1.0f);
    EXPECT_FALSE(g.pieces.empty());
  }
}

}  // namespace
