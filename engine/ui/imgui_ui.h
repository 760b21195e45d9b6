#pragma once
// The Dear ImGui side of the UI (no ImGui header here). Nothing to install: whenever a Dear ImGui frame is
// open (the windowed runner opens it before the world's step), the world's canvases draw into ImGui's
// background draw list at the render stage (under the tool windows, over the 3D scene) and the GUI facade
// draws ImGui windows. Without a frame (headless runs, tests) canvases draw nothing and the GUI facade
// records. Text uses the window's regular and bold fonts (engine/platform/gui_context.h).
// Screen::SetResolution must follow the drawable size; canvas pixels map to ImGui's display size.
#include <optional>

#include "engine/ui/rect.h"

namespace engine {

class GuiBackend;
class UiDrawTarget;
struct UiDrawCommand;

namespace ImGuiUi {

// Whether a Dear ImGui frame is open now.
bool FrameOpen();
// The canvas draw target while a frame is open, else nullptr.
UiDrawTarget* CanvasTargetIfFrameOpen();
// The GUI backend while a frame is open, else nullptr.
GuiBackend* GuiBackendIfFrameOpen();
// Where a text command's glyphs land, in screen pixels (origin bottom-left, y up): the lines as wrapped and
// aligned in its box, each as wide as its letters and one line high. Headless runs measure with the same faces
// baked for it.
std::optional<Rect> TextInk(const UiDrawCommand& text);

}  // namespace ImGuiUi

}  // namespace engine
