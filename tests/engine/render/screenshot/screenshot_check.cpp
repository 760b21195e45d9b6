// Opens a window (under Xvfb with software OpenGL in CI), draws the demo scene of primitives for a few frames,
// writes the last frame as a PNG, reads it back and checks it: the right size, not blank, the sky at the top,
// the red box where the camera projects it, its shadow darker than lit ground, and an open mesh seen from behind
// lit as the side the camera sees.
// With program-cache=DIR it keeps the linked programs in DIR and checks how it came by them: expect=compiled
// (none usable in DIR; then DIR holds one file a program) or expect=cached (all from DIR, none compiled).
// With scale=S the scene is drawn at S of the window's resolution (else the default render scale) and must
// still fill the window.
// Usage: screenshot_check OUT.png [FRAMES] [gles|gl] [program-cache=DIR expect=compiled|cached] [scale=S].
// Exit 0 when every check passes, 1 when one fails, 2 without a display.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/gui_context.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/windowed_runner.h"
#include "engine/render/camera.h"
#include "engine/render/demo_scene.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/program_binary_cache.h"
#include "engine/render/quality_settings.h"
#include "engine/render/mesh_renderer.h"

using namespace engine;

namespace {

int g_failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
  if (!ok) ++g_failures;
}

// Mean colour of a small square around a pixel given bottom-left-origin screen coordinates.
Color MeanAround(const PixelImage& img, const Vector3& screen, int radius = 3) {
  int cx = int(std::lround(screen.x)), cy = img.height - 1 - int(std::lround(screen.y));
  Color sum(0, 0, 0, 0);
  int n = 0;
  for (int y = cy - radius; y <= cy + radius; ++y)
    for (int x = cx - radius; x <= cx + radius; ++x) {
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      Color c = img.At(x, y).ToColor();
      sum = Color(sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a);
      ++n;
    }
  return n ? Color(sum.r / n, sum.g / n, sum.b / n, sum.a / n) : Color(0, 0, 0, 0);
}

std::string Describe(const Color& c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", c.r, c.g, c.b);
  return buf;
}

float Luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: screenshot_check OUT.png [FRAMES] [gles]\n");
    return 2;
  }
  const std::string path = argv[1];
  const int frames = argc > 2 ? std::atoi(argv[2]) : 5;
  std::string cacheDir, expect;
  for (int i = 4; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("program-cache=", 0) == 0) cacheDir = a.substr(14);
    if (a.rfind("expect=", 0) == 0) expect = a.substr(7);
    if (a.rfind("scale=", 0) == 0) QualitySettings::SetRenderScale(std::stof(a.substr(6)));
  }
  ProgramBinaryCache::SetFolder(cacheDir, "screenshot-check-program 1");

  Log::Subscribe([](const std::string& message, const std::string&, LogType) { std::printf("log: %s\n", message.c_str()); });
  World world;
  PrimitiveDemoScene scene = BuildPrimitiveDemoScene(world);
  // Two white quads above the box, one facing the camera (and the light), one turned round so the camera sees
  // its back; the back it shows faces the same way as the first quad's front, so the two must look alike.
  auto quad = [&](const char* name, float x, float yaw) {
    GameObject* go = world.CreateGameObject(name);
    go->transform().SetPosition({x, 2.6f, 0});
    go->transform().SetRotation(Quaternion::Euler(0, yaw, 0));
    go->transform().SetLocalScale({0.8f, 0.8f, 0.8f});
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = PrimitiveType::Quad;
    r->color = Color(0.9f, 0.9f, 0.9f);
    return go;
  };
  GameObject* facing = quad("Facing quad", -1.2f, 0);
  GameObject* turned = quad("Turned quad", 1.2f, 180);
  WindowedRunner::Options options;
  options.frames = frames;
  options.screenshotPath = path;
  options.window.vsync = false;
  options.window.glesOnly = argc > 3 && std::string(argv[3]) == "gles";
  WindowedRunner runner(world, options);
  // Hooks run once a frame, the before-frame hook ahead of the world's step and the overlay after it.
  int before = 0, overlays = 0;
  bool orderOk = true, overlaySizeOk = true;
  runner.SetBeforeFrame([&](int64_t frame) { orderOk &= frame == before && before++ == overlays; });
  bool binaries = false;
  int fromCache = 0, compiled = 0;
  runner.SetOverlay([&](const OverlayFrame& f) {
    binaries = runner.renderer()->programBinariesOffered();
    // The interface's programs go through the same cache as the scene's.
    fromCache = runner.renderer()->programsFromCache() + runner.gui()->programsFromCache();
    compiled = runner.renderer()->programsCompiled() + runner.gui()->programsCompiled();
    orderOk &= f.frame == overlays && ++overlays == before;
    overlaySizeOk &= f.pixelWidth == scene.camera->pixelWidth() && f.pixelHeight == scene.camera->pixelHeight();
  });
  WindowedRunner::Result result = runner.Run();
  if (result.status == WindowedRunner::Status::NoDisplay) {
    std::fprintf(stderr, "%s\n", result.message.c_str());
    return 2;
  }
  Check(result.ok(), "windowed run" + (result.message.empty() ? "" : ": " + result.message));
  Check(result.frames == frames, "ran " + std::to_string(result.frames) + " frames");
  Check(before == frames && overlays == frames && orderOk, "before-frame and overlay hooks once a frame, in order");
  Check(overlaySizeOk, "overlay told the drawable size");

  PixelImage img;
  std::string error;
  bool read = ReadPng(path, img, error);
  Check(read, "screenshot readable" + (error.empty() ? "" : ": " + error));
  if (!read) return 1;
  // The scene's camera follows the drawable size, so it projects into this very image.
  Check(img.width == scene.camera->pixelWidth() && img.height == scene.camera->pixelHeight(),
        "size " + std::to_string(img.width) + "x" + std::to_string(img.height) + " matches the drawable " +
            std::to_string(scene.camera->pixelWidth()) + "x" + std::to_string(scene.camera->pixelHeight()));
  Check(img.width == 720 && img.height == 1280, "portrait 720x1280");

  std::set<uint32_t> colours;
  for (int y = 0; y < img.height; y += 7)
    for (int x = 0; x < img.width; x += 7) {
      Color32 c = img.At(x, y);
      colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
    }
  Check(colours.size() > 200, std::to_string(colours.size()) + " distinct colours sampled (not blank)");

  Color top = MeanAround(img, {img.width * 0.5f, img.height - 5.0f, 0});
  Check(top.b > top.r && top.b > 0.5f, "sky at the top is blue " + Describe(top));

  Vector3 boxScreen = scene.camera->WorldToScreenPoint(scene.box->transform().position());
  Color box = MeanAround(img, boxScreen);
  Check(box.r > 0.35f && box.r > box.g * 2.0f && box.r > box.b * 2.0f,
        "red box at its projected centre " + Describe(box) + " at (" + std::to_string(int(boxScreen.x)) + ", " +
            std::to_string(int(boxScreen.y)) + ")");

  Color shadow = MeanAround(img, scene.camera->WorldToScreenPoint(scene.ShadowedGroundPoint()), 2);
  Color lit = MeanAround(img, scene.camera->WorldToScreenPoint(scene.LitGroundPoint()), 2);
  Check(Luma(shadow) < Luma(lit) * 0.8f, "box shadow " + Describe(shadow) + " darker than lit ground " + Describe(lit));

  Color front = MeanAround(img, scene.camera->WorldToScreenPoint(facing->transform().position()));
  Color back = MeanAround(img, scene.camera->WorldToScreenPoint(turned->transform().position()));
  Check(std::abs(Luma(front) - Luma(back)) < 0.08f && Luma(back) > 0.5f,
        "a quad seen from behind " + Describe(back) + " lit like one seen from the front " + Describe(front));

  if (!cacheDir.empty()) {
    int files = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(cacheDir, ec))
      files += entry.path().extension() == ".program";
    std::string counts = std::to_string(compiled) + " compiled, " + std::to_string(fromCache) + " from the cache, " +
                         std::to_string(files) + " file(s)";
    if (!binaries) {
      std::printf("the driver offers no program binaries\n");
      Check(compiled > 0 && fromCache == 0 && files == 0, "programs compiled, none kept: " + counts);
    } else if (expect == "cached") {
      Check(compiled == 0 && fromCache > 0, "every program from the cache: " + counts);
    } else {
      Check(compiled > 0 && fromCache == 0 && files == compiled, "every program compiled and kept: " + counts);
    }
  }

  std::printf("%d check(s) failed\n", g_failures);
  return g_failures == 0 ? 0 : 1;
}
