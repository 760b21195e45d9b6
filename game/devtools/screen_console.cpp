/*
 * Collects log lines through a subscription and draws them in a draggable window. OnEnable
 * subscribes and OnDisable or OnDestroy unsubscribes; in between, HandleLog appends to `logs`,
 * which DrawWindow reads on each draw. Collecting goes on while the window is hidden, because
 * `show` only decides whether OnGUI draws.
 */
#include "game/devtools/screen_console.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operations.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"

namespace Corvane::Controlling::Core::Debugging {

engine::Color screenConsole::ColorOf(engine::LogType type) {
  switch (type) {
    case engine::LogType::Error:
    case engine::LogType::Exception: return engine::Color::Red();
    case engine::LogType::Warning: return engine::Color::Yellow();
    case engine::LogType::Debug: return engine::Color(0.6f, 0.6f, 0.6f, 1.0f);
    case engine::LogType::Assert:
    case engine::LogType::Log: return engine::Color::White();
  }
  // Reached only by a value that matches no case above.
  return engine::Color::White();
}

void screenConsole::Awake() {
  show = showAtStart;
  const float width = static_cast<float>(engine::Screen::width()), height = static_cast<float>(engine::Screen::height());
  // On a 1920 by 1080 screen this gives a window at (20, 20), 1880 wide and 340 high, so its lower
  // edge lies at 360, a third of the height. The size is worked out once, here.
  windowRect = engine::Rect(margin, margin, width - 2 * margin, height / 3 - margin);
}

void screenConsole::OnEnable() {
  // Zero means no subscription. The check keeps a second call from subscribing twice, which would
  // list each line twice.
  if (m_subscription) return;
  m_subscription = engine::Log::Subscribe(
      [this](const std::string& message, const std::string& stack, engine::LogType type) { HandleLog(message, stack, type); });
}

// Called from both OnDisable and OnDestroy; clearing the number makes the second call do nothing.
// The subscribed function captures `this`, so it has to be removed before the component goes away.
void screenConsole::Unsubscribe() {
  if (m_subscription) engine::Log::Unsubscribe(m_subscription);
  m_subscription = 0;
}

void screenConsole::OnDisable() { Unsubscribe(); }
void screenConsole::OnDestroy() { Unsubscribe(); }

void screenConsole::HandleLog(const std::string& message, const std::string& stackTrace, engine::LogType type) {
  logs.push_back(Log{message, stackTrace, type, engine::GUIContent(message)});
  // One line comes in per call, so dropping a single old one is enough to hold the limit.
  if (logs.size() > MAX_LOGS) logs.pop_front();
}

void screenConsole::Update() {
  if (engine::Input::GetKeyDown(toggleKey)) show = !show;
}

// Switches the component itself, unlike the key, which flips `show`. Lines logged while it is
// disabled are not collected, since OnDisable ends the subscription.
void screenConsole::ToggleConsole() { SetEnabled(!IsActiveAndEnabled()); }

void screenConsole::OnGUI() {
  if (!show) return;
  // The returned rectangle is stored so that a drag made in DrawWindow carries over to the next
  // draw.
  windowRect = engine::GUI::Window(WINDOW_ID, windowRect, "Console", [this](int id) { DrawWindow(id); });
}

void screenConsole::DrawWindow(int) {
  scrollPosition = engine::GUI::BeginScrollView(scrollPosition);
  const Log* previous = nullptr;
  for (const Log& log : logs) {
    // Only the message text is compared, not the type or stack trace. With collapse on, the
    // messages A, A, B, A are drawn as A, B, A.
    const bool repeated = previous && previous->message == log.message;
    previous = &log;
    if (collapse && repeated) continue;
    engine::GUI::contentColor = ColorOf(log.type);
    engine::GUI::Label(log.label);
  }
  engine::GUI::EndScrollView();
  // contentColor is shared GUI state; without this the controls below would take the colour of the
  // last line drawn.
  engine::GUI::contentColor = engine::Color::White();

  engine::GUI::BeginHorizontal();
  // Clearing comes after the loop, which holds iterators and a pointer into `logs`.
  if (engine::GUI::Button(clearLabel)) logs.clear();
  collapse = engine::GUI::Toggle(collapse, collapseLabel, {engine::GUI::ExpandWidth(false)});
  engine::GUI::EndHorizontal();
  // The drag area is far wider than the window, so the whole 20-high strip at its top can be
  // gripped.
  engine::GUI::DragWindow(titleBarRect);
}

}  // namespace Corvane::Controlling::Core::Debugging

ENGINE_REGISTER_COMPONENT(Corvane::Controlling::Core::Debugging::screenConsole, "screenConsole",
                          [](engine::TypeBuilder<Corvane::Controlling::Core::Debugging::screenConsole>& t) {
                            using C = Corvane::Controlling::Core::Debugging::screenConsole;
                            // The key is given by name, so it needs its own reader. A value that
                            // is not a string fails with the same message as an unknown name, and
                            // `out` is left untouched.
                            t.Field("toggleKey", &C::toggleKey,
                                    [](const engine::Json& j, engine::KeyCode& out, std::string& error) {
                                    auto key = j.is_string() ? engine::ParseKeyCode(j.get<std::string>()) : std::nullopt;
                                      if (!key) {
                                        error = "expected a key name such as \"BackQuote\" or \"F1\"";
                                        return false;
                                      }
                                      out = *key;
                                      return true;
                                    })
                                .Field("showAtStart", &C::showAtStart);
                          });
ENGINE_REGISTER_OPERATION(Corvane::Controlling::Core::Debugging::screenConsole, ToggleConsole);
