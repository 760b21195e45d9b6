// Checks a screenshot of the game against its own UI dump: each named element must show its expected colour in
// the middle of the rectangle the dump gives for it, so a test finds the bar, the markers or a price where the
// screen says they are instead of at hard-coded pixels.
//
//   dump_screenshot_check SHOT.png UI.txt "<path> <kind>" "#RRGGBB" ["<path>" "text" ...]
//
// "<path> <kind>" is matched against the start of dump lines ("DuelingGameScene/.../Magazine Image"); every
// matching line is checked. An expectation that is not a colour is a text: "<path> Text \"text\"" must be
// in the dump. The colour is compared as the mean of the middle third of the rectangle, each
// channel within 48 of the expected value (canvases blend over the 3D scene). Exit 0 when all hold.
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

bool ParseHex(const std::string& s, int rgb[3]) {
  if (s.size() != 7 || s[0] != '#') return false;
  for (int i = 0; i < 3; ++i) rgb[i] = std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || (argc - 3) % 2 != 0) {
    std::fprintf(stderr, "usage: %s SHOT.png UI.txt \"<path> <kind>\" #RRGGBB ...\n", argv[0]);
    return 2;
  }
  engine::testing::PngPixels png;
  if (!engine::testing::LoadPngOrSay(argv[1], png)) return 1;
  std::ifstream dump(argv[2]);
  if (!dump) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 1;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(dump, line);) lines.push_back(line);
  const std::regex rectAt(R"(@ (-?\d+),(-?\d+) (\d+)x(\d+)$)");
  int failures = 0;
  for (int a = 3; a + 1 < argc; a += 2) {
    const std::string prefix = argv[a];
    int want[3];
    if (argv[a + 1][0] != '#') {
      const std::string wanted = prefix + " Text \"" + argv[a + 1] + "\" ";
      bool found = false;
      for (const std::string& line : lines) found = found || line.rfind(wanted, 0) == 0;
      std::printf("%s %s\n", found ? "ok  " : "FAIL", wanted.c_str());
      if (!found) ++failures;
      continue;
    }
    if (!ParseHex(argv[a + 1], want)) {
      std::fprintf(stderr, "not a colour: %s\n", argv[a + 1]);
      return 2;
    }
    int matched = 0;
    for (const std::string& line : lines) {
      std::smatch m;
      if (line.rfind(prefix + " ", 0) != 0 || !std::regex_search(line, m, rectAt)) continue;
      ++matched;
      const int x = std::stoi(m[1]), y = std::stoi(m[2]), w = std::stoi(m[3]), h = std::stoi(m[4]);
      std::vector<int> channel[3];
      for (int py = y + h / 3; py < y + h - h / 3; ++py)
        for (int px = x + w / 3; px < x + w - w / 3; ++px) {
          const int row = png.height - 1 - py;  // the dump's y is up from the bottom, the PNG's rows go down
          if (px < 0 || px >= png.width || row < 0 || row >= png.height) continue;
          engine::Color32 c = png.At(px, row);
          channel[0].push_back(c.r), channel[1].push_back(c.g), channel[2].push_back(c.b);
        }
      if (channel[0].empty()) {
        std::printf("FAIL %s: its rectangle lies outside the %dx%d screenshot\n", line.c_str(), png.width, png.height);
        ++failures;
        continue;
      }
      int got[3];
      bool ok = true;
      for (int i = 0; i < 3; ++i) {
        auto mid = channel[i].begin() + static_cast<long>(channel[i].size() / 2);
        std::nth_element(channel[i].begin(), mid, channel[i].end());
        got[i] = *mid;
        ok = ok && std::abs(got[i] - want[i]) <= 48;
      }
      std::printf("%s %s: median #%02X%02X%02X, expected %s\n", ok ? "ok  " : "FAIL", line.c_str(), got[0], got[1],
                  got[2], argv[a + 1]);
      if (!ok) ++failures;
    }
    if (matched == 0) {
      std::printf("FAIL no dump line starts with \"%s\"\n", prefix.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
