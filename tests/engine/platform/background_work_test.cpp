#include "engine/platform/background_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace engine {
namespace {

TEST(BackgroundWork, WaitReturnsOnlyAfterTheJobRan) {
  std::atomic<int> ran{0};
  BackgroundWork work;
  work.Start([&] { ran = 1; });
  work.Wait();
  EXPECT_EQ(ran, 1);
  work.Wait();  // nothing left: returns at once
  EXPECT_EQ(ran, 1);
}

TEST(BackgroundWork, ASecondStartWaitsForTheFirstJobSoJobsNeverOverlap) {
  std::vector<int> order;  // written by the jobs one after the other: no overlap, no race
  BackgroundWork work;
  for (int i = 0; i < 5; ++i) work.Start([&order, i] { order.push_back(i); });
  work.Wait();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(BackgroundWork, DestroyingWaitsForTheJob) {
  std::atomic<bool> ran{false};
  {
    BackgroundWork work;
    work.Start([&] { ran = true; });
  }
  EXPECT_TRUE(ran);
  RunPendingBackgroundWork();  // where jobs have threads nothing waits here; it must not run anything twice
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace engine
