#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/sprite.h"

using namespace engine;

namespace {

// The game's pictures belong to the game: each is registered from game/, none is one of the engine's shapes.
TEST(CanvasPictures, TheGamesPicturesAreRegisteredByTheGame) {
  const std::string_view FILE_SUFFIX = "game/screens/canvas_pictures.cpp";
  for (const char* name :
       {"bullet", "revolver_cylinder", "cartridge_head", "chest", "hand", "figure", "head", "bottle", "can", "bird", "keg"}) {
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

// The chest's guns: registered from game/, each wider than high (a gun seen from the side) and each drawn
// differently, so no two guns look alike on the chest screen.
TEST(CanvasPictures, TheRewardGunsAreTheGamesAndEachHasItsOwnOutline) {
  const std::string_view FILE_SUFFIX = "game/screens/reward_gun_pictures.cpp";
  std::vector<std::vector<Vector2>> outlines;
  for (const char* name : {"long_colt", "peacemaker", "golden_revolver"}) {
    SCOPED_TRACE(name);
    auto sprite = Sprite::FromName(name);
    ASSERT_TRUE(sprite.has_value());
    std::string_view by = SpriteShapes::RegisteredBy(*sprite);
    EXPECT_TRUE(by.size() >= FILE_SUFFIX.size() && by.substr(by.size() - FILE_SUFFIX.size()) == FILE_SUFFIX) << by;
    EXPECT_GT(sprite->aspect(), 1.5f);
    SpriteGeometry g;
    g.Build(*sprite, sprite->aspect());
    ASSERT_FALSE(g.pieces.empty());
    for (const auto& seen : outlines) EXPECT_NE(seen, g.points);
    outlines.push_back(g.points);
  }
}

}  // namespace
