#include <gtest/gtest.h>

#include "engine/platform/frame_clock.h"

using namespace engine;

namespace {

// Runs the clock to its end as a runner does; returns the frames run, checking that NextIsLast named the last.
int64_t RunToTheEnd(FrameClock& clock) {
  int64_t announcedLast = -1;
  while (!clock.Ended() && clock.frame() < 1000000) {
    if (clock.NextIsLast()) {
      EXPECT_EQ(announcedLast, -1) << "two frames were announced as the last";
      announcedLast = clock.frame();
    }
    clock.BeginFrame();
    clock.EndFrame();
  }
  if (clock.frame() > 0) EXPECT_EQ(announcedLast, clock.frame() - 1) << "the last frame was not announced";
  return clock.frame();
}

TEST(FrameClock, LimitsEndTheRunAtTheSameFrameWhateverTheRounding) {
  struct Case {
    float frameTime;
    int64_t frames;
    double seconds;
    int64_t expectedFrames;
  };
  const Case cases[] = {
      {1.0f / 60.0f, -1, 5.0, 300},      // 1/60 s summed 300 times is not exactly 5
      {1.0f / 60.0f, -1, 14.0, 840},
      {1.0f / 60.0f, 7, -1, 7},
      {0.05f, -1, 0.35, 7},
      {0.05f, -1, 0.374, 7},            // less than half a frame past the limit: no further frame
      {0.05f, -1, 0.376, 8},            // more than half a frame left: one more
      {1.0f / 60.0f, 0, -1, 0},
      {1.0f / 60.0f, -1, 0.0, 0},
      {1.0f / 60.0f, 10, 5.0, 10},      // whichever limit comes first
      {0.1f, 100, 0.5, 5},
      {0.0f, -1, 1.0, 60},              // no frame time given: the default
      {-1.0f, 3, -1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "frame time " << c.frameTime << ", frames " << c.frames << ", seconds "
                                      << c.seconds);
    FrameClock clock(c.frameTime, c.frames, c.seconds);
    EXPECT_EQ(RunToTheEnd(clock), c.expectedFrames);
    EXPECT_NEAR(clock.time(), static_cast<double>(c.expectedFrames) * clock.frameTime(), 1e-4);
  }
}

TEST(FrameClock, WithoutALimitItNeverEnds) {
  FrameClock clock(1.0f / 60.0f, -1, -1);
  for (int i = 0; i < 100000; ++i) {
    ASSERT_FALSE(clock.Ended());
    ASSERT_FALSE(clock.NextIsLast());
    clock.BeginFrame();
    clock.EndFrame();
  }
  EXPECT_EQ(clock.frame(), 100000);
}

}  // namespace
