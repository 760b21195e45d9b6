#include "engine/platform/frame_pacer.h"

#include <gtest/gtest.h>

using engine::FramePacer;

namespace {

TEST(FramePacer, WithoutACapFramesNeverWait) {
  FramePacer p;
  EXPECT_DOUBLE_EQ(p.BeginFrame(10.0), FramePacer::kNominalFrame);
  EXPECT_DOUBLE_EQ(p.WaitTime(10.001), 0.0);
  EXPECT_NEAR(p.BeginFrame(10.004), 0.004, 1e-12);
}

TEST(FramePacer, CapHoldsTheAverageRateWhenFramesAreQuick) {
  FramePacer p;
  p.SetTargetFrameRate(50);  // 20 ms
  double now = 0;
  p.BeginFrame(now);
  double total = 0;
  for (int frame = 0; frame < 100; ++frame) {
    now += 0.005;                    // the frame's own work
    now += p.WaitTime(now) + 0.0005;  // the wait, and a little oversleep
    total += p.BeginFrame(now);
  }
  EXPECT_NEAR(total / 100, 0.02, 1e-3);
}

TEST(FramePacer, AStallIsNotMadeUpWithARushOfFrames) {
  FramePacer p;
  p.SetTargetFrameRate(60);
  p.BeginFrame(0);
  EXPECT_NEAR(p.BeginFrame(0.5), 0.5, 1e-12);  // a long frame
  EXPECT_NEAR(p.WaitTime(0.5), 1.0 / 60, 1e-9);  // the next one still waits a full period
}

TEST(FramePacer, ResyncForgetsThePause) {
  FramePacer p;
  p.SetTargetFrameRate(30);
  p.BeginFrame(1.0);
  p.Resync();  // minimised for a minute
  EXPECT_DOUBLE_EQ(p.WaitTime(61.0), 0.0);
  EXPECT_NEAR(p.BeginFrame(61.0), 1.0 / 30, 1e-12);
  EXPECT_NEAR(p.BeginFrame(61.0 + 1.0 / 30), 1.0 / 30, 1e-9);
}

}  // namespace
