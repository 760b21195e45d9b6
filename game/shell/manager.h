#pragma once
// The pattern every long-lived manager follows: one static Instance; a second copy destroys the object that
// carries it; the first survives scene loads. Instance is never cleared by the game — it reads empty only
// once its object is gone (a torn-down world, in tests).
#include "engine/core/world.h"

namespace Corvane {

template <class T>
class Manager : public engine::Component {
 public:
  static T* Instance() { return s_instance.Get(); }

  void Awake() final {
    if (s_instance) {
      world().Destroy(&gameObject());
      return;
    }
    s_instance = static_cast<T*>(this);
    OnManagerAwake();
    world().DontDestroyOnLoad(&gameObject());
  }

 protected:
  // The manager's own set-up, run once by the copy that became Instance.
  virtual void OnManagerAwake() {}

 private:
  static inline engine::Ref<T> s_instance;
};

namespace Controlling::Core {

// Generic lazily found or created component; nothing in the game derives from it, it completes the shell.
template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    if (!s_instance) {
      engine::World* world = engine::World::Current();
      if (!world) return nullptr;
      if (T* found = world->FindObjectOfType<T>()) s_instance = found;
      else s_instance = world->CreateGameObject(typeid(T).name())->template AddComponent<T>();
    }
    return s_instance.Get();
  }

  void Awake() override { s_instance = static_cast<T*>(this); }

 private:
  static inline engine::Ref<T> s_instance;
};

}  // namespace Controlling::Core
}  // namespace Corvane
