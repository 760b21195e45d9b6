#pragma once
// A UI world for the screens: the bus, an in-memory preference store, one canvas at the 720 x 1280 reference
// with an event system, and a record of what the screens dispatch.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/scoped_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/shell/event_manager.h"
#include "tests/engine/ui/ui_fixture.h"

namespace corvane_test {

class ScreenFixture : public engine::testing::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    prefs.emplace(std::make_shared<engine::MemoryPreferenceStore>());
    world.BeginBatch();
    bus = world.CreateGameObject("EventManager")->AddComponent<Corvane::Core::EventManager>();
    bus->LogListenersToConsole = false;
    bus->LogTriggersToConsole = false;
    world.EndBatch();
  }
  void TearDown() override {
    UiFixture::TearDown();
    prefs.reset();
  }

  engine::Text* Label(const std::string& name, engine::GameObject* parent) {
    return Element(name, {}, parent)->AddComponent<engine::Text>();
  }
  engine::Button* ButtonElement(const std::string& name, const engine::testing::Placement& p,
                                engine::GameObject* parent = nullptr) {
    return ImageElement(name, p, parent)->gameObject().AddComponent<engine::Button>();
  }

  // Every later dispatch of the name goes into `records` as "Name" (no payload) or "Name:value".
  void RecordVoid(const Corvane::Core::EventType<>& event) {
    const std::string name = event.Name;
    bus->StartListening(event, Corvane::Core::VoidEvent::Listener::Make(&records, "record", [this, name] {
                          records.push_back(name);
                        }));
  }
  void RecordInt(const Corvane::Core::EventType<int>& event) {
    const std::string name = event.Name;
    bus->StartListening(event, Corvane::Core::IntEvent::Listener::Make(&records, "record", [this, name](int v) {
                          records.push_back(name + ":" + std::to_string(v));
                        }));
  }
  template <class T>
  void RecordObject(const Corvane::Core::EventType<T*>& event, std::vector<engine::Object*>& payloads) {
    const std::string name = event.Name;
    bus->StartListening(event, Corvane::Core::ObjectEvent::Listener::Make(
                                   &records, "record", [this, name, &payloads](engine::Object* o) {
                                     records.push_back(name);
                                     payloads.push_back(o);
                                   }));
  }

  // Frames until `seconds` of game time have passed.
  void Run(float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) Frame();
  }

  std::optional<engine::ScopedPrefs> prefs;
  Corvane::Core::EventManager* bus = nullptr;
  std::vector<std::string> records;
};

}  // namespace corvane_test
