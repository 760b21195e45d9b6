#pragma once
// A component whose operations animation events call, recording each call with the clock and its argument.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller_loader.h"
#include "engine/core/world.h"

namespace anim_test {

struct Call {
  std::string what;  // "Hit", "Count:3", "Weigh:1.5", "Say:text"
  double gameTime;
};

class Receiver : public engine::Component {
 public:
  std::vector<Call> calls;
  std::function<void()> onHit;  // extra action in Hit (tests of events that change the animator)

  void Hit();
  void Count(int n);
  void Weigh(float w);
  void Say(const std::string& text);
  std::vector<std::string> Names() const;
};

// Wraps a "controller" object in a whole controller file and parses it.
std::shared_ptr<const engine::AnimatorController> Controller(const std::string& graphJson);

// A world with one object carrying an Animator (playing `controller`) and a Receiver.
struct Rig {
  explicit Rig(std::shared_ptr<const engine::AnimatorController> controller);
  engine::World world;
  engine::GameObject* object = nullptr;
  engine::Animator* animator = nullptr;
  Receiver* receiver = nullptr;
  void Frames(int n, float dt);
};

}  // namespace anim_test
