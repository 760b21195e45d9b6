// Finds the shooting range's figures and props in two screenshots of one run, a frame before the first volley
// and one after it, and checks that what was standing has gone down or broken.
//
//   range_screenshot_check BEFORE.png BEFORE_UI.txt AFTER.png AFTER_UI.txt CHECK...
//
//   figure:<Name>=#RRGGBB   an enemy, found below its health bar (from the UI dumps: the bar floats over the
//                           head and shrinks with distance, so the chest is measured in bar widths below it):
//                           before, a good share of the chest region shows the colour; after, almost none of
//                           the region it stood in does.
//   region:<x0>,<y0>,<x1>,<y1>=#RRGGBB   a box in fractions of the picture (from the top left): before, the
//                           colour covers at least 30 pixels there; after, at most a quarter of that.
//
// A pixel "shows" a colour when its chromaticity (its colour with the brightness taken out, so light and shadow
// do not matter) lies within 0.06 of the colour's; colours darker than 0.15 are matched by darkness instead.
// Exit 0 when every check holds, 1 when one fails, 2 on bad usage.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "tests/engine/ui/screenshot/png_pixels.h"

namespace {

using engine::testing::PngPixels;

struct Rgb {
  float r = 0, g = 0, b = 0;
};

bool ParseHex(const std::string& s, Rgb& out) {
  if (s.size() != 7 || s[0] != '#') return false;
  int v[3];
  for (int i = 0; i < 3; ++i) v[i] = std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16);
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f};
  return true;
}

float Luma(const Rgb& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

bool Shows(const engine::Color32& px, const Rgb& want) {
  const Rgb c{px.r / 255.0f, px.g / 255.0f, px.b / 255.0f};
  if (Luma(want) < 0.15f) return Luma(c) < 0.18f;
  const float s = c.r + c.g + c.b, ws = want.r + want.g + want.b;
  if (s < 0.15f) return false;
  const float dr = c.r / s - want.r / ws, dg = c.g / s - want.g / ws, db = c.b / s - want.b / ws;
  return std::sqrt(dr * dr + dg * dg + db * db) < 0.06f;
}

// Pixels in [x0, x1) x [y0, y1) (rows from the top) that show the colour, and how many were looked at.
std::pair<int, int> Count(const PngPixels& png, int x0, int y0, int x1, int y1, const Rgb& want) {
  int hits = 0, seen = 0;
  for (int y = std::max(0, y0); y < std::min(png.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(png.width, x1); ++x) {
      ++seen;
      if (Shows(png.At(x, y), want)) ++hits;
    }
  return {hits, seen};
}

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;  // y up from the bottom, as the dump writes it
};

bool BarOf(const std::vector<std::string>& dump, const std::string& name, Rect& out) {
  const std::regex rectAt(R"(@ (-?\d+),(-?\d+) (\d+)x(\d+)$)");
  const std::string prefix = name + "/HealthBar/DamageBarParent/Frame Image";
  for (const std::string& line : dump) {
    std::smatch m;
    if (line.rfind(prefix, 0) == 0 && std::regex_search(line, m, rectAt)) {
      out = {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
      return true;
    }
  }
  return false;
}

bool Read(const char* png, const char* dump, PngPixels& pixels, std::vector<std::string>& lines) {
  if (!engine::testing::LoadPngOrSay(png, pixels)) return false;
  std::ifstream in(dump);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", dump);
    return false;
  }
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: %s BEFORE.png BEFORE_UI.txt AFTER.png AFTER_UI.txt CHECK...\n", argv[0]);
    return 2;
  }
  PngPixels before, after;
  std::vector<std::string> beforeDump, afterDump;
  if (!Read(argv[1], argv[2], before, beforeDump) || !Read(argv[3], argv[4], after, afterDump)) return 1;
  if (before.width != after.width || before.height != after.height) {
    std::fprintf(stderr, "the two screenshots differ in size\n");
    return 1;
  }
  int failures = 0;
  for (int a = 5; a < argc; ++a) {
    const std::string check = argv[a];
    const size_t eq = check.rfind('=');
    Rgb want;
    if (eq == std::string::npos || !ParseHex(check.substr(eq + 1), want)) {
      std::fprintf(stderr, "bad check '%s'\n", check.c_str());
      return 2;
    }
    const std::string what = check.substr(0, eq);
    if (what.rfind("figure:", 0) == 0) {
      const std::string name = what.substr(7);
      Rect bar;
      if (!BarOf(beforeDump, name, bar)) {
        std::printf("FAIL %s: no health bar in the first dump\n", name.c_str());
        ++failures;
        continue;
      }
      // The chest: a third of a bar width either side of its middle, from 0.6 to 1.1 bar widths below it (a body
  // lying on the ground stays below that).
      const int cx = bar.x + bar.w / 2, top = before.height - bar.y;
      const int x0 = cx - bar.w / 3, x1 = cx + bar.w / 3;
      const int y0 = top + bar.w * 6 / 10, y1 = top + bar.w * 11 / 10;
      const auto [hitsBefore, seen] = Count(before, x0, y0, x1, y1, want);
      const auto [hitsAfter, seenAfter] = Count(after, x0, y0, x1, y1, want);
      const bool standing = seen > 0 && hitsBefore >= seen / 5;
      const bool down = hitsAfter <= seenAfter / 20;
      std::printf("%s %s at (%d..%d, %d..%d): before %d of %d pixels show %s, after %d\n",
                  standing && down ? "ok  " : "FAIL", name.c_str(), x0, x1, y0, y1, hitsBefore, seen,
                  check.substr(eq + 1).c_str(), hitsAfter);
      if (!standing) std::printf("     it does not stand there before the volley\n");
      if (!down) std::printf("     it is still standing after the volley\n");
      failures += !(standing && down);
    } else if (what.rfind("region:", 0) == 0) {
      float f[4];
      if (std::sscanf(what.c_str() + 7, "%f,%f,%f,%f", &f[0], &f[1], &f[2], &f[3]) != 4) {
        std::fprintf(stderr, "bad region '%s'\n", what.c_str());
        return 2;
      }
      const int x0 = int(f[0] * before.width), y0 = int(f[1] * before.height);
      const int x1 = int(f[2] * before.width), y1 = int(f[3] * before.height);
      const int hitsBefore = Count(before, x0, y0, x1, y1, want).first;
      const int hitsAfter = Count(after, x0, y0, x1, y1, want).first;
      const bool whole = hitsBefore >= 30, broken = hitsAfter * 4 <= hitsBefore;
      std::printf("%s region (%d..%d, %d..%d): %d pixels show %s before, %d after\n",
                  whole && broken ? "ok  " : "FAIL", x0, x1, y0, y1, hitsBefore, check.substr(eq + 1).c_str(),
                  hitsAfter);
      failures += !(whole && broken);
    } else {
      std::fprintf(stderr, "bad check '%s'\n", check.c_str());
      return 2;
    }
  }
  return failures == 0 ? 0 : 1;
}
