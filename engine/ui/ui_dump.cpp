/*
 * Writes what the root canvases hold as lines of text. DumpUi visits the nodes of each root canvas
 * in sorted order, and DumpNode appends a line for each enabled text, image, button or toggle it
 * finds there, built from the object's path and its screen bounds. WriteUiDump sends those lines
 * to a file and logs the outcome; the key system calls it when F9 goes down.
 */
#include "engine/ui/ui_dump.h"

#include <cmath>
#include <fstream>
#include <optional>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/imgui_ui.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tree.h"

namespace engine {
namespace {

std::string ScreenRect(const UiNode& node) {
  const Rect r = ScreenBounds(node);
  return fmt::format("@ {:.0f},{:.0f} {:.0f}x{:.0f}", r.x, r.y, r.width, r.height);
}

std::string Hex(const Color& c) {
  // Clamped before scaling, so a channel above 1 still prints two digits: 0.5 gives 127.5, rounded
  // to 128, printed as 80.
  auto b = [](float v) { return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
  return fmt::format("#{:02X}{:02X}{:02X}{:02X}", b(c.r), b(c.g), b(c.b), b(c.a));
}

// Quotes and backslashes escaped and line breaks written as \n, so every element stays on one line.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char ch : s) {
    if (ch == '"' || ch == '\\') out += '\\', out += ch;
    else if (ch == '\n') out += "\\n";
    else out += ch;
  }
  return out + '"';
}

void DumpNode(const UiNode& node, std::vector<std::string>& out) {
  GameObject& go = *node.gameObject;
  const std::string where = ObjectPath(go);
  const std::string rect = ScreenRect(node);
  for (const auto& c : go.components()) {
    if (!c->enabled()) continue;
    // One object can give several lines, in component order: a button with an image on the same
    // object gives both.
    if (auto* text = dynamic_cast<const Text*>(c.get())) {
      // Where the letters are, when the window's fonts can say: a text may overflow its box or fill a
      // fraction of it.
      std::string ink;
      // Populate fills a scratch list with the same command that drawing would use. A fully
      // transparent or empty text adds no command, so its line is written without the ink part.
      UiDrawList drawn;
      text->Populate(node, drawn);
      if (!drawn.commands.empty())
        if (std::optional<Rect> r = ImGuiUi::TextInk(drawn.commands.front()))
          ink = fmt::format(" ink={:.0f},{:.0f} {:.0f}x{:.0f}", r->x, r->y, r->width, r->height);
      // The colour is the component's own field, not the DrawColor result that Populate draws
      // with.
      out.push_back(fmt::format("{} Text {} {} color={}{}", where, Quoted(text->text), rect, Hex(text->color), ink));
    } else if (auto* image = dynamic_cast<const Image*>(c.get())) {
      std::string fill = image->type == Image::Type::Filled ? fmt::format("fill={:.3f} ", image->fillAmount()) : "";
      std::string sprite = image->sprite ? fmt::format("sprite={} ", image->sprite.name()) : "";
      out.push_back(fmt::format("{} Image {}{}color={} {}", where, sprite, fill, Hex(image->color), rect));
    } else if (auto* button = dynamic_cast<const Button*>(c.get())) {
      out.push_back(fmt::format("{} Button interactable={:d} {}", where, button->IsInteractable(), rect));
    } else if (auto* toggle = dynamic_cast<const Toggle*>(c.get())) {
      out.push_back(fmt::format("{} Toggle on={:d} interactable={:d} {}", where, toggle->isOn(),
                                toggle->IsInteractable(), rect));
    }
  }
}

}  // namespace

Rect ScreenBounds(const UiNode& node) {
  const Rect& r = node.rect;
  // All four corners are transformed because a rotated element's extremes can come from any of
  // them: a 100x100 square turned by 45 degrees has bounds about 141 wide.
  Vector4 corners[4] = {{r.x, r.y, 0, 1}, {r.x + r.width, r.y, 0, 1}, {r.x, r.y + r.height, 0, 1},
                        {r.x + r.width, r.y + r.height, 0, 1}};
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const Vector4& c : corners) {
    Vector4 p = node.localToScreen * c;
    x0 = std::fmin(x0, p.x), y0 = std::fmin(y0, p.y), x1 = std::fmax(x1, p.x), y1 = std::fmax(y1, p.y);
  }
  return Rect::MinMax(x0, y0, x1, y1);
}

std::string ObjectPath(const GameObject& go) {
  std::string path = go.name();
  // Each parent's name goes in front, so the walk up from the object ends with the root first.
  for (const Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

std::vector<std::string> DumpUi(World& world) {
  std::vector<std::string> out;
  for (Canvas* canvas : UiSystem::Of(world).SortedRootCanvases())
    UiTree::Visit(*canvas, [&](const UiNode& node) { DumpNode(node, out); });
  return out;
}

bool WriteUiDump(World& world, const std::string& path) {
  std::ofstream file(path, std::ios::trunc);
  // A file that did not open skips the walk, and its failed state is caught by the check after
  // close.
  if (file) {
    for (const std::string& line : DumpUi(world)) file << line << '\n';
  }
  // Closed before the check and the log line: a failed final write (a full disk) is a failure, and a reader
  // waiting for the line finds the whole dump in the file.
  file.close();
  if (!file) {
    Log::Warning("Cannot write the UI dump to " + path);
    return false;
  }
  Log::Message("UI dump written to " + path);
  return true;
}

void UiDumpKeySystem::OnInput(World& world) {
  if (Input::GetKeyDown(KeyCode::F9)) WriteUiDump(world, m_path);
}

}  // namespace engine
