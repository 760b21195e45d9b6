#pragma once
// The shipped game scene started headless, with the screens reached as a player reaches them: buttons are
// pressed through their bound calls and keys through the scripted input state.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/quit_request.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/scoped_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/progression/game_manager.h"
#include "game/shell/application.h"
#include "game/shell/application_scene.h"
#include "game/shell/view_state.h"

namespace corvane_test {

class MenuScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::ClearQuitRequest();
    engine::AudioListener::ResetGlobals();
    Corvane::Controlling::Application::Instance().ResetForTests();
    engine::Audio::InitBackend(true);
    ASSERT_TRUE(content.ok()) << content.errors().ToString();
    world.MakeCurrent();
    content.MakeCurrent();
    content.Install(world);
    ASSERT_TRUE(world.LoadScene("GameScene"));
    Step(3);
  }
  void TearDown() override {
    engine::Audio::Shutdown();
    engine::ClearQuitRequest();
    engine::AudioListener::ResetGlobals();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(1 / 60.f);
  }
  // Frames until the named view is current (the camera needs a few seconds between views).
  bool StepUntilView(const std::string& name, float seconds = 8.0f) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (CurrentView() == name) return true;
      Step();
    }
    return CurrentView() == name;
  }

  ApplicationScene* Scene() const { return Corvane::Controlling::Application::Instance().CurrentScene(); }
  std::string CurrentView() const {
    ApplicationScene* s = Scene();
    return s && s->CurrentViewState ? s->CurrentViewState->Name : std::string();
  }
  Corvane::Controlling::Core::ViewState* View(const std::string& name) const {
    for (auto& s : *Scene()->ViewStates)
      if (s && s->Name == name) return s.Get();
    return nullptr;
  }
  void Enter(const std::string& name) { Scene()->SetViewState(View(name)); }
  Corvane::Core::GameManager& Manager() const { return *Corvane::Core::GameManager::Instance(); }

  template <class T>
  T* Screen() const {
    return world.FindObjectOfType<T>(true);
  }
  // A button of the scene by its path below DuelingGameScene, pressed as a tap does (bound calls included).
  engine::Button& ButtonAt(const std::string& path) const {
    engine::GameObject* o = world.Find("DuelingGameScene/" + path);
    if (!o) throw std::runtime_error("no active object DuelingGameScene/" + path);
    auto* b = o->GetComponent<engine::Button>();
    if (!b) throw std::runtime_error("no button on DuelingGameScene/" + path);
    return *b;
  }
  void Press(const std::string& path) { ButtonAt(path).onClick.Invoke(); }
  bool IsShown(const std::string& path) const { return world.Find("DuelingGameScene/" + path) != nullptr; }
  // A key pressed for one frame, as the scripted input presses it.
  void Key(engine::KeyCode key) {
    engine::InputState& input = engine::Input::State();
    engine::InputEvent e;
    e.type = engine::InputEventType::KeyDown;
    e.key = key;
    input.Apply(e);
    Step();
    e.type = engine::InputEventType::KeyUp;
    input.Apply(e);
    input.BeginFrame();
  }

  engine::ScopedPrefs prefs;
  engine::Content content = engine::Content::Open(engine::Content::DefaultRoot());
  engine::World world;
};

}  // namespace corvane_test
