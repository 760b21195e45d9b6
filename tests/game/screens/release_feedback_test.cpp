// The word a release is told by: MISS without a hit, PERFECT strictly within a tenth of the window's centre, HIT
// for the rest of the window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/screens/release_feedback.h"

using Corvane::Dueling::CanvasControllers::ReleaseFeedback;

namespace {

TEST(ReleaseFeedbackWord, SaysMissPerfectOrHitByTheDistanceFromPerfect) {
  struct Case {
    bool hit;
    float distanceToPerfect;
    const char* word;
  } cases[] = {
      {true, 0.0f, "PERFECT"},
      {true, std::nextafter(0.1f, 0.0f), "PERFECT"},
      {true, 0.1f, "HIT"},  // the edge of PERFECT is a plain hit
      {true, 0.5f, "HIT"},
      {true, std::nextafter(1.0f, 0.0f), "HIT"},
      {false, 1.0f, "MISS"},
      {false, 0.0f, "MISS"},  // a miss is a miss whatever distance it carries
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReleaseFeedback::Word(c.hit, c.distanceToPerfect), c.word)
        << (c.hit ? "hit" : "miss") << " at " << c.distanceToPerfect;
}

}  // namespace
