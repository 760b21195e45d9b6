#pragma once
// RGBA images as the windowed runner captures them, and PNG files of them.
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace engine {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;  // rows from the top, 4 bytes a pixel

  bool empty() const { return width <= 0 || height <= 0; }
  // Pixel at (x, y) counted from the top-left; transparent black outside the image.
  Color32 At(int x, int y) const;
};

// False with a message naming the file and the reason.
bool WritePng(const std::string& path, const PixelImage& image, std::string& error);
bool ReadPng(const std::string& path, PixelImage& image, std::string& error);

}  // namespace engine
