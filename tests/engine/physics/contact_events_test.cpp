#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "physics_fixture.h"

namespace engine::physics_test {
namespace {

// Records the physics events its object receives.
class EventLog : public Component {
 public:
  std::vector<std::string> events;
  std::vector<Collision> collisions;
  void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.gameObject().name()); }
  void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.gameObject().name()); }
  void OnCollisionEnter(const Collision& c) override {
    events.push_back("hit " + c.collider->gameObject().name());
    collisions.push_back(c);
  }
  int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

class ContactEventsTest : public PhysicsTest {
 protected:
  // A trigger box 2 m across centred at `center`.
  GameObject* Zone(const Vector3& center) {
    GameObject* go = world.CreateGameObject("Zone");
    go->transform().SetPosition(center);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    box->SetIsTrigger(true);
    return go;
  }
};

TEST_F(ContactEventsTest, BallFallingThroughATriggerEntersAndLeavesOnce) {
  GameObject* zone = Zone({0, 5, 0});
  auto* zoneLog = zone->AddComponent<EventLog>();
  Rigidbody* ball = Ball({0, 8, 0}, 0.25f);
  auto* ballLog = ball->gameObject().AddComponent<EventLog>();
  Frames(100);
  EXPECT_LT(ball->position().y, 0.0f);  // triggers do not stop bodies
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter Ball", "exit Ball"}));
  EXPECT_EQ(ballLog->events, (std::vector<std::string>{"enter Zone", "exit Zone"}));
}

TEST_F(ContactEventsTest, BodyRestingInATriggerEntersOnceAndStaysIn) {
  Ground();
  GameObject* zone = Zone({0, 1.2f, 0});  // clear of the ground
  auto* zoneLog = zone->AddComponent<EventLog>();
  Crate({0, 0.5f, 0});
  Frames(200);
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter Crate"}));
}

// Static triggers see static colliders too, so a trigger moved by its transform (a camera volume) finds
// scenery without needing a body of its own.
TEST_F(ContactEventsTest, MovingTriggerFindsStaticEnvironment) {
  GameObject* scenery = world.CreateGameObject("Rock");
  scenery->SetLayer(10);
  scenery->transform().SetPosition({5, 0, 0});
  scenery->AddComponent<SphereCollider>();
  GameObject* zone = Zone({0, 0, 0});
  auto* zoneLog = zone->AddComponent<EventLog>();
  Frames(2);
  EXPECT_TRUE(zoneLog->events.empty());
  zone->transform().SetPosition({4.5f, 0, 0});
  Frames(2);
  zone->transform().SetPosition({-4.5f, 0, 0});
  Frames(2);
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter Rock", "exit Rock"}));
}

// A probe that has entered several zones one by one and leaves them all in one step hears the exits in the
// order it entered, whatever the order the zones were made in (here the reverse).
TEST_F(ContactEventsTest, ExitsOfOneStepComeInTheOrderTheEpisodesBegan) {
  constexpr int kZones = 6;
  for (int i = kZones; i >= 1; --i) {
    GameObject* zone = world.CreateGameObject("Z" + std::to_string(i));
    zone->SetLayer(10);
    zone->transform().SetPosition({(i + 100.0f) / 2.0f, 0, 0});  // spans x = i .. 100
    zone->AddComponent<BoxCollider>()->SetSize({100.0f - i, 2, 2});
  }
  GameObject* probe = Zone({-50, 0, 0});
  probe->transform().SetLocalScale(Vector3(0.1f));
  auto* log = probe->AddComponent<EventLog>();
  std::vector<std::string> expected;
  for (int i = 1; i <= kZones; ++i) {
    probe->transform().SetPosition({i + 0.5f, 0, 0});  // now inside zones 1..i
    Frames(1);
    expected.push_back("enter Z" + std::to_string(i));
  }
  ASSERT_EQ(log->events, expected);
  probe->transform().SetPosition({-50, 0, 0});
  Frames(1);
  for (int i = 1; i <= kZones; ++i) expected.push_back("exit Z" + std::to_string(i));
  EXPECT_EQ(log->events, expected);
}

TEST_F(ContactEventsTest, ChildColliderEventsAlsoReachTheBodyObject) {
  GameObject* zone = Zone({0, 5, 0});
  Rigidbody* body = Ball({0, 8, 0}, 0.1f);
  GameObject* hand = world.CreateGameObject("Hand", &body->transform());
  hand->transform().SetLocalPosition({0, 0, 0.5f});
  hand->AddComponent<SphereCollider>()->SetRadius(0.1f);
  auto* handLog = hand->AddComponent<EventLog>();
  auto* bodyLog = body->gameObject().AddComponent<EventLog>();
  auto* zoneLog = zone->AddComponent<EventLog>();
  Frames(100);
  EXPECT_EQ(handLog->events, (std::vector<std::string>{"enter Zone", "exit Zone"}));
  // The body object hears its own collider and the hand's.
  EXPECT_EQ(bodyLog->Count("enter Zone"), 2);
  EXPECT_EQ(bodyLog->Count("exit Zone"), 2);
  EXPECT_EQ(zoneLog->Count("enter Ball"), 1);
  EXPECT_EQ(zoneLog->Count("enter Hand"), 1);
}

// A body whose one collider sits on a child: unrotated at the body's origin it is simulated as the bare
// shape, offset, turned or moved after the first steps it is not, and every case must land, report the child
// collider in its events and be found by rays where the child is.
TEST_F(ContactEventsTest, BodyWithOneChildColliderLandsAndReportsItWhereverTheChildSits) {
  struct Case {
    const char* name;
    Vector3 local;
    Vector3 euler;
    Vector3 movedTo;  // local position set after a few steps; the start position if equal
  };
  const Case cases[] = {
      {"at the origin", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"offset", {1, 0.5f, 0}, {0, 0, 0}, {1, 0.5f, 0}},
      {"turned a quarter", {0, 0, 0}, {90, 0, 0}, {0, 0, 0}},
      {"moved after the first steps", {0, 0, 0}, {0, 0, 0}, {2, 0, -1}},
      {"moved back to the origin", {1, 0, 0}, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Time::Reset();
    World w;  // each case in a world of its own
    GameObject* ground = w.CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    GameObject* body = w.CreateGameObject("Body");
    body->transform().SetPosition({0, 3, 0});
    body->AddComponent<Rigidbody>();
    GameObject* child = w.CreateGameObject("Shape", &body->transform());
    child->transform().SetLocalPosition(k.local);
    child->transform().SetLocalEulerAngles(k.euler);
    auto* box = child->AddComponent<BoxCollider>();
    auto* log = child->AddComponent<EventLog>();
    for (int i = 0; i < 5; ++i) w.Step(kStep);
    child->transform().SetLocalPosition(k.movedTo);
    for (int i = 0; i < 200; ++i) w.Step(kStep);
    ASSERT_EQ(log->events, (std::vector<std::string>{"hit Ground"}));
    EXPECT_EQ(log->collisions[0].GetContact(0).thisCollider.Get(), box);
    Vector3 at = child->transform().position();
    EXPECT_NEAR(at.y, 0.5f, 0.05f);  // a 1 m box resting on the ground
    RaycastHit hit;
    ASSERT_TRUE(PhysicsSystem::Of(w).Raycast({at.x, 10, at.z}, Vec3::Down, hit));
    EXPECT_EQ(hit.collider.Get(), box);
    EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);
  }
}

TEST_F(ContactEventsTest, LandingIsOneCollisionPerEpisodeWithContactsFacingTheReceiver) {
  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<EventLog>();
  Rigidbody* box = Crate({0, 2, 0});  // four corners touch: one record
  auto* boxLog = box->gameObject().AddComponent<EventLog>();
  Frames(200);
  ASSERT_EQ(boxLog->events, (std::vector<std::string>{"hit Ground"}));
  ASSERT_EQ(groundLog->events, (std::vector<std::string>{"hit Crate"}));
  const Collision& c = boxLog->collisions[0];
  EXPECT_FALSE(c.rigidbody);
  ASSERT_GE(c.contactCount(), 1);
  ExpectVec(c.GetContact(0).normal, Vec3::Up, 1e-3f);
  EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.05f);
  EXPECT_EQ(c.GetContact(0).thisCollider.Get(), box->GetComponent<Collider>());
  // Falling 1.5 m: about 5.4 m/s of approach, seen from the box as the ground coming up.
  EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.5f), 0.3f);
  EXPECT_GT(c.impulse.y, 0.0f);
  const Collision& g = groundLog->collisions[0];
  EXPECT_EQ(g.rigidbody.Get(), box);
  ExpectVec(g.GetContact(0).normal, Vec3::Down, 1e-3f);
  EXPECT_LT(g.relativeVelocity.y, 0.0f);
}

TEST_F(ContactEventsTest, EachBounceIsANewEpisode) {
  Ground();
  Rigidbody* ball = Ball({0, 0.5f, 0});
  auto* log = ball->gameObject().AddComponent<EventLog>();
  Frames(10);
  EXPECT_EQ(log->Count("hit Ground"), 1);
  ball->SetVelocity({0, 5, 0});
  Frames(100);
  EXPECT_EQ(log->Count("hit Ground"), 2);
}

TEST_F(ContactEventsTest, DisabledComponentsStillHearEventsAndThrowingHandlersAreLogged) {
  class Thrower : public Component {
   public:
    void OnCollisionEnter(const Collision&) override { throw std::runtime_error("handler failed"); }
  };
  Ground();
  Rigidbody* ball = Ball({0, 1, 0});
  ball->gameObject().AddComponent<Thrower>();
  auto* log = ball->gameObject().AddComponent<EventLog>();
  log->SetEnabled(false);
  LogCapture capture;
  Frames(60);
  EXPECT_EQ(log->Count("hit Ground"), 1);
  EXPECT_TRUE(capture.Contains("handler failed"));
}

TEST_F(ContactEventsTest, HandlerThatDestroysTheOtherSideStopsItsEvents) {
  class Breaker : public Component {
   public:
    void OnTriggerEnter(Collider& other) override { world().DestroyImmediate(&other.gameObject()); }
  };
  GameObject* zone = Zone({0, 5, 0});
  zone->AddComponent<Breaker>();
  auto* zoneLog = zone->AddComponent<EventLog>();
  Rigidbody* ball = Ball({0, 7, 0}, 0.25f);
  Ref<Rigidbody> ref(ball);
  Frames(50);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(zoneLog->events.empty());  // the ball was gone before the log's turn
}

// Bullet skips pairs whose both sides sleep and keeps their contacts as they were: a body asleep in a zone
// stays in it, and a zone moved after a long rest (scenery and zone asleep too) is woken and finds what it
// leaves and what it reaches.
TEST_F(ContactEventsTest, SleepersKeepTheirEpisodesAndAMovedZoneFindsThemAgain) {
  Ground();
  GameObject* zone = Zone({0, 1.2f, 0});
  auto* zoneLog = zone->AddComponent<EventLog>();
  Rigidbody* crate = Crate({0, 0.5f, 0});
  GameObject* rock = world.CreateGameObject("Rock");
  rock->transform().SetPosition({10, 5, 0});
  rock->AddComponent<SphereCollider>();
  Frames(300);
  ASSERT_TRUE(crate->IsSleeping());
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter Crate"}));
  zone->transform().SetPosition({10, 5, 0});  // off the crate, onto the rock
  Frames(1);
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter Crate", "enter Rock", "exit Crate"}));
  Frames(200);
  zone->transform().SetPosition({0, 1.2f, 0});
  Frames(1);
  EXPECT_EQ(zoneLog->events,
            (std::vector<std::string>{"enter Crate", "enter Rock", "exit Crate", "enter Crate", "exit Rock"}));
  EXPECT_TRUE(crate->IsSleeping());  // a trigger passing over a sleeper does not wake it
}

// Many pairs at once, beginning and ending step after step: probes slide across a row of overlapping zones,
// each probe inside up to ten zones at a time (the tracker's table grows and loses entries from the middle of
// its probe runs). Every zone a probe crossed is entered once, in the order the probe reached them, and left
// once after that, also those it still held when it jumped away. (Bullet may report the end of a pair some
// steps late, so exits are not pinned to a step.)
TEST_F(ContactEventsTest, ManyOverlappingPairsEachEnterAndLeaveOnce) {
  constexpr int kZones = 30, kProbes = 12, kSpan = 10, kSteps = 30;
  for (int i = 0; i < kZones; ++i) {
    GameObject* z = world.CreateGameObject("Z" + std::to_string(i));
    z->transform().SetPosition({i + kSpan / 2.0f, 0, 0});  // spans x = i .. i + 10
    auto* box = z->AddComponent<BoxCollider>();
    box->SetSize({static_cast<float>(kSpan), 2, 100});
    box->SetIsTrigger(true);
  }
  std::vector<GameObject*> probes;
  std::vector<EventLog*> logs;
  auto start = [](int j) { return -5.5f - j; };  // staggered, so pairs begin and end in different steps
  auto row = [](int j) { return j * 3.0f - 15.0f; };
  for (int j = 0; j < kProbes; ++j) {
    GameObject* p = world.CreateGameObject("P" + std::to_string(j));
    p->transform().SetPosition({start(j), 0, row(j)});
    auto* ball = p->AddComponent<SphereCollider>();
    ball->SetRadius(0.05f);
    ball->SetIsTrigger(true);
    probes.push_back(p);
    logs.push_back(p->AddComponent<EventLog>());
  }
  for (int step = 1; step <= kSteps; ++step) {
    for (int j = 0; j < kProbes; ++j) probes[j]->transform().SetPosition({start(j) + step, 0, row(j)});
    Frames(1);
  }
  for (int j = 0; j < kProbes; ++j) probes[j]->transform().SetPosition({-100, 0, row(j)});
  Frames(30);
  for (int j = 0; j < kProbes; ++j) {
    const std::vector<std::string>& events = logs[j]->events;
    const float last = start(j) + kSteps;
    const int reached = std::min(kZones - 1, static_cast<int>(last));  // the farthest zone it entered
    std::vector<std::string> enters;
    for (const std::string& e : events)
      if (e.rfind("enter ", 0) == 0) enters.push_back(e.substr(6));
    std::vector<std::string> expectedEnters;
    for (int i = 0; i <= reached; ++i) expectedEnters.push_back("Z" + std::to_string(i));
    EXPECT_EQ(enters, expectedEnters) << "probe " << j;
    for (int i = 0; i <= reached; ++i) {
      const std::string zone = "Z" + std::to_string(i);
      auto enter = std::find(events.begin(), events.end(), "enter " + zone);
      auto exit = std::find(events.begin(), events.end(), "exit " + zone);
      EXPECT_EQ(logs[j]->Count("exit " + zone), 1) << "probe " << j << " " << zone;
      EXPECT_LT(enter, exit) << "probe " << j << " " << zone;
    }
    EXPECT_EQ(static_cast<int>(events.size()), 2 * (reached + 1)) << "probe " << j;
  }
}

// A crate dropped on a crate resting on the ground: the bodies of one collision group pass through each
// other without a word, and each still lands on the ground and on bodies of other groups.
TEST_F(ContactEventsTest, BodiesOfOneCollisionGroupPassThroughEachOtherAndMeetEverythingElse) {
  struct Case {
    const char* name;
    int lower, upper;  // groups: 0 none, else an index into groups made for the case
    bool upperRestsOnLower;
  };
  const Case cases[] = {
      {"no groups", 0, 0, true},
      {"one group", 1, 1, false},
      {"two groups", 1, 2, true},
      {"only the lower in a group", 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World local;
    PhysicsSystem& physics = PhysicsSystem::Of(local);
    const uint32_t groups[] = {0, physics.NewCollisionGroup(), physics.NewCollisionGroup()};
    ASSERT_NE(groups[1], 0u);
    ASSERT_NE(groups[1], groups[2]);
    GameObject* ground = local.CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    auto crate = [&](const char* name, float y, int group) {
      GameObject* go = local.CreateGameObject(name);
      go->transform().SetPosition({0, y, 0});
      go->AddComponent<BoxCollider>();
      auto* rb = go->AddComponent<Rigidbody>();
      rb->SetCollisionGroup(groups[group]);
      return go;
    };
    GameObject* lower = crate("Lower", 0.5f, c.lower);
    GameObject* upper = crate("Upper", 3.0f, c.upper);
    auto* lowerLog = lower->AddComponent<EventLog>();
    auto* upperLog = upper->AddComponent<EventLog>();
    for (int i = 0; i < 150; ++i) local.Step(kStep);
    EXPECT_NEAR(lower->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(upper->transform().position().y, c.upperRestsOnLower ? 1.5f : 0.5f, 0.05f);
    EXPECT_EQ(upperLog->Count("hit Lower"), c.upperRestsOnLower ? 1 : 0);
    EXPECT_EQ(lowerLog->Count("hit Upper"), c.upperRestsOnLower ? 1 : 0);
    EXPECT_EQ(lowerLog->Count("hit Ground"), 1);
    EXPECT_EQ(upperLog->Count("hit Ground"), c.upperRestsOnLower ? 0 : 1);
  }
}

// A trigger riding a body of a group hears bodies of other groups, not those of its own.
TEST_F(ContactEventsTest, TriggerOnABodyOfAGroupIgnoresItsOwnGroup) {
  const uint32_t figure = physics().NewCollisionGroup();
  GameObject* holder = world.CreateGameObject("Holder");
  auto* holderBody = holder->AddComponent<Rigidbody>();
  holderBody->SetIsKinematic(true);
  holderBody->SetCollisionGroup(figure);
  GameObject* zone = world.CreateGameObject("Zone", &holder->transform());
  auto* box = zone->AddComponent<BoxCollider>();
  box->SetSize({2, 2, 2});
  box->SetIsTrigger(true);
  auto* log = zone->AddComponent<EventLog>();
  auto part = [&](const char* name, uint32_t group) {
    GameObject* go = world.CreateGameObject(name);
    go->AddComponent<SphereCollider>()->SetRadius(0.2f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetCollisionGroup(group);
  };
  part("Own", figure);
  part("Stranger", physics().NewCollisionGroup());
  part("Loose", 0);
  Frames(3);
  std::vector<std::string> events = log->events;
  std::sort(events.begin(), events.end());
  EXPECT_EQ(events, (std::vector<std::string>{"enter Loose", "enter Stranger"}));
}

// Joining a group later drops the pairs already made: a crate resting asleep on another one falls through it
// once both are in one group, and lands on it again once they are apart.
TEST_F(ContactEventsTest, ChangingTheGroupOfRestingBodiesTakesEffectAtOnce) {
  Ground();
  Rigidbody* lower = Crate({0, 0.5f, 0});
  Rigidbody* upper = Crate({0, 1.5f, 0});
  Frames(200);
  ASSERT_TRUE(upper->IsSleeping());
  ASSERT_NEAR(upper->position().y, 1.5f, 0.05f);
  const uint32_t group = physics().NewCollisionGroup();
  lower->SetCollisionGroup(group);
  Frames(2);
  EXPECT_NEAR(upper->position().y, 1.5f, 0.05f);  // one in a group, the other not: still apart
  upper->SetCollisionGroup(group);
  Frames(60);
  EXPECT_NEAR(upper->position().y, 0.5f, 0.05f);
  upper->transform().SetPosition({0, 3, 0});
  upper->SetCollisionGroup(0);
  Frames(100);
  EXPECT_NEAR(upper->position().y, 1.5f, 0.05f);
}

TEST_F(ContactEventsTest, CollidersOfOneBodyNeverTouchEachOther) {
  Rigidbody* body = Crate({0, 10, 0});
  body->SetUseGravity(false);
  GameObject* part = world.CreateGameObject("Part", &body->transform());
  part->AddComponent<BoxCollider>()->SetIsTrigger(true);  // overlaps the crate's own box
  auto* log = part->AddComponent<EventLog>();
  Frames(10);
  EXPECT_TRUE(log->events.empty());
}

TEST_F(ContactEventsTest, DisabledColliderLeavesWithoutExitAndReentersWhenEnabled) {
  GameObject* zone = Zone({0, 0, 0});
  auto* log = zone->AddComponent<EventLog>();
  GameObject* rock = world.CreateGameObject("Rock");
  auto* rockBody = rock->AddComponent<Rigidbody>();
  rockBody->SetIsKinematic(true);
  auto* rockCollider = rock->AddComponent<SphereCollider>();
  Frames(2);
  EXPECT_EQ(log->events, (std::vector<std::string>{"enter Rock"}));
  rockCollider->SetEnabled(false);
  Frames(2);
  rockCollider->SetEnabled(true);
  Frames(2);
  EXPECT_EQ(log->events, (std::vector<std::string>{"enter Rock", "enter Rock"}));
}

}  // namespace
}  // namespace engine::physics_test

namespace engine::physics_test {
namespace {

// Everything that happened in one run: event lines in delivery order, then the final poses.
std::vector<std::string> RunPile() {
  Time::Reset();
  World world;
  std::vector<std::string> lines;
  class Witness : public Component {
   public:
    std::vector<std::string>* lines = nullptr;
    void OnCollisionEnter(const Collision& c) override {
      lines->push_back(gameObject().name() + " hit " + c.collider->gameObject().name());
    }
    void OnTriggerEnter(Collider& other) override { lines->push_back(gameObject().name() + " in " + other.gameObject().name()); }
  };
  GameObject* ground = world.CreateGameObject("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
  GameObject* zone = world.CreateGameObject("Zone");
  zone->transform().SetPosition({0, 0.5f, 0});
  zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
  std::vector<Transform*> bodies;
  for (int i = 0; i < 12; ++i) {
    GameObject* go = world.CreateGameObject("B" + std::to_string(i));
    go->transform().SetPosition({(i % 3) * 0.4f - 0.4f, 1.0f + i * 0.7f, (i % 2) * 0.3f});
    if (i % 2) go->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
    else go->AddComponent<SphereCollider>()->SetRadius(0.3f);
    go->AddComponent<Rigidbody>();
    go->AddComponent<Witness>()->lines = &lines;
    bodies.push_back(&go->transform());
  }
  for (int i = 0; i < 200; ++i) world.Step(kStep);
  char buf[128];
  for (Transform* t : bodies) {
    Vector3 p = t->position();
    std::snprintf(buf, sizeof buf, "%s %.9g %.9g %.9g", t->gameObject().name().c_str(), p.x, p.y, p.z);
    lines.push_back(buf);
  }
  return lines;
}

TEST(PhysicsDeterminism, SameSceneTwiceGivesTheSameEventsAndPoses) {
  std::vector<std::string> first = RunPile();
  std::vector<std::string> second = RunPile();
  EXPECT_GT(first.size(), 24u);  // landings and zone entries happened
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace engine::physics_test
