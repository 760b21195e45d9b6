/*
 * Finds an object's UI components with one scan and answers later lookups from a per-thread map.
 * PartsOf compares that map's epoch with the shared counter and empties the map when they differ.
 * Making, copying or destroying a UiPartsMark moves the counter.
 */
#include "engine/ui/ui_parts.h"

#include <atomic>
#include <cstdint>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

std::atomic<uint64_t> g_epoch{1};

void Moved() { g_epoch.fetch_add(1, std::memory_order_relaxed); }

// One cache a thread: worlds on different threads never share objects.
struct Cache {
  // Below the counter's starting value of 1, so a thread's first lookup counts as stale.
  uint64_t epoch = 0;
  std::unordered_map<const GameObject*, UiParts> parts;
};

UiParts Find(const GameObject& object) {
  UiParts p;
  for (const auto& c : object.components()) {
    Component* raw = c.get();
    if (auto* rt = dynamic_cast<RectTransform*>(raw)) {
      // The first one in component order wins, while groups and graphics keep every match.
      if (!p.rectTransform) p.rectTransform = rt;
    } else if (auto* canvas = dynamic_cast<Canvas*>(raw)) {
      if (!p.canvas) p.canvas = canvas;
    } else if (auto* group = dynamic_cast<CanvasGroup*>(raw)) {
      p.groups.push_back(group);
    } else if (auto* graphic = dynamic_cast<Graphic*>(raw)) {
      p.graphics.push_back(graphic);
    }
  }
  return p;
}

}  // namespace

const UiParts& PartsOf(const GameObject& object) {
  thread_local Cache cache;
  uint64_t now = g_epoch.load(std::memory_order_relaxed);
  if (cache.epoch != now) {
    cache.parts.clear();  // also drops the addresses of objects gone since
    cache.epoch = now;
  }
  auto it = cache.parts.find(&object);
  // Adding an entry leaves references to earlier ones valid, because unordered_map does not move
  // its elements on a rehash.
  if (it == cache.parts.end()) it = cache.parts.emplace(&object, Find(object)).first;
  return it->second;
}

UiPartsMark::UiPartsMark() { Moved(); }
UiPartsMark::~UiPartsMark() { Moved(); }
UiPartsMark::UiPartsMark(const UiPartsMark&) { Moved(); }

}  // namespace engine
