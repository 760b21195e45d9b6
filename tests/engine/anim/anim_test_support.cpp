/*
 * Supplies the animation tests with a recording component and a ready-made world. Rig puts an
 * Animator and a Receiver on one object, Frames steps the world, and events that fire land in
 * calls as text with the game time.
 */
#include "anim_test_support.h"

#include <sstream>

#include "engine/core/operations.h"

namespace anim_test {

void Receiver::Hit() {
  // Recorded before onHit runs, so the entry is in place whatever the extra action does to the
  // animator.
  calls.push_back({"Hit", engine::Time::GameTimeD()});
  if (onHit) onHit();
}
void Receiver::Count(int n) { calls.push_back({"Count:" + std::to_string(n), engine::Time::GameTimeD()}); }
void Receiver::Weigh(float w) {
  // A stream prints 1.5 as "1.5", where std::to_string would give "1.500000".
  std::ostringstream s;
  s << "Weigh:" << w;
  calls.push_back({s.str(), engine::Time::GameTimeD()});
}
void Receiver::Say(const std::string& text) { calls.push_back({"Say:" + text, engine::Time::GameTimeD()}); }

std::vector<std::string> Receiver::Names() const {
  std::vector<std::string> out;
  for (const Call& c : calls) out.push_back(c.what);
  return out;
}

std::shared_ptr<const engine::AnimatorController> Controller(const std::string& graphJson) {
  return engine::ParseAnimatorController(
      R"({"format": 1, "id": "animators/test", "type": "AnimatorController", "controller": )" + graphJson + "}",
      "animators/test.json");
}

Rig::Rig(std::shared_ptr<const engine::AnimatorController> controller) {
  // The clock is global, so it is reset to keep recorded times independent of earlier tests.
  engine::Time::Reset();
  world.MakeCurrent();
  object = world.CreateGameObject("Hero");
  // By EndBatch the Animator has its controller and the Receiver sits beside it.
  world.BeginBatch();
  animator = object->AddComponent<engine::Animator>();
  animator->SetController(std::move(controller));
  receiver = object->AddComponent<Receiver>();
  world.EndBatch();
}

void Rig::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) world.Step(dt);
}

}  // namespace anim_test

ENGINE_REGISTER_OPERATION(anim_test::Receiver, Hit);
ENGINE_REGISTER_OPERATION(anim_test::Receiver, Count);
ENGINE_REGISTER_OPERATION(anim_test::Receiver, Weigh);
ENGINE_REGISTER_OPERATION(anim_test::Receiver, Say);
