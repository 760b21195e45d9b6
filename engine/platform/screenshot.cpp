/*
 * Moves RGBA pixels between PixelImage and PNG files through the stb libraries. Both file
 * functions report failure by returning false with error filled in, and ReadPng changes the image
 * only after decoding has succeeded.
 */
#include "engine/platform/screenshot.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

Color32 PixelImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height || rgba.size() < size_t(width) * size_t(height) * 4) return {0, 0, 0, 0};
  // In an image 10 pixels wide, (3, 2) is pixel 23 and starts at byte 92.
  const unsigned char* p = rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

bool WritePng(const std::string& path, const PixelImage& image, std::string& error) {
  if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
    error = "cannot write " + path + ": the image has no pixels";
    return false;
  }
  // Probe the path first: the encoder only says yes or no.
  std::FILE* probe = std::fopen(path.c_str(), "wb");
  // Opening with "wb" has already created or emptied the file, so a later encoding failure does
  // not leave the previous picture in place.
  if (!probe) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  std::fclose(probe);
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    error = "cannot write " + path + ": PNG encoding failed";
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, PixelImage& image, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb deliver RGBA whatever the file holds; channels receives the file's own
  // count and must not size the copy below.
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    error = "cannot read " + path + ": " + (reason ? reason : "unknown error");
    return false;
  }
  image.width = w;
  image.height = h;
  image.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace engine
