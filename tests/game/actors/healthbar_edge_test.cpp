// An enemy's bar and hit plate slide sideways to stay a margin inside the screen; one that fits stays put.
#include <gtest/gtest.h>

#include "game/actors/healthbar_canvas_controller.h"

namespace Corvane::Dueling {
namespace {

TEST(SidewaysIntoScreen, MovesASpanPastAnEdgeBackInsideByTheMargin) {
  struct Case {
    const char* what;
    float left, right, width, margin, shift;
  };
  const Case cases[] = {
      {"inside", 100, 300, 720, 8, 0},
      {"exactly at the margins", 8, 712, 720, 8, 0},
      {"past the left edge", -5, 205, 720, 8, 13},
      {"one pixel from the left edge", 1, 120, 390, 8, 7},
      {"past the right edge", 600, 730, 720, 8, -18},
      {"wider than the room: centred", -50, 800, 720, 8, -15},
      {"margin more than half the screen: centred", 0, 10, 20, 30, 5},
      {"no screen", -5, 205, 0, 8, 0},
      {"an empty span", 300, 200, 720, 8, 0},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(SidewaysIntoScreen(c.left, c.right, c.width, c.margin), c.shift) << c.what;
}

}  // namespace
}  // namespace Corvane::Dueling
