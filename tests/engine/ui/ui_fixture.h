#pragma once
// A world with input, one root canvas at the 720 x 1280 reference and an event system; helpers to place
// elements and to play pointer and key input one frame at a time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::testing {

struct Placement {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 size{100.0f, 100.0f};
  Vector2 position{0.0f, 0.0f};
};

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    // Real time follows the frames, so key repeat and caret blink are deterministic.
    s_clock = 0.0;
    Time::SetRealTimeSource([] { return s_clock; });
    Screen::Reset();
    Input::ResetState();
    world.MakeCurrent();
    world.AddSystem<InputSystem>(input);
    canvas = MakeCanvas("Canvas", 0);
    events = world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
  }
  void TearDown() override {
    // Before the derived fixture's members go: listeners of the objects may write into them on the way out.
    auto roots = world.roots();
    for (GameObject* root : roots) world.DestroyImmediate(root);
    Screen::Reset();
    Input::ResetState();
  }

  Canvas* MakeCanvas(const std::string& name, int order) {
    auto* c = world.CreateGameObject(name)->AddComponent<Canvas>();
    c->sortingOrder = order;
    return c;
  }

  // A child element placed in its parent (the main canvas by default).
  GameObject* Element(const std::string& name, const Placement& p = {}, GameObject* parent = nullptr) {
    GameObject* go = world.CreateGameObject(name, parent ? &parent->transform() : &canvas->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin(p.anchorMin);
    rt->SetAnchorMax(p.anchorMax);
    rt->SetPivot(p.pivot);
    rt->SetSizeDelta(p.size);
    rt->SetAnchoredPosition(p.position);
    return go;
  }
  Image* ImageElement(const std::string& name, const Placement& p = {}, GameObject* parent = nullptr) {
    return Element(name, p, parent)->AddComponent<Image>();
  }

  void Frame() {
    s_clock += 1.0 / 60.0;
    world.Step(1.0f / 60.0f);
  }
  void Send(const InputEvent& e) { input->Enqueue(e); }
  void Down(Vector2 p) { Send(InputEvent::Pointer(InputEventType::PointerDown, p)); }
  void Move(Vector2 p) { Send(InputEvent::Pointer(InputEventType::PointerMove, p)); }
  void Up(Vector2 p) { Send(InputEvent::Pointer(InputEventType::PointerUp, p)); }
  // A press and release at one point, each in its own frame.
  void Tap(Vector2 p) {
    Down(p);
    Frame();
    Up(p);
    Frame();
  }
  void Key(KeyCode k) {
    Send(InputEvent::Key(InputEventType::KeyDown, k));
    Frame();
    Send(InputEvent::Key(InputEventType::KeyUp, k));
    Frame();
  }
  void Type(const std::string& text) {
    Send(InputEvent::Typed(text));
    Frame();
  }

  static inline double s_clock = 0.0;
  World world;
  std::shared_ptr<ScriptedInputBackend> input = std::make_shared<ScriptedInputBackend>();
  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
};

}  // namespace engine::testing
