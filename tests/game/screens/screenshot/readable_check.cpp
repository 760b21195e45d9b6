// Reads a screen the way a player glances at it, from the game's UI dump (and its screenshot):
//
//   readable_check overlaps UI.txt
//     no two of these overlap: the letters of a text (the dump's ink rectangle), an icon (an image drawn from a
//     picture other than a plain panel, bar or disc), a health bar; an element and what lies within it (a text
//     on its button, a chamber in its cylinder) are one thing, and so are the parts of one icon (the chambers of
//     a cylinder: their square rectangles cross as it turns while the round pictures do not).
//   readable_check contrast SHOT.png UI.txt [MIN]
//     every text drawn in its colour stands out from what is right around its letters by MIN:1 at least
//     (default 4.5, the usual threshold for text): the median colour of a ring two pixels deep just past the
//     letters' smoothed edges is what it is read against. A text whose colour is not found in its rectangle (faded
//     out, covered) is listed and passes.
//   readable_check larger NORMAL.txt LARGE.txt WxH
//     the same screen with a larger UI: no text of LARGE is cut by the edge of the W x H screen, none is drawn
//     smaller than in NORMAL (but an enemy's health bar, which the duel's camera sizes as it frames the gang
//     beside the larger controls), and at least one is drawn larger.
//   readable_check inside UI.txt WxH
//     no text is cut by the edge of the W x H screen (one wholly off it is not drawn).
//
// Prints one line per finding; exits 0 when all hold, 1 otherwise, 2 on bad arguments or files.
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

struct Box {
  int x = 0, y = 0, w = 0, h = 0;  // screen pixels, origin bottom-left
};

struct Element {
  std::string path, kind, rest, line;
  Box rect;
  bool hasInk = false;
  Box ink;
};

bool ReadDump(const std::string& file, std::vector<Element>& out) {
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", file.c_str());
    return false;
  }
  const std::regex line(
      R"(^(.*?) (Text|Image|Button|Toggle) (.*)@ (-?\d+),(-?\d+) (\d+)x(\d+)(?: color=#[0-9A-F]{8})?(?: ink=(-?\d+),(-?\d+) (\d+)x(\d+))?$)");
  for (std::string text; std::getline(in, text);) {
    std::smatch m;
    if (!std::regex_match(text, m, line)) continue;
    Element e{m[1], m[2], m[3], text, {std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6]), std::stoi(m[7])}};
    if (m[8].matched) {
      e.hasInk = true;
      e.ink = {std::stoi(m[8]), std::stoi(m[9]), std::stoi(m[10]), std::stoi(m[11])};
    }
    out.push_back(e);
  }
  return true;
}

bool Within(const std::string& a, const std::string& b) {
  auto under = [](const std::string& child, const std::string& parent) {
    return child.size() > parent.size() && child.compare(0, parent.size(), parent) == 0 && child[parent.size()] == '/';
  };
  return a == b || under(a, b) || under(b, a);
}

bool Cross(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

int Overlaps(const std::vector<Element>& elements) {
  struct Thing {
    std::string path;
    Box box;
    const std::string* line;
  };
  static const std::regex icon(R"(sprite=(\S+))");
  static const std::regex healthFrame(R"(/HealthBar/DamageBarParent/Frame$)");
  std::vector<Thing> things;
  for (const Element& e : elements) {
    std::smatch m;
    if (e.kind == "Text" && e.hasInk && e.ink.w > 0 && e.ink.h > 0) {
      things.push_back({e.path, e.ink, &e.line});
    } else if (e.kind == "Image" && std::regex_search(e.path, healthFrame)) {
      things.push_back({e.path.substr(0, e.path.size() - 6), e.rect, &e.line});
    } else if (e.kind == "Image" && std::regex_search(e.rest, m, icon) && m[1] != "rounded_rect" && m[1] != "circle") {
      things.push_back({e.path, e.rect, &e.line});
    }
  }
  // The icon a thing is drawn on (the nearest icon above it), or none.
  std::vector<std::string> iconOf(things.size());
  for (size_t i = 0; i < things.size(); ++i)
    for (size_t k = 0; k < things.size(); ++k)
      if (things[k].line != things[i].line && things[k].line->find(" Image sprite=") != std::string::npos &&
          things[i].path.size() > things[k].path.size() && Within(things[i].path, things[k].path) &&
          things[k].path.size() > iconOf[i].size())
        iconOf[i] = things[k].path;
  int found = 0;
  for (size_t i = 0; i < things.size(); ++i)
    for (size_t j = i + 1; j < things.size(); ++j)
      if (!Within(things[i].path, things[j].path) && !(!iconOf[i].empty() && iconOf[i] == iconOf[j]) &&
          Cross(things[i].box, things[j].box)) {
        std::printf("OVERLAP %s\n   with %s\n", things[i].line->c_str(), things[j].line->c_str());
        ++found;
      }
  std::printf("%d overlaps among %zu texts, icons and health bars\n", found, things.size());
  return found;
}

double Channel(double c) {
  c /= 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(int r, int g, int b) { return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b); }
double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

int Contrast(const engine::testing::PngPixels& png, const std::vector<Element>& elements, double minimum) {
  static const std::regex colour(R"(color=#([0-9A-F]{2})([0-9A-F]{2})([0-9A-F]{2})([0-9A-F]{2}))");
  int failures = 0, checked = 0;
  for (const Element& e : elements) {
    std::smatch m;
    if (e.kind != "Text" || !e.hasInk || e.ink.w <= 0 || e.ink.h <= 0 || !std::regex_search(e.line, m, colour)) continue;
    const int tr = std::stoi(m[1], nullptr, 16), tg = std::stoi(m[2], nullptr, 16), tb = std::stoi(m[3], nullptr, 16);
    if (std::stoi(m[4], nullptr, 16) < 128) continue;  // fading in or out: not yet (or no longer) to be read
    // The ink rectangle and a margin for the letters' surroundings, in image rows from the top.
    const int margin = 4;
    const int x0 = std::max(0, e.ink.x - margin), x1 = std::min(png.width, e.ink.x + e.ink.w + margin);
    const int top = std::max(0, png.height - (e.ink.y + e.ink.h) - margin);
    const int bottom = std::min(png.height, png.height - e.ink.y + margin);
    if (x0 >= x1 || top >= bottom) continue;
    const int w = x1 - x0, h = bottom - top;
    std::vector<char> letter(size_t(w) * size_t(h), 0);
    int letters = 0;
    auto near = [&](engine::Color32 p) {
      return std::abs(p.r - tr) + std::abs(p.g - tg) + std::abs(p.b - tb) < 90;
    };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (near(png.At(x0 + x, top + y))) letter[size_t(y) * size_t(w) + size_t(x)] = 1, ++letters;
    if (letters < 8) {
      std::printf("unseen   %s (its colour is not in its rectangle)\n", e.line.c_str());
      continue;
    }
    // Pixels just past a letter's edge, not letters themselves: what the letters are read against. Letters are
    // drawn from glyphs baked at 40 px, so a larger text's edges are smoothed over a pixel for every 40 px of its
    // height; the ring starts past that and is two pixels deep.
    const int inner = std::max(1, int(std::lround(e.ink.h / 40.0))), outer = inner + 1;
    std::vector<double> around;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (letter[size_t(y) * size_t(w) + size_t(x)]) continue;
        int nearest = outer + 1;
        for (int dy = -outer; dy <= outer; ++dy)
          for (int dx = -outer; dx <= outer; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < w && ny < h && letter[size_t(ny) * size_t(w) + size_t(nx)])
              nearest = std::min(nearest, std::max(std::abs(dx), std::abs(dy)));
          }
        if (nearest < inner || nearest > outer) continue;
        engine::Color32 p = png.At(x0 + x, top + y);
        around.push_back(Luminance(p.r, p.g, p.b));
      }
    if (around.empty()) continue;
    std::nth_element(around.begin(), around.begin() + long(around.size() / 2), around.end());
    const double ratio = Ratio(Luminance(tr, tg, tb), around[around.size() / 2]);
    ++checked;
    const bool ok = ratio >= minimum;
    if (!ok) ++failures;
    std::printf("%s %5.2f:1  %s\n", ok ? "ok      " : "LOW     ", ratio, e.line.c_str());
  }
  std::printf("%d of %d texts under %.1f:1\n", failures, checked, minimum);
  return failures;
}

int Inside(const std::vector<Element>& elements, int width, int height) {
  int problems = 0;
  for (const Element& e : elements) {
    if (e.kind != "Text" || !e.hasInk || e.ink.w <= 0 || e.ink.h <= 0) continue;
    // Wholly off the screen (an enemy the camera does not see) is not drawn; cut by its edge is.
    const bool inside = e.ink.x >= 0 && e.ink.y >= 0 && e.ink.x + e.ink.w <= width && e.ink.y + e.ink.h <= height;
    if (!inside && Cross(e.ink, Box{0, 0, width, height})) {
      std::printf("OUTSIDE  %s\n", e.line.c_str());
      ++problems;
    }
  }
  return problems;
}

int Larger(const std::vector<Element>& normal, const std::vector<Element>& large, int width, int height) {
  int problems = Inside(large, width, height), grown = 0, compared = 0;
  for (const Element& e : large) {
    if (e.kind != "Text" || !e.hasInk || e.ink.w <= 0 || e.ink.h <= 0) continue;
    if (e.path.find("/HealthBar/") != std::string::npos) continue;
    for (const Element& n : normal) {
      if (n.path != e.path || n.kind != "Text" || !n.hasInk || n.rest != e.rest) continue;
      ++compared;
      if (e.ink.h < n.ink.h) {
        std::printf("SMALLER  %s\n   than   %s\n", e.line.c_str(), n.line.c_str());
        ++problems;
      } else if (e.ink.h > n.ink.h) {
        ++grown;
      }
      break;
    }
  }
  if (grown == 0) {
    std::printf("no text drawn larger\n");
    ++problems;
  }
  std::printf("%d of %d texts drawn larger, %d problems\n", grown, compared, problems);
  return problems;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "overlaps" && argc == 3) {
    std::vector<Element> elements;
    if (!ReadDump(argv[2], elements)) return 2;
    return Overlaps(elements) == 0 ? 0 : 1;
  }
  if (mode == "contrast" && (argc == 4 || argc == 5)) {
    engine::testing::PngPixels png;
    if (!engine::testing::LoadPngOrSay(argv[2], png)) return 2;
    std::vector<Element> elements;
    if (!ReadDump(argv[3], elements)) return 2;
    double minimum = 4.5;
    if (argc == 5) {
      char* end = nullptr;
      minimum = std::strtod(argv[4], &end);
      if (!end || *end || !(minimum >= 1.0)) {
        std::fprintf(stderr, "not a contrast ratio of 1 or more: %s\n", argv[4]);
        return 2;
      }
    }
    return Contrast(png, elements, minimum) == 0 ? 0 : 1;
  }
  if (mode == "inside" && argc == 4) {
    std::vector<Element> elements;
    if (!ReadDump(argv[2], elements)) return 2;
    int width = 0, height = 0;
    if (std::sscanf(argv[3], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
      std::fprintf(stderr, "not a screen size WxH: %s\n", argv[3]);
      return 2;
    }
    const int problems = Inside(elements, width, height);
    std::printf("%d texts cut by the screen's edge\n", problems);
    return problems == 0 ? 0 : 1;
  }
  if (mode == "larger" && argc == 5) {
    std::vector<Element> normal, large;
    if (!ReadDump(argv[2], normal) || !ReadDump(argv[3], large)) return 2;
    int width = 0, height = 0;
    if (std::sscanf(argv[4], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
      std::fprintf(stderr, "not a screen size WxH: %s\n", argv[4]);
      return 2;
    }
    return Larger(normal, large, width, height) == 0 ? 0 : 1;
  }
  std::fprintf(stderr, "usage: %s overlaps UI.txt | %s contrast SHOT.png UI.txt [MIN] | %s larger NORMAL.txt LARGE.txt WxH | %s inside UI.txt WxH\n",
               argv[0], argv[0], argv[0], argv[0]);
  return 2;
}
