/*
 * Writes a small image as PNG, reads it back and compares every byte, then checks that failed
 * calls return false and put the path or the reason in the error text.
 */
#include "engine/platform/screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;

namespace {

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

TEST(Screenshot, PngKeepsEveryPixel) {
  PixelImage img;
  img.width = 3;
  img.height = 2;
  // Four bytes a pixel, row by row from the top: pixel (1, 1) starts at byte (1 * 3 + 1) * 4 = 16,
  // which gives 40, 50, 60, 128.
  img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255, 40, 50, 60, 128, 0, 0, 0, 0};
  std::string error, path = TempPath("duel_screenshot_test.png");
  ASSERT_TRUE(WritePng(path, img, error)) << error;
  PixelImage back;
  ASSERT_TRUE(ReadPng(path, back, error)) << error;
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.rgba, img.rgba);
  EXPECT_EQ(back.At(1, 0), Color32(0, 255, 0, 255));
  EXPECT_EQ(back.At(1, 1), Color32(40, 50, 60, 128));
  // x = 3 is one past the row. It must answer transparent black, not run on into the next row's
  // first pixel (10, 20, 30, 255).
  EXPECT_EQ(back.At(3, 0), Color32(0, 0, 0, 0));
  std::filesystem::remove(path);
}

TEST(Screenshot, FailuresNameTheFile) {
  PixelImage img;
  img.width = img.height = 1;
  img.rgba = {1, 2, 3, 4};
  std::string error;
  EXPECT_FALSE(WritePng("/nonexistent-dir/shot.png", img, error));
  EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
  PixelImage empty;
  EXPECT_FALSE(WritePng(TempPath("duel_empty.png"), empty, error));
  EXPECT_NE(error.find("no pixels"), std::string::npos) << error;
  PixelImage back;
  EXPECT_FALSE(ReadPng("/nonexistent-dir/shot.png", back, error));
  EXPECT_NE(error.find("cannot read /nonexistent-dir/shot.png"), std::string::npos) << error;
}

}  // namespace
