// Dear ImGui backend of the GUI facade. Outside an ImGui frame every call is a no-op returning defaults.
#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/gui.h"

namespace engine {
namespace {

bool GuiFrameOpen() {
  ImGuiContext* ctx = ImGui::GetCurrentContext();
  return ctx && ctx->WithinFrameScope;
}

ImVec4 ToImVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// The first ExpandWidth option decides; later ones are ignored.
bool Expands(GUILayoutOptions options, bool byDefault) {
  for (const auto& o : options)
    if (o.kind == GUILayoutOption::Kind::ExpandWidth) return o.value != 0.0f;
  return byDefault;
}

// 0 means that no width was asked for.
float WidthOption(GUILayoutOptions options) {
  for (const auto& o : options)
    if (o.kind == GUILayoutOption::Kind::Width) return o.value;
  return 0.0f;
}

class ImGuiGuiBackend final : public GuiBackend {
 public:
  Rect Window(int id, const Rect& rect, std::string_view title, const std::function<void(int)>& draw) override {
    if (!GuiFrameOpen()) return rect;
    WindowState& state = m_windows[id];
    // The caller hands back what we returned last frame unless it moved the window itself.
    ImGuiCond cond = state.seen && rect == state.returned ? ImGuiCond_Once : ImGuiCond_Always;
    float s = PixelsToPoints();
    ImGui::SetNextWindowPos(ImVec2(rect.x * s, rect.y * s), cond);
    ImGui::SetNextWindowSize(ImVec2(rect.width * s, rect.height * s), cond);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    if (!state.draggable) flags |= ImGuiWindowFlags_NoMove;
    std::string name = std::string(title) + "###gui" + std::to_string(id);
    int outer = m_current;
    m_current = id;
    state.draggable = false;
    state.items = 0;
    m_rows.clear();
    if (ImGui::Begin(name.c_str(), nullptr, flags) && draw) draw(id);
    ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    ImGui::End();
    m_current = outer;
    state.returned = {pos.x / s, pos.y / s, size.x / s, size.y / s};
    state.seen = true;
    return state.returned;
  }

  void DragWindow(const Rect&) override {
    if (auto it = m_windows.find(m_current); it != m_windows.end()) it->second.draggable = true;
  }

  Vector2 BeginScrollView(const Vector2& scrollPosition) override {
    if (!GuiFrameOpen()) return scrollPosition;
    BeforeItem();
    std::string id = "##scroll" + std::to_string(m_scrollDepth++);
    // Leaves one row below for the controls that usually follow a scrolled list.
    ImGui::BeginChild(id.c_str(), ImVec2(0, -ImGui::GetFrameHeightWithSpacing()), false);
    const ImGuiID key = ImGui::GetID("##pos");
    ScrollState& st = m_scroll[key];
    const bool moved = !st.seen || scrollPosition != st.returned;
    if (moved) {
      ImGui::SetScrollX(scrollPosition.x);
      ImGui::SetScrollY(scrollPosition.y);
    }
    // A view left at its end keeps to its end as lines are added below (as a log does), so the newest line is
    // never hidden under what follows the view; one scrolled up, or placed by its caller, stays where it is.
    st.follow = !moved || !st.seen ? ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f : false;
    m_open.push_back(key);
    st.returned = {ImGui::GetScrollX(), ImGui::GetScrollY()};
    st.seen = true;
    return st.returned;
  }

  void EndScrollView() override {
    if (!GuiFrameOpen() || m_scrollDepth == 0) return;
    --m_scrollDepth;
    if (!m_open.empty()) {
      if (m_scroll[m_open.back()].follow) ImGui::SetScrollHereY(1.0f);
      m_open.pop_back();
    }
    ImGui::EndChild();
  }

  void BeginHorizontal() override {
    if (!GuiFrameOpen()) return;
    BeforeItem();
    m_rows.push_back(true);
  }

  void EndHorizontal() override {
    if (!m_rows.empty()) m_rows.pop_back();
  }

  void Label(const GUIContent& content, const Color& color, GUILayoutOptions) override {
    if (!GuiFrameOpen()) return;
    BeforeItem();
    ImGui::PushStyleColor(ImGuiCol_Text, ToImVec4(color));
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(content.text.c_str(), content.text.c_str() + content.text.size());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    Tooltip(content);
  }

  bool Button(const GUIContent& content, const Color& color, GUILayoutOptions options) override {
    if (!GuiFrameOpen()) return false;
    BeforeItem();
    ImGui::PushID(NextItemId());
    ImGui::PushStyleColor(ImGuiCol_Text, ToImVec4(color));
    float w = WidthOption(options);
    ImVec2 size(w > 0 ? w : (m_rows.empty() && Expands(options, true) ? -FLT_MIN : 0.0f), 0.0f);
    bool pressed = ImGui::Button(content.text.c_str(), size);
    ImGui::PopStyleColor();
    ImGui::PopID();
    Tooltip(content);
    return pressed;
  }

  bool Toggle(bool value, const GUIContent& content, const Color& color, GUILayoutOptions) override {
    if (!GuiFrameOpen()) return value;
    BeforeItem();
    ImGui::PushID(NextItemId());
    ImGui::PushStyleColor(ImGuiCol_Text, ToImVec4(color));
    ImGui::Checkbox(content.text.c_str(), &value);
    ImGui::PopStyleColor();
    ImGui::PopID();
    Tooltip(content);
    return value;
  }

 private:
  struct WindowState {
    Rect returned;
    bool seen = false;
    bool draggable = false;
    int items = 0;
  };
  struct ScrollState {
    Vector2 returned{0.0f};
    bool seen = false;
    bool follow = true;  // at its end when it began this frame
  };

  static float PixelsToPoints() {
    const ImGuiIO& io = ImGui::GetIO();
    return io.DisplayFramebufferScale.x > 0 ? 1.0f / io.DisplayFramebufferScale.x : 1.0f;
  }
  // Items of a horizontal group after the first share its line.
  void BeforeItem() {
    if (m_rows.empty()) return;
    // The first item starts the line; SameLine there would attach the row to whatever came before
    // it.
    if (!m_rows.back()) ImGui::SameLine();
    m_rows.back() = false;
  }
  int NextItemId() {
    auto it = m_windows.find(m_current);
    // Outside a known window the id falls back to 0.
    return it == m_windows.end() ? 0 : it->second.items++;
  }
  static void Tooltip(const GUIContent& content) {
    // The "%s" format keeps percent signs in the tooltip from being interpreted.
    if (!content.tooltip.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", content.tooltip.c_str());
  }

  std::unordered_map<int, WindowState> m_windows;
  std::unordered_map<ImGuiID, ScrollState> m_scroll;
  std::vector<ImGuiID> m_open;  // scroll views begun and not yet ended, innermost last
  std::vector<bool> m_rows;  // open horizontal groups: true until their first item
  int m_current = 0;
  int m_scrollDepth = 0;
};

}  // namespace

std::shared_ptr<GuiBackend> MakeImGuiGuiBackend() { return std::make_shared<ImGuiGuiBackend>(); }

}  // namespace engine
