/*
 * Brings up the game's managers and links the scene on show with the player's progression. Start
 * runs its body once: it sets the frame rate, connects the quality rule, applies the sound option
 * and then creates the managers the current world lacks. Scene and progression may arrive in
 * either order, and whichever comes second completes the link. The camera and pointer helpers keep
 * no state and ask the engine for the main camera or event system on each call.
 */
#include "game/shell/application.h"

#include "engine/content/asset_database.h"
#include "engine/content/content.h"
#include "engine/content/content_check.h"
#include "engine/content/resources.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/event_system.h"
#include "game/shell/application_scene.h"
#include "game/shell/constants.h"
#include "game/shell/i_progression.h"

namespace Corvane::Controlling {
namespace {

// A manager counts as present when a live component of its type exists; the manager pattern makes sure
// that is its Instance.
bool ManagerPresent(engine::World& world, std::string_view typeName) {
  // Walks each root's tree with an explicit stack. Children are pushed even under an object
  // pending destruction, and each is judged by its own flag. The type name must match exactly.
  for (engine::GameObject* root : world.roots()) {
    std::vector<engine::GameObject*> stack{root};
    while (!stack.empty()) {
      engine::GameObject* go = stack.back();
      stack.pop_back();
      if (!go->IsPendingDestroy())
        for (auto& c : go->components())
          if (!c->IsPendingDestroy() && typeName == c->TypeName()) return true;
      for (engine::Transform* child : go->transform().children()) stack.push_back(&child->gameObject());
    }
  }
  return false;
}

}  // namespace

namespace {

// The start makes every manager from its resource template; one that is missing leaves the game without it.
void CheckManagerResources(const engine::Content& content, engine::ContentErrorList& errors) {
  for (const char* name : Application::MANAGER_TEMPLATES) {
    if (!content.database()->GetResource(name))
      errors.Add(std::string("resources/") + name + ".json", "",
                 std::string("missing: the game makes its ") + name + " from it at the start");
  }
}

[[maybe_unused]] const bool s_managerCheckRegistered = engine::RegisterLaterContentCheck(CheckManagerResources);

}  // namespace

Application& Application::Instance() {
  static Application instance;
  return instance;
}

ApplicationScene* Application::CurrentScene() const { return m_currentScene.Get(); }
void Application::SetCurrentScene(ApplicationScene* scene) {
  m_currentScene = scene;
  // The Ref is tested first because the raw pointer would dangle once the progression's component
  // is destroyed.
  if (scene) scene->SetProgression(m_progressionObject ? m_progression : nullptr);
}

void Application::SetProgression(Core::IProgression* progression) {
  m_progression = progression;
  // A cross-cast from the interface to the engine object behind it, so the Ref can follow its
  // lifetime. Anything that is no engine object gives null, and later scenes then get no
  // progression.
  m_progressionObject = dynamic_cast<engine::Object*>(progression);
  if (ApplicationScene* scene = m_currentScene.Get()) scene->SetProgression(progression);
}

void Application::ResetForTests() {
  IsApplicationStarted = false;
  m_currentScene.Reset();
}

void Application::Start() {
  if (IsApplicationStarted) return;
  engine::Time::SetTargetFrameRate(60);
  // Set before the managers are made, so a Start reached while they wake returns at once.
  IsApplicationStarted = true;
  engine::Log::Message("Application started.");
  // Connecting the rule applies nothing yet; it runs at the next SetQualitySettingIndex.
  Core::Constants::Options::SetQualitySettingApplier([](int index) { Instance().SafeApplyQualitySettingIndex(index); });
  Core::Constants::Options::ApplySound();
  engine::World* world = engine::World::Current();
  if (!world) return;
  for (const char* name : MANAGER_TEMPLATES) {
    if (ManagerPresent(*world, name)) continue;
    engine::TemplateRef manager = engine::Resources::Load(name);
    if (manager && manager.Instantiate(*world)) engine::Log::Message(std::string("Application created ") + name + ".");
  }
}

void Application::LoadScene(const std::string& name) {
  engine::World* world = engine::World::Current();
  if (!world || world->activeSceneName() == name) return;
  world->LoadScene(name);
}

void Application::OnApplicationSceneLoaded(ApplicationScene* appScene) {
  // Made current first, so the progression is in place when Initialize activates the starting view
  // state.
  SetCurrentScene(appScene);
  if (appScene) appScene->Initialize();
}

// Changes only the one light FindObjectOfType returns. Index 0 turns shadows off, 1 gives soft
// low-resolution ones, and 2, 7 or -1 all land in the last branch.
void Application::ApplyGameSceneOptions(int qualityIndex) {
  engine::World* world = engine::World::Current();
  engine::Light* light = world ? world->FindObjectOfType<engine::Light>() : nullptr;
  if (!light) return;
  if (qualityIndex == 0) {
    light->shadows = engine::LightShadows::None;
  } else if (qualityIndex == 1) {
    light->shadows = engine::LightShadows::Soft;
    light->shadowResolution = engine::LightShadowResolution::Low;
  } else {
    light->shadows = engine::LightShadows::Soft;
    light->shadowResolution = engine::LightShadowResolution::FromQualitySettings;
  }
}

void Application::LoadGame(const Dueling::LevelParameters*) { throw engine::NotImplementedException(); }
void Application::OnLevelStart() { throw engine::NotImplementedException(); }
void Application::OnLevelCompleted(Core::IGame*) { throw engine::NotImplementedException(); }

bool Application::IsPointerOver3D() {
  engine::EventSystem* events = engine::EventSystem::current();
  // With no event system there is no interface to hit, so the pointer counts as over the 3D view.
  return !events || !events->IsPointerOverGameObject();
}

engine::Transform* Application::GetCameraMainTransformParent() {
  engine::Camera* main = engine::Camera::main();
  if (!main) return nullptr;
  engine::Transform* parent = main->transform().parent();
  // Moving the parent carries the camera along and keeps its local offset; a camera without a
  // parent is moved itself.
  return parent ? parent : &main->transform();
}

bool Application::AssignToCameraMainTransformParent(const engine::Transform* worldTransform) {
  engine::Transform* t = GetCameraMainTransformParent();
  if (!t || !worldTransform) return false;
  // Position and rotation only; the scale stays. A missing camera or source returns false above
  // with nothing changed.
  t->SetPosition(worldTransform->position());
  t->SetRotation(worldTransform->rotation());
  return true;
}

bool Application::AssignFromCameraMainTransformParent(engine::Transform* worldTransform) {
  engine::Transform* t = GetCameraMainTransformParent();
  if (!t || !worldTransform) return false;
  worldTransform->SetPosition(t->position());
  worldTransform->SetRotation(t->rotation());
  return true;
}

}  // namespace Corvane::Controlling
