/*
 * Runs the demo gunslinger's animator content through a real World and checks its poses, states
 * and logged animation events. The content is loaded from disk, the hero is instantiated from its
 * template, and the world is stepped at 60 frames a second. The first test lets the character play
 * by itself and compares event times; the second swaps in another controller and steers it by
 * parameters. Both reset Time and make the world current before instantiating.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/asset_database.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// A file that can't be opened gives an empty string here, so a wrong path shows up only later,
// when the content is loaded.
std::string Read(const std::string& relative) {
  std::ifstream in(std::string(DUEL_CONTENT_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::shared_ptr<AssetDatabase> LoadDemo() {
  ContentErrorList errors;
  auto db = AssetDatabase::LoadFiles({{"animators/demo_character.json", Read("animators/demo_character.json")},
                                      {"animators/demo_character_autoplay.json", Read("animators/demo_character_autoplay.json")},
                                      {"demo/anim_gunslinger.json", Read("demo/anim_gunslinger.json")}},
                                     errors);
  EXPECT_TRUE(errors.empty()) << errors.ToString();
  return db;
}

// (game time, message) of the event lines logged while running.
struct Logged {
  double time;
  std::string message;
};

TEST(DemoCharacterTest, AutoplayGunslingerDrawsShootsAndHolstersOnItsOwn) {
  auto db = LoadDemo();
  Time::Reset();
  World world;
  world.MakeCurrent();
  GameObject* hero = db->GetTemplate("demo/anim_gunslinger").Instantiate(world);
  ASSERT_NE(hero, nullptr);
  std::vector<Logged> logged;
  // The callback runs while the world steps, so GameTimeD() is the time of the frame that logged
  // the line. Every log message is kept, not just events, so a stray warning breaks the size check
  // below. It captures `logged` by reference and has to be unsubscribed before that vector goes.
  int sub = Log::Subscribe([&](const std::string& m, const std::string&, LogType) { logged.push_back({Time::GameTimeD(), m}); });
  for (int i = 0; i < 150; ++i) world.Step(1.0f / 60.0f);  // 2.5 s
  Log::Unsubscribe(sub);
  const std::vector<std::pair<double, std::string>> expected = {
      {1.3, "Animation event: DrawGun (DemoGunslinger)"},
      {1.6, "Animation event: OnGunDrawAnimationFinished (DemoGunslinger)"},
      {1.7, "Animation event: OnShootAnimationStarted (DemoGunslinger)"},
      {2.0, "Animation event: OnShootAnimationFinished (DemoGunslinger)"},
      {2.45, "Animation event: PutGunToHolster (DemoGunslinger)"},
  };
  ASSERT_EQ(logged.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(logged[i].message, expected[i].second);
    // One frame of slack: 1.3 s is 78 frames of 1/60 s, and rounding in the summed time may push
    // the event to frame 79.
    EXPECT_NEAR(logged[i].time, expected[i].first, 1.0 / 60.0 + 1e-6) << expected[i].second;  // the frame reaching it
  }
}

TEST(DemoCharacterTest, DrivenControllerFollowsItsParameters) {
  auto db = LoadDemo();
  Time::Reset();
  World world;
  world.MakeCurrent();
  GameObject* hero = db->GetTemplate("demo/anim_gunslinger").Instantiate(world);
  auto* animator = hero->GetComponent<Animator>();
  animator->SetController(db->Get<AnimatorController>("animators/demo_character"));
  LogCapture capture;
  auto run = [&](float seconds) {
    // Adding 0.5 rounds to the nearest frame, so 0.7 s gives 42 steps even if the float product
    // falls just under 42.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) world.Step(1.0f / 60.0f);
  };
  run(1.0f);
  EXPECT_TRUE(capture.Messages().empty());  // idle until told to draw
  animator->SetInteger("GunDraw", 1);
  animator->SetFloat("SpeedMultiplier", 2.0f);  // the draw takes 0.3 s
  run(0.4f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Aim"));
  Transform* arm = hero->transform().Find("Body/RightArm");
  ASSERT_NE(arm, nullptr);
  EXPECT_NEAR(Quaternion::Angle(arm->localRotation(), Quaternion::Euler(-90, 0, 0)), 0.0f, 3.0f);
  animator->SetTrigger("Shoot");
  run(0.3f);
  animator->SetInteger("GunDraw", 0);
  run(0.7f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  // The capture has been running since before the first step, so this is the whole history: each
  // event came once and in this order.
  EXPECT_EQ(capture.Messages(), (std::vector<std::string>{
                                    "Animation event: DrawGun (DemoGunslinger)",
                                    "Animation event: OnGunDrawAnimationFinished (DemoGunslinger)",
                                    "Animation event: OnShootAnimationStarted (DemoGunslinger)",
                                    "Animation event: OnShootAnimationFinished (DemoGunslinger)",
                                    "Animation event: PutGunToHolster (DemoGunslinger)",
                                }));
  animator->SetInteger("Disarmed", 1);
  run(0.1f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Disarmed"));
}

}  // namespace
