// Counts the lines of text of each colour in a rectangle of a screenshot, so a test can tell that the log window
// shows a warning in yellow, errors in red, and how many of them a collapse leaves.
//
//   text_lines_check SHOT.png X Y W H  white=N yellow=N red=N ...
//
// X, Y, W, H: the rectangle in pixels from the top-left corner. A "line" is a run of pixel rows in which at least
// three pixels are of the colour, separated from the next run by at least three rows without (a descender's thin
// tail leaves a row or two with fewer inside one line; lines of text are further apart): glyphs are drawn
// anti-aliased, so a colour is a range ("white": every channel above 200; "yellow": red and green above 180, blue
// below 100; "red": red above 180, green and blue below 100). Each expectation is "colour=count" (exactly) or
// "colour>=count". Exit 0 when all hold.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/math/color.h"
#include "tests/engine/ui/screenshot/png_pixels.h"

namespace {

bool Is(const std::string& colour, engine::Color32 c) {
  if (colour == "white") return c.r > 200 && c.g > 200 && c.b > 200;
  if (colour == "yellow") return c.r > 180 && c.g > 180 && c.b < 100;
  if (colour == "red") return c.r > 180 && c.g < 100 && c.b < 100;
  return false;
}

int CountLines(const engine::testing::PngPixels& png, const std::string& colour, int x0, int y0, int w, int h) {
  int lines = 0;
  int emptyRows = 3;  // rows without the colour since the last that had it
  for (int y = y0; y < y0 + h && y < png.height; ++y) {
    int hits = 0;
    for (int x = x0; x < x0 + w && x < png.width; ++x) hits += Is(colour, png.At(x, y)) ? 1 : 0;
    if (hits < 3) {
      ++emptyRows;
      continue;
    }
    if (emptyRows >= 3) ++lines;
    emptyRows = 0;
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: %s SHOT.png X Y W H colour=N|colour>=N ...\n", argv[0]);
    return 2;
  }
  engine::testing::PngPixels png;
  if (!engine::testing::LoadPngOrSay(argv[1], png)) return 1;
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), w = std::atoi(argv[4]), h = std::atoi(argv[5]);
  int failures = 0;
  for (int a = 6; a < argc; ++a) {
    const std::string want = argv[a];
    const size_t at = want.find('=');
    if (at == std::string::npos || at == 0) {
      std::fprintf(stderr, "not an expectation: %s\n", argv[a]);
      return 2;
    }
    const bool atLeast = want[at - 1] == '>';
    const std::string colour = want.substr(0, atLeast ? at - 1 : at);
    if (colour != "white" && colour != "yellow" && colour != "red") {
      std::fprintf(stderr, "unknown colour in %s (white, yellow, red)\n", argv[a]);
      return 2;
    }
    const int expected = std::atoi(want.c_str() + at + 1);
    const int got = CountLines(png, colour, x, y, w, h);
    const bool ok = atLeast ? got >= expected : got == expected;
    std::printf("%s %s lines: %d, expected %s%d\n", ok ? "ok  " : "FAIL", colour.c_str(), got, atLeast ? ">=" : "",
                expected);
    if (!ok) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
