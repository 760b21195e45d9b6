// Opens a window (under Xvfb with software OpenGL in CI), draws the demo scene of primitives with canvases over
// it and a developer window, writes the last frame as a PNG, reads it back and checks the UI in it: a button
// anchored to the bottom-right corner in its colour with its label, a vertical fill and a radial fill showing
// only their filled part, a half-transparent panel blending with the sky, a higher-order canvas drawn over a
// lower one, and a GUI window.
// An interface that stays the same from frame to frame is drawn once into a layer and copied from it after
// that; one that changes is drawn afresh each frame. `ticking` adds a counter that changes every frame, so the
// whole interface is drawn afresh; `compare=OTHER.png` then checks that this run's frame (without the counter)
// matches OTHER.png, a frame drawn the other way, to within 3 of 255 on every channel outside the counter.
// Both runs advance the clock by 1/60 s a frame, so the scene under the interface is the same.
// Usage: ui_screenshot_check OUT.png [FRAMES] [ticking] [compare=OTHER.png]. Exit 0 when every check passes, 1
// when one fails, 2 without a display.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/windowed_runner.h"
#include "engine/render/demo_scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/screenshot/png_pixels.h"

using namespace engine;
using engine::testing::PngPixels;

namespace {

int g_failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
  if (!ok) ++g_failures;
}

// Mean colour of a small square around a pixel given in bottom-left-origin screen coordinates.
Color MeanAround(const PngPixels& img, Vector2 p, int radius = 2) {
  int cx = int(std::lround(p.x)), cy = img.height - 1 - int(std::lround(p.y));
  float r = 0, g = 0, b = 0;
  int n = 0;
  for (int y = cy - radius; y <= cy + radius; ++y)
    for (int x = cx - radius; x <= cx + radius; ++x) {
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      Color c = img.At(x, y).ToColor();
      r += c.r;
      g += c.g;
      b += c.b;
      ++n;
    }
  return n ? Color(r / n, g / n, b / n, 1) : Color(0, 0, 0, 0);
}

std::string Describe(const Color& c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", c.r, c.g, c.b);
  return buf;
}

bool Near(const Color& a, const Color& b, float tolerance = 0.05f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

float Luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

GameObject* Element(World& world, Transform& parent, const char* name, Vector2 anchor, Vector2 pivot, Vector2 size,
                    Vector2 position) {
  GameObject* go = world.CreateGameObject(name, &parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchorMin(anchor);
  rt->SetAnchorMax(anchor);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return go;
}

Image* ImageAt(World& world, Transform& parent, const char* name, Vector2 anchor, Vector2 pivot, Vector2 size,
                       Vector2 position, Color color) {
  auto* img = Element(world, parent, name, anchor, pivot, size, position)->AddComponent<Image>();
  img->color = color;
  return img;
}

class ToolWindow : public Component {
 public:
  Rect rect{20, 300, 300, 200};  // GUI space: from the top-left corner
  void OnGUI() override {
    rect = GUI::Window(7, rect, "Tools", [](int) {
      GUI::contentColor = Color::Yellow();
      GUI::Label("a warning line");
      GUI::contentColor = Color::White();
    });
  }
};

// A bar that grows by 20 pixels a frame from x 300, y 1200..1240 (bottom-left origin), inside the part of the
// frame left out of the comparison (x 300..500, y 1200..1260).
class FrameCounter : public Component {
 public:
  RectTransform* bar = nullptr;
  int frame = 0;
  void Update() override { bar->SetSizeDelta({20.0f * float(++frame), 40.0f}); }
};
constexpr int kCounterX0 = 300, kCounterX1 = 500, kCounterY0 = 1200, kCounterY1 = 1260, kCounterStep = 20;
const Color COUNTER{0.10f, 0.90f, 0.90f};

const Color BUTTON{0.10f, 0.75f, 0.30f};
const Color BAR{0.90f, 0.10f, 0.80f};
const Color DIAL{0.95f, 0.85f, 0.10f};
const Color BACK_SQUARE{0.10f, 0.20f, 0.90f};
const Color FRONT_SQUARE{0.95f, 0.35f, 0.05f};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: ui_screenshot_check OUT.png [FRAMES]\n");
    return 2;
  }
  const std::string path = argv[1];
  const int frames = argc > 2 ? std::atoi(argv[2]) : 5;
  bool ticking = false;
  std::string comparePath;
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "ticking")
      ticking = true;
    else if (a.rfind("compare=", 0) == 0)
      comparePath = a.substr(8);
    else
      return std::fprintf(stderr, "ui_screenshot_check: unknown argument '%s'\n", argv[i]), 2;
  }

  World world;
  BuildPrimitiveDemoScene(world);
  world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
  auto* canvas = world.CreateGameObject("Canvas")->AddComponent<Canvas>();
  Transform& root = canvas->transform();

  // Bottom-right button: 220 x 110, 40 in from the right, 60 up: pixels x 460..680, y 60..170 at 720 x 1280.
  Image* button = ImageAt(world, root, "PlayButton", {1, 0}, {1, 0}, {220, 110}, {-40, 60}, BUTTON);
  button->gameObject().AddComponent<Button>();
  auto* label = Element(world, button->transform(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {220, 110}, {0, 0})
                    ->AddComponent<Text>();
  label->text = "PLAY";
  label->fontSize = 56;
  label->bold = true;
  label->alignment = TextAnchor::MiddleCenter;

  // Left bar, half filled from the bottom: x 40..100, y 440..840; filled up to 640.
  Image* bar = ImageAt(world, root, "AimingBar", {0, 0.5f}, {0, 0.5f}, {60, 400}, {40, 0}, BAR);
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Vertical;
  bar->SetFillAmount(0.5f);

  // Top-left dial: a circle of 200 centred at (140, 1140), a quarter filled clockwise from the top.
  Image* dial = ImageAt(world, root, "Dial", {0, 1}, {0, 1}, {200, 200}, {40, -40}, DIAL);
  dial->sprite = SpriteShape::Circle;
  dial->type = Image::Type::Filled;
  dial->fillMethod = Image::FillMethod::Radial360;
  dial->fillOrigin = Image::Origin360Top;
  dial->SetFillAmount(0.25f);

  // Top-right black panel at half alpha over the sky: x 530..680, y 1140..1240.
  GameObject* panel = &ImageAt(world, root, "Shade", {1, 1}, {1, 1}, {150, 100}, {-40, -40}, Color::Black())->gameObject();
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;

  // Two canvases over the same place: the later-created one has the lower order and must lie below.
  auto* front = world.CreateGameObject("Front")->AddComponent<Canvas>();
  front->sortingOrder = 5;
  auto* back = world.CreateGameObject("Back")->AddComponent<Canvas>();
  back->sortingOrder = -5;
  ImageAt(world, back->transform(), "BackSquare", {0.5f, 0}, {0.5f, 0}, {160, 160}, {0, 260}, BACK_SQUARE);
  ImageAt(world, front->transform(), "FrontSquare", {0.5f, 0}, {0.5f, 0}, {80, 80}, {0, 300}, FRONT_SQUARE);

  world.CreateGameObject("Tools")->AddComponent<ToolWindow>();

  if (ticking) {
    auto* counter = world.CreateGameObject("Counter")->AddComponent<FrameCounter>();
    counter->bar = ImageAt(world, root, "CounterBar", {0, 0}, {0, 0}, {float(kCounterStep), 40},
                            {float(kCounterX0), float(kCounterY0)}, COUNTER)
                        ->rectTransform();
  }

  WindowedRunner::Options options;
  options.frames = frames;
  options.fixedFrameTime = 1.0 / 60.0;
  options.screenshotPath = path;
  options.window.vsync = false;
  WindowedRunner runner(world, options);
  WindowedRunner::Result result = runner.Run();
  if (result.status == WindowedRunner::Status::NoDisplay) {
    std::fprintf(stderr, "%s\n", result.message.c_str());
    return 2;
  }
  Check(result.ok(), "windowed run" + (result.message.empty() ? "" : ": " + result.message));

  PngPixels img;
  std::string error;
  bool read = engine::testing::ReadPngPixels(path, img, error);
  Check(read, "screenshot readable" + (error.empty() ? "" : ": " + error));
  if (!read) return 1;
  Check(img.width == 720 && img.height == 1280, "portrait 720x1280, the canvas reference size");

  Color b = MeanAround(img, {470, 75});
  Check(Near(b, BUTTON), "button colour near its bottom-left corner " + Describe(b));
  Color outside = MeanAround(img, {450, 50});
  Check(!Near(outside, BUTTON), "scene just outside the button " + Describe(outside));
  int bright = 0;
  for (int y = 95; y <= 135; ++y)
    for (int x = 520; x <= 620; ++x)
      if (Luma(img.At(x, img.height - 1 - y).ToColor()) > 0.9f) ++bright;
  Check(bright > 150, std::to_string(bright) + " white label pixels inside the button");

  Color filled = MeanAround(img, {70, 540});
  Color unfilled = MeanAround(img, {70, 760});
  Check(Near(filled, BAR), "bar's filled lower half " + Describe(filled));
  Check(!Near(unfilled, BAR), "bar's empty upper half shows the scene " + Describe(unfilled));

  Color quarter = MeanAround(img, {190, 1190});
  Color rest = MeanAround(img, {90, 1190});
  Check(Near(quarter, DIAL), "dial's upper-right quarter filled " + Describe(quarter));
  Check(!Near(rest, DIAL), "dial's upper-left quarter empty " + Describe(rest));

  Color shaded = MeanAround(img, {605, 1190});
  Color sky = MeanAround(img, {500, 1190});
  Check(std::fabs(Luma(shaded) - 0.5f * Luma(sky)) < 0.06f,
        "half-alpha black panel " + Describe(shaded) + " halves the sky " + Describe(sky));

  Color top = MeanAround(img, {360, 340});
  Color under = MeanAround(img, {300, 280});
  Check(Near(top, FRONT_SQUARE), "higher-order canvas on top " + Describe(top));
  Check(Near(under, BACK_SQUARE), "lower-order canvas around it " + Describe(under));

  Color window = MeanAround(img, {170, 1280 - 460.0f}, 1);
  Check(Luma(window) < 0.2f, "GUI window body is dark " + Describe(window));

  if (ticking) {
    // The bar as long as the last frame made it: an interface that changed is never taken from an older frame.
    float end = float(kCounterX0 + kCounterStep * frames);
    Color inside = MeanAround(img, {end - 6, float(kCounterY0 + 20)}, 2);
    Color beyond = MeanAround(img, {end + 6, float(kCounterY0 + 20)}, 2);
    Check(Near(inside, COUNTER) && !Near(beyond, COUNTER),
          "the counter bar ends where the last frame put it: " + Describe(inside) + " then " + Describe(beyond));
  }
  if (!comparePath.empty()) {
    PngPixels other;
    bool readOther = engine::testing::ReadPngPixels(comparePath, other, error);
    Check(readOther && other.width == img.width && other.height == img.height,
          "the frame to compare with is readable and of the same size" + (error.empty() ? "" : ": " + error));
    if (readOther && other.width == img.width && other.height == img.height) {
      int differing = 0, largest = 0, firstX = -1, firstY = -1;
      for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
          int up = img.height - 1 - y;
          if (up >= kCounterY0 && up < kCounterY1 && x >= kCounterX0 && x < kCounterX1) continue;
          const auto &a = img.At(x, y), &b = other.At(x, y);
          int d = std::max({std::abs(int(a.r) - int(b.r)), std::abs(int(a.g) - int(b.g)), std::abs(int(a.b) - int(b.b))});
          largest = std::max(largest, d);
          if (d > 3 && differing++ == 0) firstX = x, firstY = up;
        }
      Check(differing == 0, std::to_string(differing) + " pixels differ from " + comparePath +
                                " by more than 3 (largest " + std::to_string(largest) + ", first at " +
                                std::to_string(firstX) + "," + std::to_string(firstY) + ")");
    }
  }

  std::printf("%d check(s) failed\n", g_failures);
  return g_failures == 0 ? 0 : 1;
}
