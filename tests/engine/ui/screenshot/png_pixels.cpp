/*
 * Copies a PNG decoded by the platform reader into a PngPixels, row by row, with a variant that
 * prints the failure reason to stderr.
 */
#include "tests/engine/ui/screenshot/png_pixels.h"

#include <cstdio>

#include "engine/platform/screenshot.h"

namespace engine::testing {

bool ReadPngPixels(const std::string& path, PngPixels& out, std::string& error) {
  PixelImage image;
  // A failed read returns before out is touched, so it keeps its earlier size and pixels.
  if (!ReadPng(path, image, error)) return false;
  out.width = image.width;
  out.height = image.height;
  out.pixels.clear();
  out.pixels.reserve(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) out.pixels.push_back(image.At(x, y));
  return true;
}

bool LoadPngOrSay(const std::string& path, PngPixels& out) {
  std::string error;
  if (ReadPngPixels(path, out, error)) return true;
  std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), error.c_str());
  return false;
}

}  // namespace engine::testing
