#pragma once
// Small duels built in code: characters and props whose hit zones are boxes with kinematic bodies, guns without
// templates, an event bus that writes down what it carries, an in-memory store, and a stand-in for the running
// duel game that the keg asks for its gang.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/scoped_prefs.h"
#include "engine/render/mesh_renderer.h"
#include "game/actors/actor_events.h"
#include "game/actors/bullet_controller.h"
#include "game/actors/bullet_definition.h"
#include "game/actors/character_definition.h"
#include "game/actors/enemy_character_controller.h"
#include "game/actors/player_character_controller.h"
#include "game/actors/props/bird_controller.h"
#include "game/actors/props/bottle_controller.h"
#include "game/actors/props/cutout_guy_controller.h"
#include "game/actors/props/explosive_item_controller.h"
#include "game/actors/props/null_item_controller.h"
#include "game/actors/props/prop_definitions.h"
#include "game/actors/props/target_board_controller.h"
#include "game/actors/props/tin_controller.h"
#include "game/actors/running_duel.h"
#include "game/actors/shot_aiming_data.h"
#include "game/actors/shot_target.h"
#include "game/actors/shot_target_definition.h"
#include "game/actors/weapon_controller.h"
#include "game/actors/weapon_definition.h"
#include "game/shell/event_manager.h"

namespace actors_test {

using namespace Corvane::Dueling;
using engine::Vector3;

// The keg's view of a duel: the gang's members and items as the test lists them.
class StandInDuel : public IRunningDuel {
 public:
  // Plain pointers, filled in by the test and not owned here. The getters below return copies, so
  // a caller can walk its list while the test changes these.
  std::vector<ActorController*> members;
  std::vector<ActorController*> items;
  int shootoutActivations = 0;
  std::vector<ActorController*> GetCurrentGangMembers() const override { return members; }
  std::vector<ActorController*> GetCurrentGangItems() const override { return items; }
  void ActivateShootoutState() override { ++shootoutActivations; }
};

// Writes down the object-channel and string-channel events actors raise.
class BusRecorder : public engine::Component {
 public:
  // Events are appended in the order they arrive. A test that runs several cases clears the list
  // between them, or counts from earlier cases would add up.
  std::vector<engine::Object*> killed;
  std::vector<engine::Object*> disarmed;
  std::vector<std::string> announcements;
  std::vector<int> money;
  void OnKilled(engine::Object* o) { killed.push_back(o); }
  void OnDisarmed(engine::Object* o) { disarmed.push_back(o); }
  void OnAnnouncement(const std::string& s) { announcements.push_back(s); }
  void OnMoney(int v) { money.push_back(v); }
};

// Filled by position in the tests, so the field order matters: a fourth value of 1 after name,
// position and kind sets shotsToDisable. New fields belong at the end.
struct ZoneLayout {
  std::string name;
  Vector3 position{0};
  std::shared_ptr<ShotTargetDefinition> kind;
  // High enough that the few hits of a test don't use the zone up; a test of that limit passes its
  // own small number.
  int shotsToDisable = 99999;
  TargetVisibilityType visibility = TargetVisibilityType::Random;
  int parts = 0;  // loose pieces (kinematic bodies) below the zone
};

class ActorTest : public ::testing::Test {
 protected:
  ActorTest() {
    engine::Time::Reset();
    engine::PhysicsSystem::Of(world).SetAutoSimulation(true);
    auto* busObject = world.CreateGameObject("EventManager");
    world.BeginBatch();
    bus = busObject->AddComponent<Corvane::Core::EventManager>();
    bus->LogListenersToConsole = false;
    bus->LogTriggersToConsole = false;
    recorder = busObject->AddComponent<BusRecorder>();
    world.EndBatch();
    // This helper goes away with the constructor, but the subscriptions stay: tests read events
    // raised long afterwards. Each handler's parameter has to match what its event carries: an
    // object, a string or a whole number.
    Corvane::Core::Subscriptions each(true, bus);
    each(ActorEvents::ActorIsKilled, recorder, &BusRecorder::OnKilled);
    each(ActorEvents::ActorIsDisarmed, recorder, &BusRecorder::OnDisarmed);
    each(ActorEvents::HitZoneAnnouncement, recorder, &BusRecorder::OnAnnouncement);
    each(ActorEvents::MoneyEarned, recorder, &BusRecorder::OnMoney);
    // Registers the address of a member in static state, which is why the destructor has to take
    // it out again.
    IRunningDuel::SetStandIn(&duel);
    bullet = std::make_shared<BulletDefinition>();
    // With the body kind below and armour 1, a perfect shot scores 100 x 1.0 = 100 and one at the
    // edge of the window 100 x 0.5 = 50.
    bullet->BaseDamage = 100;
    bullet->ContactForce = 10;
    body = Kind("Body", 0.5f, 1.0f);
    hand = Kind("Hand", 0.25f, 0.5f);
    hand->DoesDisarm = true;
  }
  ~ActorTest() override { IRunningDuel::SetStandIn(nullptr); }

  // The larger multiplier applies at perfect aim (distance 0), the smaller one at the edge of the
  // window (distance 1).
  static std::shared_ptr<ShotTargetDefinition> Kind(const std::string& name, float min, float max) {
    auto d = std::make_shared<ShotTargetDefinition>();
    d->Name = name;
    d->MinDamageMultiplier = min;
    d->MaxDamageMultiplier = max;
    return d;
  }

  // A zone object below `parent` with a 0.5 m box collider, a kinematic body and a renderer.
  ShotTarget* AddZone(engine::GameObject& parent, const ZoneLayout& layout, ActorController* owner) {
    auto* go = world.CreateGameObject(layout.name, &parent.transform());
    go->transform().SetLocalPosition(layout.position);
    auto* collider = go->AddComponent<engine::BoxCollider>();
    collider->SetSize(Vector3(0.5f));
    auto* rb = go->AddComponent<engine::Rigidbody>();
    // Kinematic without gravity, so a zone stays where it was placed until a death hands the
    // character's parts to physics.
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    go->AddComponent<engine::MeshRenderer>();
    auto* zone = go->AddComponent<ShotTarget>();
    zone->Definition = layout.kind;
    zone->Visibility = layout.visibility;
    zone->Collider = collider;
    zone->Body = rb;
    zone->ShotsToDisable = layout.shotsToDisable;
    // Null is fine below a character, whose zones find the character above them. A prop doesn't
    // collect a zone without an owner.
    zone->Owner = owner;
    for (int i = 0; i < layout.parts; ++i) {
      auto* piece = world.CreateGameObject(layout.name + "Piece" + std::to_string(i), &go->transform());
      // Gives each piece a pose of its own: piece 2 sits at x = 0.2 and is turned by 30 degrees.
      piece->transform().SetLocalPosition({0.1f * static_cast<float>(i), 0.2f, 0});
      piece->transform().SetLocalEulerAngles({0, 15.0f * static_cast<float>(i), 0});
      piece->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.1f));
      zone->Parts.emplace_back(piece->AddComponent<engine::Rigidbody>());
    }
    return zone;
  }

  // The id matters when a character already holds a gun: SetWeapon keeps the current gun if the
  // new one has the same id, so a test of replacement must pass a different one.
  WeaponController* MakeGun(int capacity, const std::string& id = "revolver") {
    auto gun = std::make_shared<WeaponDefinition>();
    gun->Id = id;
    gun->MagazineCapacity = capacity;
    gun->BulletDefinition = bullet;
    guns.push_back(gun);
    auto* go = world.CreateGameObject("Gun");
    auto* muzzle = world.CreateGameObject("Muzzle", &go->transform());
    muzzle->transform().SetLocalPosition({0, 0, 0.3f});
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(true);
    go->AddComponent<engine::BoxCollider>()->SetSize({0.1f, 0.1f, 0.3f});
    auto* weapon = go->AddComponent<WeaponController>();
    weapon->Body = rb;
    weapon->BulletSpawnPosition = muzzle;
    // Comes last, once the body and the muzzle are connected.
    weapon->Initialize(gun);
    return weapon;
  }

  // A character standing at `position` with a body zone and a disarming hand zone, holding a gun.
  template <class C, class D>
  C* MakeCharacter(const std::string& name, Vector3 position, float maxHealth, int magazine = 3,
                   bool disarmable = true, CharacterType type = CharacterType::Male) {
    auto kind = std::make_shared<D>();
    kind->Name = name;
    kind->MaxHealth = maxHealth;
    kind->IsDisarmable = disarmable;
    kind->Type = type;
    // The newest definition is at the back, where a test can reach it right after making the
    // character.
    characterKinds.push_back(kind);
    auto* go = world.CreateGameObject(name);
    go->transform().SetPosition(position);
    world.BeginBatch();
    auto* c = go->AddComponent<C>();
    c->Definition = kind;
    AddZone(*go, {"Body", {0, 1, 0}, body}, nullptr);
    AddZone(*go, {"RightHand", {0.4f, 1, 0}, hand}, nullptr);
    world.EndBatch();
    // The gun is handed over only after the batch has closed, with the definition and both zones
    // already in place.
    c->Initialize(MakeGun(magazine));
    return c;
  }
  // maxHealth is the definition's value, not the final one. An enemy adds a bonus that grows with
  // kills, so the default 100 gives floor(100 + 20) = 120 in a store without kills.
  EnemyCharacterController* Enemy(const std::string& name = "Bandit", Vector3 at = {0, 0, 10}, float maxHealth = 100,
                                  bool disarmable = true, CharacterType type = CharacterType::Male) {
    return MakeCharacter<EnemyCharacterController, EnemyCharacterDefinition>(name, at, maxHealth, 3, disarmable, type);
  }
  PlayerCharacterController* Player(float maxHealth = 100) {
    return MakeCharacter<PlayerCharacterController, PlayerCharacterDefinition>("Player", {0, 0, 0}, maxHealth, 6);
  }

  // A prop of controller kind C with one zone of `layout` (its owner named, as prop content must).
  template <class C>
  C* Prop(const std::string& name, Vector3 at, ZoneLayout layout, float maxHealth = 10) {
    auto kind = std::make_shared<ItemDefinition>();
    kind->Name = name;
    kind->MaxHealth = maxHealth;
    // Initialize below takes the definition by reference, and the local pointer ends with this
    // method. This list keeps the definition alive for the rest of the test.
    propKinds.push_back(kind);
    auto* go = world.CreateGameObject(name);
    go->transform().SetPosition(at);
    world.BeginBatch();
    auto* prop = go->AddComponent<C>();
    // The layout is passed by value, so these defaults are filled in without touching the caller's
    // copy. A test that wants a zone without a kind has to call AddZone itself.
    if (layout.name.empty()) layout.name = name + "Zone";
    if (!layout.kind) layout.kind = body;
    AddZone(*go, layout, prop);
    world.EndBatch();
    prop->Initialize(*kind);
    return prop;
  }

  // Distance runs from 0 (perfect) to 1 (edge of the window). byEnemy decides whether a kill by
  // this shot is announced, so it defaults to true for tests that count events. A null zone is
  // allowed and scores no damage.
  static ShotAimingDataPtr Aim(ShotTarget* zone, float distance = 0.0f, bool byEnemy = true) {
    return ShotAimingData::Make(zone, distance, engine::Color::White(), byEnemy);
  }
  // Searches only the zones the actor has collected, so call it after Initialize. A zone that was
  // left out gives null, as an unknown name does.
  static ShotTarget* Zone(const ActorController& actor, const std::string& name) {
    for (const auto& z : actor.AvailableTargets())
      if (z && z->gameObject().name() == name) return z.Get();
    return nullptr;
  }
  // A bullet of the test's kind, parked at a scratch object.
  BulletController* Bullet() {
    // Made on first use and shared by later bullets.
    if (!scratch) scratch = world.CreateGameObject("Scratch");
    return bullet->Create(scratch);
  }
  // Simulated time moves by exactly n fixed steps, however fast the machine runs.
  void FixedSteps(int n) {
    for (int i = 0; i < n; ++i) world.Step(engine::Time::FixedDeltaTime());
  }

  // Declared before the world, so it is in place when the world is built and outlasts it on the
  // way down.
  engine::ScopedPrefs prefs;
  engine::World world;
  StandInDuel duel;
  Corvane::Core::EventManager* bus = nullptr;
  BusRecorder* recorder = nullptr;
  std::shared_ptr<BulletDefinition> bullet;
  std::shared_ptr<ShotTargetDefinition> body;
  std::shared_ptr<ShotTargetDefinition> hand;
  std::vector<std::shared_ptr<WeaponDefinition>> guns;
  std::vector<std::shared_ptr<CharacterDefinition>> characterKinds;
  std::vector<std::shared_ptr<ActorDefinition>> propKinds;
  // Belongs to the world; null until the first bullet is asked for.
  engine::GameObject* scratch = nullptr;
};

}  // namespace actors_test
