#include "game/devtools/shooting_range.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/actors/character_definition.h"
#include "game/actors/damage_rule.h"
#include "game/actors/player_character_controller.h"
#include "game/actors/props/bird_controller.h"
#include "game/actors/props/explosive_item_controller.h"
#include "game/actors/props/item_controller.h"
#include "game/actors/shot_target.h"
#include "game/actors/shot_target_definition.h"
#include "game/actors/weapon_controller.h"
#include "game/actors/weapon_definition.h"

namespace Corvane::Dueling {
namespace {

// Falls back to the game object's name when the actor has no definition or its definition has an
// empty name.
std::string NameOf(const ActorController& actor) {
  return actor.Definition && !actor.Definition->Name.empty() ? actor.Definition->Name : actor.gameObject().name();
}

std::string ZoneName(const ShotTarget& zone) { return zone.gameObject().name(); }

bool IsKeg(const ActorController* actor) { return dynamic_cast<const ExplosiveItemController*>(actor) != nullptr; }

// Keeps the order of the list and leaves out references that are empty or whose object is gone.
template <class T>
std::vector<ActorController*> Live(const std::vector<engine::Ref<T>>& refs) {
  std::vector<ActorController*> out;
  for (const auto& r : refs)
    if (r) out.push_back(r.Get());
  return out;
}

// The parts of an actor's state that a shot can change. Volley takes one before and one after each
// shot and logs the differences.
struct Snapshot {
  bool alive;
  bool disarmed;
  bool blasted;
};

Snapshot Take(const ActorController& a) {
  const auto* c = dynamic_cast<const CharacterController*>(&a);
  const auto* keg = dynamic_cast<const ExplosiveItemController*>(&a);
  // For an actor that is not a character, disarmed stays false, and for one that is not a keg,
  // blasted does, so neither change is ever reported for it.
  return {a.IsAlive(), c && c->IsDisarmed(), keg && keg->HasBlasted()};
}

}  // namespace

PlayerCharacterController* ShootingRange::PlayerCharacter() const { return m_player.Get(); }

std::vector<ActorController*> ShootingRange::GetCurrentGangMembers() const { return Live(m_members); }

std::vector<ActorController*> ShootingRange::GetCurrentGangItems() const { return Live(m_items); }

void ShootingRange::ActivateShootoutState() { engine::Log::Message("Range: the shootout starts"); }

// Built afresh on each call from the references still alive: members first, then items, then extra
// items. That is also the order in which Run picks its targets.
std::vector<ActorController*> ShootingRange::Row() const {
  std::vector<ActorController*> row = Live(m_members);
  for (ActorController* a : Live(m_items)) row.push_back(a);
  for (ActorController* a : Live(m_extraItems)) row.push_back(a);
  return row;
}

void ShootingRange::Awake() { IRunningDuel::SetStandIn(this); }

void ShootingRange::OnDestroy() {
  if (IRunningDuel::Current() == this) IRunningDuel::SetStandIn(nullptr);
}

void ShootingRange::Start() {
  // Run reads the lists and the player, so the row has to exist before the coroutine starts.
  Build();
  StartCoroutine(Run());
}

// The player is created first because the actors placed afterwards are turned towards him.
void ShootingRange::Build() {
  engine::Transform* root = &transform();
  engine::Transform* spawn = PlayerSpawn ? PlayerSpawn.Get() : root;
  if (Player) {
    // The cast gives null if the definition creates another kind of actor. m_player is then empty,
    // and each Volley returns without firing.
    auto* player = dynamic_cast<PlayerCharacterController*>(Player->Create(spawn, nullptr));
    if (player && PlayerWeapon) {
      engine::Transform* holster = player->HolsterProxy ? player->HolsterProxy.Get() : &player->transform();
      player->Initialize(PlayerWeapon->Create(engine::Vec3::Zero, engine::Vec3::Zero, holster));
    }
    m_player = player;
  }
  // A single temporary object serves as the spawn point for the whole row. It is moved before each
  // creation and destroyed once the last actor is placed.
  auto* anchor = world().CreateGameObject("RangeSpot", root);
  engine::Vector3 at = RowStart ? RowStart->position() : root->position();
  auto place = [&](const engine::AssetRef<ActorDefinition>& kind, engine::Vector3 position) -> ActorController* {
    if (!kind) return nullptr;
    anchor->transform().SetPosition(position);
    ActorController* actor = kind->Create(&anchor->transform(), nullptr);
    if (!actor) return nullptr;
    if (auto* c = dynamic_cast<CharacterController*>(actor)) {
      const auto* ck = c->CharacterKind();
      engine::Transform* holster = c->HolsterProxy ? c->HolsterProxy.Get() : &c->transform();
      // A character without a weapon definition is still initialized, with a null gun.
      WeaponController* gun = ck && ck->WeaponDefinition
                                  ? ck->WeaponDefinition->Create(engine::Vec3::Zero, engine::Vec3::Zero, holster)
                                  : nullptr;
      c->Initialize(gun);
    }
    if (m_player) {
      // Items and birds have their own Face that takes the player; the other actors turn towards
      // his transform.
      if (auto* item = dynamic_cast<ItemController*>(actor)) item->Face(*m_player);
      else if (auto* bird = dynamic_cast<BirdController*>(actor)) bird->Face(*m_player);
      else actor->Face(m_player->transform());
    }
    return actor;
  };
  for (const auto& kind : Members) {
    // A kind that is missing or creates nothing still uses up its place: a null reference is
    // stored and the position moves on, leaving a gap in the row.
    m_members.emplace_back(place(kind, at));
    at += RowStep;
  }
  // After the loop `at` is one step past the end. Three members from x = 0 with a step of 2 leave
  // it at 6, so the last one stands at 4.
  engine::Vector3 lastMember = at - RowStep;
  // Without a start of their own the items continue the members' row, and a zero item step means
  // the members' step.
  engine::Vector3 itemAt = ItemRowStart ? ItemRowStart->position() : at;
  const engine::Vector3 itemStep = ItemRowStep == engine::Vec3::Zero ? RowStep : ItemRowStep;
  for (const auto& kind : Items) {
    m_items.emplace_back(place(kind, itemAt));
    itemAt += itemStep;
  }
  if (!ItemRowStart) lastMember = itemAt - itemStep;
  // Extra items start above the first member and advance two steps at a time, so they hang above
  // every second place.
  engine::Vector3 high = (RowStart ? RowStart->position() : root->position()) + engine::Vector3(0, ExtraItemHeight, 0);
  for (const auto& kind : ExtraItems) {
    m_extraItems.emplace_back(place(kind, high));
    high += RowStep * 2.0f;
  }
  world().Destroy(anchor);
  if (m_player && !m_members.empty() && m_members.front()) {
    // The player looks at the point halfway between the first member and the end of the row.
    // Members at 0, 2 and 4 followed by items at 6 and 8 give 4. Items with their own start are
    // left out of this.
    engine::Vector3 middle = (m_members.front()->transform().position() + lastMember) * 0.5f;
    auto* look = world().CreateGameObject("RangeMiddle");
    look->transform().SetPosition(middle);
    m_player->Face(look->transform());
    world().Destroy(look);
  }
  engine::Log::Message(fmt::format("Range: {} characters, {} props and {} extra props in the row", m_members.size(),
                                   m_items.size(), m_extraItems.size()));
}

void ShootingRange::ResetAll() {
  for (ActorController* actor : Row()) actor->Reset();
  if (m_player) m_player->Reset();
  engine::Log::Message("Range: reset");
}

engine::WaitForSeconds ShootingRange::Pace(float seconds) {
  // Each wait counts from the previous due time, so late frames don't add up: due at 10.0 and
  // resumed at 10.02, a pace of 0.5 waits 0.48. After a longer delay the count starts at most one
  // frame back, which prevents a burst of shots to catch up.
  m_due = std::max(m_due, engine::Time::GameTimeD() - engine::Time::DeltaTime()) + seconds;
  return engine::WaitForSeconds(static_cast<float>(std::max(0.0, m_due - engine::Time::GameTimeD())));
}

engine::Coroutine ShootingRange::Run() {
  m_due = engine::Time::GameTimeD();
  co_await Pace(FirstVolleyDelay);
  while (true) {
    for (ActorController* target : Row()) {
      // Kegs wait for the second part of the round, since a blast would take the other targets
      // down before their turn.
      if (IsKeg(target)) continue;
      co_await Volley(target);
    }
    // Brings back the actors shot in the first part, so that the blast meets a full row.
    ResetAll();
    for (ActorController* target : Row()) {
      if (!IsKeg(target)) continue;
      co_await Volley(target);
      break;  // one blast goes through the whole row
    }
    ResetAll();
    ++m_rounds;
    engine::Log::Message(fmt::format("Range: round {} done", m_rounds));
    co_await Pace(PauseAfterVolley);
  }
}

engine::Coroutine ShootingRange::Volley(ActorController* target) {
  PlayerCharacterController* player = m_player.Get();
  // Returns at once, without a pause and without counting a volley.
  if (!player || !player->Weapon() || !target) co_return;
  player->Reset();
  player->DrawGun();
  WeaponController* gun = player->Weapon();
  std::vector<engine::Ref<ShotTarget>> zones = target->AvailableTargets();
  // A disarm can only be seen on a living character: disarming zones first.
  std::stable_sort(zones.begin(), zones.end(), [](const auto& a, const auto& b) {
    return a->Definition->DoesDisarm && !b->Definition->DoesDisarm;
  });
  const BulletDefinition* bullet = gun->Definition ? gun->Definition->BulletDefinition.get() : nullptr;
  for (const auto& zone : zones) {
    // Marking stops at the first zone that is gone or when the gun takes no more targets; the
    // shots marked so far are still fired.
    if (!zone || !gun->CanAddTargets()) break;
    auto shot = ShotAimingData::Make(zone.Get(), 0.0f);
    float damage = static_cast<float>(DamageRule::GetDamage(bullet, shot.get())) * player->GetWeaponDamageMultiplier();
    // The target and the gun get the same shot object, so the damage marked here belongs to the
    // shot fired below.
    target->MarkDamage(damage, shot);
    gun->AddTarget(shot);
    engine::Log::Message(fmt::format("Range: marked {} at {} for {}", NameOf(*target), ZoneName(*zone), damage));
  }
  while (gun->HasTargets()) {
    std::vector<ActorController*> row = Row();
    std::map<ActorController*, Snapshot> before;
    // The whole row is recorded, not just the target, because a keg's blast can change its
    // neighbours.
    for (ActorController* a : row) before[a] = Take(*a);
    // Fetched before firing, because the log line afterwards needs the zone this shot was aimed
    // at.
    ShotAimingDataPtr shot = gun->CurrentAimedTarget();
    gun->FireAtNextTarget();
    if (shot && shot->Target)
      engine::Log::Message(fmt::format("Range: hit {} at {}, health {}", NameOf(*target), ZoneName(*shot->Target),
                                       target->Health));
    // The comparison follows the shot with no wait in between, so it reports only what changed
    // during the FireAtNextTarget call.
    for (ActorController* a : row) {
      const Snapshot was = before[a];
      const Snapshot now = Take(*a);
      const bool character = dynamic_cast<CharacterController*>(a) != nullptr;
      // A disarm is logged only for a survivor; a shot that both disarms and kills is reported as
      // a kill.
      if (!was.disarmed && now.disarmed && now.alive) engine::Log::Message("Range: disarmed " + NameOf(*a));
      if (was.alive && !now.alive) engine::Log::Message((character ? "Range: killed " : "Range: broke ") + NameOf(*a));
      if (!was.blasted && now.blasted) engine::Log::Message("Range: " + NameOf(*a) + " blast");
    }
    co_await Pace(ShotInterval);
  }
  ++m_volleys;
  // This adds to the interval already waited after the last shot, so the gap between two volleys
  // is ShotInterval plus PauseAfterVolley.
  co_await Pace(PauseAfterVolley);
}

}  // namespace Corvane::Dueling

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::ShootingRange, "ShootingRange",
                          [](engine::TypeBuilder<Corvane::Dueling::ShootingRange>& t) {
                            using R = Corvane::Dueling::ShootingRange;
                            // The names in quotes are the keys under which these fields are set
                            // from outside, so renaming a member need not change its key.
                            t.Field("Player", &R::Player)
                                .Field("PlayerWeapon", &R::PlayerWeapon)
                                .Field("Members", &R::Members)
                                .Field("Items", &R::Items)
                                .Field("ExtraItems", &R::ExtraItems)
                                .Field("PlayerSpawn", &R::PlayerSpawn)
                                .Field("RowStart", &R::RowStart)
                                .Field("RowStep", &R::RowStep)
                                .Field("ItemRowStart", &R::ItemRowStart)
                                .Field("ItemRowStep", &R::ItemRowStep)
                                .Field("ExtraItemHeight", &R::ExtraItemHeight)
                                .Field("FirstVolleyDelay", &R::FirstVolleyDelay)
                                .Field("ShotInterval", &R::ShotInterval)
                                .Field("PauseAfterVolley", &R::PauseAfterVolley);
                          });
