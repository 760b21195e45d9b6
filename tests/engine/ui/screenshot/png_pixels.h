#pragma once
// Pixels of a PNG file for the UI screenshot check, read through the platform's PNG reader in a file of its
// own.
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace engine::testing {

struct PngPixels {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;  // rows from the top
  Color32 At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

bool ReadPngPixels(const std::string& path, PngPixels& out, std::string& error);

// As ReadPngPixels, for the check tools: a file that cannot be read is said on stderr ("cannot read PATH: why").
bool LoadPngOrSay(const std::string& path, PngPixels& out);

}  // namespace engine::testing
