#include "game/autoplay/screen_reader.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_dump.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tree.h"

namespace Corvane::Autoplay {
namespace {

// Names of the gameplay screen's pieces as the canvas is laid out.
constexpr std::string_view GAMEPLAY_CANVAS = "GameplayCanvas";
constexpr std::string_view AIMING_BAR = "AimingBar";
constexpr std::string_view HOT_ZONE = "HotZone";  // a marker's window, centred on the marker
constexpr std::string_view MARKER_ICON = "Icon";  // beside the hot zone
// An enemy's health bar shows the marked damage; it is drawn while the marks leave health, the dead icon after.
constexpr std::string_view DAMAGE_BAR = "Damage";
constexpr std::string_view DAMAGE_BAR_PARENT = "DamageBarParent";
constexpr std::string_view HEALTH_TEXT = "Text";  // beside the damage bar: the health left after the marks
constexpr std::string_view BULLET_PREFIX = "Bullet ";
// A bullet icon still to aim is drawn at the screen's bullet alpha (0.4 in the shipped canvas), an aimed one opaque.
constexpr float AIMED_ALPHA = 0.99f;

template <class T>
const T* EnabledComponent(const engine::GameObject& go) {
  for (const auto& c : go.components())
    if (c->enabled())
      if (auto* t = dynamic_cast<const T*>(c.get())) return t;
  return nullptr;
}

std::string ButtonKey(const std::string& canvas, const engine::GameObject& go) {
  const engine::Transform* parent = go.transform().parent();
  return canvas + ":" + (parent ? parent->gameObject().name() + "/" : std::string()) + go.name();
}

}  // namespace

const ScreenButton* ScreenView::Button(std::string_view key) const {
  for (const ScreenButton& b : Buttons)
    if (b.Key == key) return &b;
  return nullptr;
}

bool ScreenView::CanTap(std::string_view key) const {
  const ScreenButton* b = Button(key);
  return b && b->Interactable;
}

void ScreenReader::Read(engine::World& world, ScreenView& view) {
  view.AimingBarShown = false;
  view.Fill = 0.0f;
  view.Markers.clear();
  view.EnemiesStanding = 0;
  view.HealthBars.clear();
  view.BulletsToAim = view.BulletsAimed = 0;
  view.Buttons.clear();
  // By marker object: the hot zone's centre (screen y) and the icon, joined after the walk, when the bar's
  // rectangle is known.
  struct Seen {
    const engine::GameObject* marker;
    float y;
    float height;
    std::string icon;
  };
  std::vector<Seen> seen;
  auto entry = [&](const engine::GameObject& child) -> Seen& {
    const engine::GameObject* marker = &child.transform().parent()->gameObject();
    for (Seen& s : seen)
      if (s.marker == marker) return s;
    return seen.emplace_back(Seen{marker, -1.0f, 0.0f, ""});
  };
  // The damage bar and the number are siblings under the bar's parent, which tells one enemy's bar from another.
  auto bar = [&](const engine::GameObject& parent) -> ScreenView::HealthBar& {
    for (ScreenView::HealthBar& b : view.HealthBars)
      if (b.Id == &parent) return b;
    return view.HealthBars.emplace_back(ScreenView::HealthBar{&parent, 0.0f, -1});
  };
  for (engine::Canvas* canvas : engine::UiSystem::Of(world).SortedRootCanvases()) {
    const std::string& canvasName = canvas->gameObject().name();
    const bool gameplay = canvasName == GAMEPLAY_CANVAS;
    engine::UiTree::Visit(*canvas, [&](const engine::UiNode& node) {
      const engine::GameObject& go = *node.gameObject;
      const std::string& name = go.name();
      if (const auto* button = EnabledComponent<engine::Button>(go)) {
        view.Buttons.push_back({ButtonKey(canvasName, go), engine::ScreenBounds(node).center(),
                                button->IsInteractable() && node.group.interactable && node.group.alpha > 0.0f});
      }
      if (!gameplay) {
        const engine::Transform* parent = go.transform().parent();
        if (!parent || parent->gameObject().name() != DAMAGE_BAR_PARENT) return;
        if (name == DAMAGE_BAR) {
          if (const auto* image = EnabledComponent<engine::Image>(go)) bar(parent->gameObject()).Marked = image->fillAmount();
        } else if (name == HEALTH_TEXT) {
          if (const auto* text = EnabledComponent<engine::Text>(go)) {
            const std::string& t = text->text;
            if (!t.empty() && t.find_first_not_of("0123456789") == std::string::npos && t.size() < 9)
              bar(parent->gameObject()).HealthLeft = std::stoi(t);
          }
        }
        return;
      }
      if (name == AIMING_BAR) {
        if (const auto* image = EnabledComponent<engine::Image>(go)) {
          view.AimingBarShown = true;
          view.AimingBar = engine::ScreenBounds(node);
          view.Fill = image->fillAmount();
        }
      } else if (name == HOT_ZONE && go.transform().parent()) {
        if (EnabledComponent<engine::Image>(go)) {
          const engine::Rect bounds = engine::ScreenBounds(node);
          Seen& s = entry(go);
          s.y = bounds.center().y;
          s.height = bounds.height;
        }
      } else if (name == MARKER_ICON && go.transform().parent()) {
        if (const auto* image = EnabledComponent<engine::Image>(go))
          if (image->sprite) entry(go).icon = image->sprite.name();
      } else if (name.compare(0, BULLET_PREFIX.size(), BULLET_PREFIX) == 0) {
        if (const auto* image = EnabledComponent<engine::Image>(go))
          ++(image->color.a * node.group.alpha >= AIMED_ALPHA ? view.BulletsAimed : view.BulletsToAim);
      }
    });
  }
  for (const ScreenView::HealthBar& b : view.HealthBars)
    view.EnemiesStanding += b.Standing();
  if (!view.AimingBarShown || view.AimingBar.height <= 0.0f) return;
  for (const Seen& s : seen)
    if (s.y >= 0.0f)
      view.Markers.push_back({(s.y - view.AimingBar.y) / view.AimingBar.height,
                              0.5f * s.height / view.AimingBar.height, s.icon});
  std::sort(view.Markers.begin(), view.Markers.end(),
            [](const ScreenMarker& a, const ScreenMarker& b) { return a.Value > b.Value; });
}

}  // namespace Corvane::Autoplay
