// Draws the game's icon at build time from the sprite primitives the canvases use (a revolver cylinder on a
// sand-coloured badge) and writes it as PNG files of the usual hicolor sizes:
//   duel_make_icon OUTPUT_ROOT APP_ID SIZE...  ->  OUTPUT_ROOT/<SIZE>x<SIZE>/apps/<APP_ID>.png
// No display is needed: the convex pieces are filled on the CPU with 4x4 samples a pixel.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/platform/screenshot.h"
#include "engine/ui/sprite.h"

namespace {

using engine::SpriteGeometry;
using engine::Vector2;

struct Layer {
  SpriteGeometry geometry;
  float r, g, b;  // 0..1; each piece's shade multiplies it
};

std::vector<Layer> IconLayers() {
  std::vector<Layer> layers(3);
  // Badge: a rounded square with a darker rim.
  layers[0] = {{}, 0.80f, 0.55f, 0.30f};
  layers[0].geometry.RoundedBox(0.02f, 0.02f, 0.98f, 0.98f, 0.2f, 0.75f);
  layers[0].geometry.RoundedBox(0.06f, 0.06f, 0.94f, 0.94f, 0.17f, 1.0f);
  // Cylinder with six chambers, as the ammunition counter shows it.
  layers[1] = {{}, 0.55f, 0.55f, 0.59f};
  layers[1].geometry.Circle({0.5f, 0.5f}, 0.38f, 0.55f);
  layers[1].geometry.Circle({0.5f, 0.5f}, 0.35f, 1.0f);
  for (int i = 0; i < 6; ++i) {
    const float a = engine::Mathf::PI * 0.5f + static_cast<float>(i) * engine::Mathf::PI / 3.0f;
    layers[1].geometry.Circle(Vector2(0.5f) + 0.21f * Vector2(std::cos(a), std::sin(a)), 0.085f, 0.2f);
  }
  layers[1].geometry.Circle({0.5f, 0.5f}, 0.05f, 0.8f);
  // Brass in four chambers: two shots spent.
  layers[2] = {{}, 0.86f, 0.68f, 0.25f};
  for (int i = 0; i < 4; ++i) {
    const float a = engine::Mathf::PI * 0.5f + static_cast<float>(i) * engine::Mathf::PI / 3.0f;
    layers[2].geometry.Circle(Vector2(0.5f) + 0.21f * Vector2(std::cos(a), std::sin(a)), 0.06f, 1.0f);
  }
  return layers;
}

bool Inside(const Vector2* pts, uint32_t count, Vector2 p) {
  // Convex polygon of either winding: the point is on the same side of every edge.
  int sign = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const Vector2 a = pts[i], b = pts[(i + 1) % count];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross == 0) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return true;
}

engine::PixelImage Draw(const std::vector<Layer>& layers, int size) {
  constexpr int kSamples = 4;
  std::vector<float> rgba(static_cast<size_t>(size) * size * 4, 0.0f);  // premultiplied
  for (const Layer& layer : layers) {
    for (const SpriteGeometry::Piece& piece : layer.geometry.pieces) {
      const Vector2* pts = layer.geometry.points.data() + piece.first;
      float minX = 1, minY = 1, maxX = 0, maxY = 0;
      for (uint32_t i = 0; i < piece.count; ++i) {
        minX = std::min(minX, pts[i].x), maxX = std::max(maxX, pts[i].x);
        minY = std::min(minY, pts[i].y), maxY = std::max(maxY, pts[i].y);
      }
      const int x0 = std::max(0, static_cast<int>(std::floor(minX * size))), x1 = std::min(size - 1, static_cast<int>(maxX * size));
      // Unit space has y up; image rows run from the top.
      const int y0 = std::max(0, static_cast<int>(std::floor((1 - maxY) * size))), y1 = std::min(size - 1, static_cast<int>((1 - minY) * size));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          int hits = 0;
          for (int sy = 0; sy < kSamples; ++sy)
            for (int sx = 0; sx < kSamples; ++sx) {
              const Vector2 p((x + (sx + 0.5f) / kSamples) / size, 1 - (y + (sy + 0.5f) / kSamples) / size);
              hits += Inside(pts, piece.count, p);
            }
          if (!hits) continue;
          const float a = static_cast<float>(hits) / (kSamples * kSamples);
          float* px = &rgba[(static_cast<size_t>(y) * size + x) * 4];
          const float c[3] = {layer.r * piece.shade, layer.g * piece.shade, layer.b * piece.shade};
          for (int k = 0; k < 3; ++k) px[k] = c[k] * a + px[k] * (1 - a);
          px[3] = a + px[3] * (1 - a);
        }
    }
  }
  engine::PixelImage image;
  image.width = image.height = size;
  image.rgba.resize(rgba.size());
  for (size_t i = 0; i < rgba.size(); i += 4) {
    const float a = rgba[i + 3];
    for (int k = 0; k < 3; ++k)
      image.rgba[i + k] = static_cast<unsigned char>(std::lround(std::clamp(a > 0 ? rgba[i + k] / a : 0.0f, 0.0f, 1.0f) * 255));
    image.rgba[i + 3] = static_cast<unsigned char>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s OUTPUT_ROOT APP_ID SIZE...\n", argv[0]);
    return 2;
  }
  const std::vector<Layer> layers = IconLayers();
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "make_icon: bad size '%s'\n", argv[i]);
      return 2;
    }
    const std::string dir = std::string(argv[1]) + "/" + argv[i] + "x" + argv[i] + "/apps";
    std::filesystem::create_directories(dir);
    std::string error;
    if (!engine::WritePng(dir + "/" + argv[2] + ".png", Draw(layers, size), error)) {
      std::fprintf(stderr, "make_icon: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
