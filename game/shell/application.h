#pragma once
// The application shell: started once by the launcher of the first scene; creates the long-lived managers
// from their resource templates, knows the scene currently shown, and holds a few camera and pointer helpers.
#include <string>

#include "engine/core/ref.h"

class ApplicationScene;

namespace engine {
class Transform;
}

namespace Corvane::Controlling::Core {
class IGame;
class IProgression;
class QualitySettingContainer;
}
namespace Corvane::Dueling {
class LevelParameters;
}

namespace Corvane::Controlling {

class Application {
 public:
  // The manager templates, in the order start-up creates them.
  static constexpr const char* MANAGER_TEMPLATES[] = {"AnalyticsManager", "EventManager", "HapticsRegistry",
                                                      "HapticsManager",   "AudioRegistry", "AudioManager",
                                                      "GameManager"};

  static Application& Instance();

  Core::IGame* CurrentGame = nullptr;  // never assigned: the game manager holds the running game
  bool IsApplicationStarted = false;
  const Core::QualitySettingContainer* QualitySettings = nullptr;  // never assigned or read: the option applies shadows

  ApplicationScene* CurrentScene() const;
  // A scene made current is given the progression, so its screens never reach for the game manager.
  void SetCurrentScene(ApplicationScene* scene);
  // The player's progression (the game manager hands itself in as it wakes; a component implementing
  // IProgression): given to the current scene and to every scene made current after.
  void SetProgression(Core::IProgression* progression);

  void Start();
  void LoadScene(const std::string& name);
  void OnApplicationSceneLoaded(ApplicationScene* appScene);
  void SafeApplyQualitySettingIndex(int index) { ApplyGameSceneOptions(index); }
  void ApplyGameSceneOptions(int qualityIndex);

  // Reserved operations of the shell: they have no behaviour and fail when called.
  void LoadGame(const Dueling::LevelParameters* levelParameters);
  void OnLevelStart();
  void OnLevelCompleted(Core::IGame* game);

  static bool IsPointerOver3D();
  static engine::Transform* GetCameraMainTransformParent();
  static bool AssignToCameraMainTransformParent(const engine::Transform* worldTransform);
  static bool AssignFromCameraMainTransformParent(engine::Transform* worldTransform);

  // Back to the never-started state (a new world in tests).
  void ResetForTests();

 private:
  engine::Ref<ApplicationScene> m_currentScene;
  Core::IProgression* m_progression = nullptr;
  engine::Ref<engine::Object> m_progressionObject;  // reads null once the progression is destroyed
};

}  // namespace Corvane::Controlling
