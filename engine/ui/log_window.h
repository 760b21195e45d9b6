#pragma once
// Developer log window of the running game: the last lines of the log in a draggable window, coloured by
// kind, shown and hidden with the back-quote key. A world system, so it works in every scene.
#include <deque>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/rect.h"

namespace engine {

class LogWindowSystem final : public WorldSystem {
 public:
  static constexpr size_t MAX_LINES = 200;

  LogWindowSystem();
  ~LogWindowSystem() override;
  LogWindowSystem(const LogWindowSystem&) = delete;
  LogWindowSystem& operator=(const LogWindowSystem&) = delete;

  bool visible() const { return m_visible; }
  void SetVisible(bool value) { m_visible = value; }
  const std::deque<LogLine>& lines() const { return m_lines; }

  void OnInput(World& world) override;  // the toggle key
  void OnGUI(World& world) override;

 private:
  int m_subscription = 0;
  bool m_visible = false;
  Rect m_rect{10, 10, 520, 360};
  Vector2 m_scroll{0, 0};
  std::deque<LogLine> m_lines;
};

}  // namespace engine
