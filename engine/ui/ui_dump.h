#pragma once
// A plain-text account of what the active canvases show, for tests and for bug reports: one line per text,
// button, toggle and image, in drawing order, each with its object path and its rectangle in screen pixels:
//
//   ShopScene/Shop/ShopCanvas/BuyItem/Price Text "$20" @ 70,300 200x60 color=#FFFFFFFF
//   ShopScene/Shop/ShopCanvas/BuyItem Button interactable=1 @ 60,290 260x120
//   PlayScene/Play/PlayCanvas/PowerBar Image fill=0.350 color=#F2B33DFF @ 600,340 60x600
//
// Only what is drawn counts: inactive objects, disabled components and switched-off canvases are left out.
// Rectangles are the axis-aligned screen bounds (origin bottom-left, y up), rounded to whole pixels. A text line
// also gives its colour and where its letters are drawn (` ink=x,y WxH`, the lines as wrapped in its box).
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace engine {

class GameObject;
struct Rect;
struct UiNode;

// "Root/Child/Grandchild": the names from the scene root down to the object.
std::string ObjectPath(const GameObject& go);
// The axis-aligned bounds of a node in screen pixels (origin bottom-left), unrounded: what the dump prints and
// where a reader of the screen points.
Rect ScreenBounds(const UiNode& node);
std::vector<std::string> DumpUi(World& world);
// Writes DumpUi's lines to `path`; false (and a warning line in the log) when the file cannot be written.
bool WriteUiDump(World& world, const std::string& path);

// Writes the dump whenever F9 goes down, so a person playing in the window can capture what a test would read.
class UiDumpKeySystem final : public WorldSystem {
 public:
  SystemPlace Place() const override { return SystemPlace::Tools; }
  explicit UiDumpKeySystem(std::string path) : m_path(std::move(path)) {}
  void OnInput(World& world) override;

 private:
  std::string m_path;
};

}  // namespace engine
