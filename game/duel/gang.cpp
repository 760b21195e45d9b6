/*
 * Builds a gang in the scene from a GangDefinition and answers questions about it while a level
 * runs. A definition is checked twice: once when content is loaded, against a template made in a
 * scratch world, and again in Create, just before the actors are made. Create pairs the actor at
 * index i of a definition list with the marker at index i of the template, so the marker lists
 * must be at least as long as the actor lists. Reset then prepares the same actors for a new duel
 * and sets items, extra items and props on the ground. The query methods read either the actors'
 * actual state or the marks left by registered shots, and the two can differ while shots are still
 * on their way.
 */
#include "game/duel/gang.h"

#include <algorithm>

#include "engine/content/content.h"
#include "engine/content/content_check.h"
#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/actors/character_definition.h"
#include "game/actors/enemy_character_controller.h"
#include "game/actors/healthbar_canvas_controller.h"
#include "game/actors/props/item_controller.h"
#include "game/actors/props/prop_definitions.h"
#include "game/actors/shot_target.h"
#include "game/actors/weapon_controller.h"
#include "game/actors/weapon_definition.h"
#include "game/camera/camera_parameter_provider.h"

namespace Corvane::Dueling {

namespace {

// Writes point only on a hit. On a miss it returns false and the callers in Reset leave the object
// at the position it already has.
bool CastDown(const engine::Vector3& from, engine::Vector3& point) {
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(from, engine::Vector3(0, -1, 0), hit, Gang::GROUND_RAY_DISTANCE,
                                Gang::GROUND_LAYER_MASK))
    return false;
  point = hit.point;
  return true;
}

// Takes a body out of the simulation and clears its motion, so that gravity or speed left from the
// last duel does not carry it away from the pose Reset gives it.
void StillBody(engine::Rigidbody& body) {
  body.SetIsKinematic(true);
  body.SetUseGravity(false);
  body.SetVelocity(engine::Vector3(0));
  body.SetAngularVelocity(engine::Vector3(0));
}

// Skips empty references, so they count neither for nor against a query. An empty list gives 0,
// which makes the "Has" queries below false and NoMemberLeftAbleToFight true.
template <class T, class Pred>
int CountIf(const std::vector<engine::Ref<T>>& list, Pred pred) {
  int n = 0;
  for (const auto& a : list)
    if (a && pred(*a)) ++n;
  return n;
}

std::string Count(size_t n, const char* what) { return std::to_string(n) + " " + what; }

}  // namespace

// --- GangDefinition --------------------------------------------------------------------------------------------

std::vector<GangDefinition::Problem> GangDefinition::ProblemsWith(const Gang& gang) const {
  std::vector<Problem> problems;
  // Too few markers is a problem and spare ones are fine. With 3 Members and 2 CharacterPositions
  // the message says "has 3 Members but its template ... has 2 CharacterPositions", under the path
  // "/Members".
  auto check = [&](size_t markers, size_t actors, const char* markerKind, const char* actorKind) {
    if (markers < actors)
      problems.push_back({std::string("/") + actorKind, "gang '" + id() + "' has " + Count(actors, actorKind) +
                                                            " but its template '" + Template.id() + "' has " +
                                                            Count(markers, markerKind)});
  };
  check(gang.CharacterPositions.size(), Members.size(), "CharacterPositions", "Members");
  check(gang.ItemPositions.size(), Items.size(), "ItemPositions", "Items");
  check(gang.ExtraItemPositions.size(), ExtraItems.size(), "ExtraItemPositions", "ExtraItems");
  // Looks just at the markers that will be used: with 2 members and 4 positions, entries 0 and 1
  // are tested and an empty entry 3 is accepted. The min keeps the loop inside a list that is too
  // short, which check has already reported.
  auto missing = [&](const std::vector<engine::Ref<engine::Transform>>& markers, size_t used, const char* kind) {
    for (size_t i = 0; i < std::min(used, markers.size()); ++i)
      if (!markers[i])
        problems.push_back({"/Template", "gang '" + id() + "': " + kind + "[" + std::to_string(i) + "] of its template '" +
                                             Template.id() + "' is none"});
  };
  missing(gang.CharacterPositions, Members.size(), "CharacterPositions");
  missing(gang.ItemPositions, Items.size(), "ItemPositions");
  missing(gang.ExtraItemPositions, ExtraItems.size(), "ExtraItemPositions");
  return problems;
}

// Shared by the content check and Create, so both report this problem in the same words.
std::string GangDefinition::CarriesNoGang() const {
  return "template '" + Template.id() + "' of gang '" + id() + "' carries no Gang";
}

// What Create would find when a level builds each gang: the gang's template made in a world of its own and held
// against the gang's lists, before any level needs it.
static void CheckGangsAgainstTheirTemplates(const engine::Content& content, engine::ContentErrorList& errors) {
  content.MakeCurrent();
  // Templates are made here rather than in the running world, so checking the content leaves
  // nothing behind in a scene.
  engine::World scratch;
  engine::LogCapture quiet;  // whatever the parts of a template say when made outside a level
  for (const auto& definition : content.database()->GetAll<GangDefinition>()) {
    if (!definition->Template) continue;  // refused when the file was read
    const std::string file = definition->id() + ".json";
    engine::GameObject* root = definition->Template.Instantiate(scratch);
    Gang* gang = root ? root->GetComponentInChildren<Gang>(true) : nullptr;
    std::vector<GangDefinition::Problem> problems;
    if (root && !gang) problems.push_back({"/Template", definition->CarriesNoGang()});
    if (gang) problems = definition->ProblemsWith(*gang);
    for (auto& p : problems) errors.Add(file, std::move(p.path), "the gang cannot be created: " + p.message);
    // Removed before the next definition is handled, so the scratch world holds one gang template
    // at a time.
    if (root) scratch.DestroyImmediate(root);
  }
}

// The variable exists for its initialiser: the check is registered during static initialisation,
// before main, and nothing reads the bool afterwards.
[[maybe_unused]] static const bool s_gangCheckRegistered =
    engine::RegisterLaterContentCheck(CheckGangsAgainstTheirTemplates);

// Covers what the definition can tell by itself; marker counts need a built template and are left
// to ProblemsWith. Create dereferences the entries of Members, Items and ExtraItems without a null
// test, so it depends on the empty entries being refused here.
void GangDefinition::Validate(std::vector<std::string>& problems) const {
  if (!Template) problems.push_back("Template: a gang needs a template carrying a Gang");
  auto none = [&](const auto& list, const char* field) {
    for (size_t i = 0; i < list.size(); ++i)
      if (!list[i]) problems.push_back(std::string(field) + "[" + std::to_string(i) + "] is none");
  };
  none(Members, "Members");
  none(Items, "Items");
  none(ExtraItems, "ExtraItems");
  // Empty members are skipped because they were reported just above. A missing weapon is refused
  // here, although Create would go on and pass a null weapon to Initialize.
  for (const auto& m : Members)
    if (m && !m->WeaponDefinition) problems.push_back("member '" + m->id() + "' has no WeaponDefinition");
}

// Returns null, after logging the problems found, when the template does not fit the definition;
// the half-made root is destroyed first, so the world keeps nothing of it. On success the actors
// are left inactive.
Gang* GangDefinition::Create(engine::Transform* target, engine::Transform* parent) const {
  engine::World* world = engine::World::Current();
  if (!Template || !world) {
    engine::Log::Error("Gang '" + id() + "' cannot be created: it has no template");
    return nullptr;
  }
  // Without a target the gang stands at the world origin, unrotated.
  engine::Vector3 position = target ? target->position() : engine::Vector3(0);
  engine::Quat rotation = target ? target->rotation() : engine::Quaternion::Identity();
  engine::GameObject* root = Template.Instantiate(*world, position, rotation, parent);
  Gang* gang = root ? root->GetComponentInChildren<Gang>(true) : nullptr;
  std::vector<Problem> problems;
  if (root && !gang) problems.push_back({"/Template", CarriesNoGang()});
  // Has to come before the loops below, which index the marker lists by the actor's index without
  // a bounds test.
  if (gang) problems = ProblemsWith(*gang);
  if (!root || !problems.empty()) {
    for (const auto& p : problems) engine::Log::Error("Gang cannot be created: " + p.message);
    if (root) world->DestroyImmediate(root);
    return nullptr;
  }
  // shared_from_this needs the definition to be owned by a shared pointer already, so Create
  // cannot be called on a definition that is a plain local object.
  gang->Definition = shared_from_this();

  gang->Members.clear();
  for (size_t i = 0; i < Members.size(); ++i) {
    engine::Transform* marker = gang->CharacterPositions[i].Get();
    auto* member = dynamic_cast<EnemyCharacterController*>(Members[i]->Create(marker, marker));
    if (!member) {
      engine::Log::Error("Gang '" + id() + "': member '" + Members[i]->id() + "' is not an enemy character");
      continue;
    }
    member->Gang = gang;
    gang->Members.emplace_back(member);
    // The weapon hangs on the holster proxy, or on the member's own transform when the character
    // has no proxy.
    engine::Transform* holster = member->HolsterProxy ? member->HolsterProxy.Get() : &member->transform();
    WeaponController* weapon =
        Members[i]->WeaponDefinition ? Members[i]->WeaponDefinition->Create({0, 0, 0}, {0, 0, 0}, holster) : nullptr;
    // The member is switched off first, so Initialize runs on an inactive object. Keep this order
    // when adding steps.
    member->gameObject().SetActive(false);
    member->Initialize(weapon);
  }
  gang->Items.clear();
  for (size_t i = 0; i < Items.size(); ++i) {
    engine::Transform* marker = gang->ItemPositions[i].Get();
    auto* item = dynamic_cast<ItemController*>(Items[i]->Create(marker, marker));
    if (!item) continue;
    item->Gang = gang;
    gang->Items.emplace_back(item);
    item->gameObject().SetActive(false);
  }
  gang->ExtraItems.clear();
  for (size_t i = 0; i < ExtraItems.size(); ++i) {
    engine::Transform* marker = gang->ExtraItemPositions[i].Get();
    ActorController* extra = ExtraItems[i]->Create(marker, marker);
    if (!extra) continue;
    extra->Gang = gang;
    gang->ExtraItems.emplace_back(extra);
    extra->gameObject().SetActive(false);
  }
  // Comes last because it walks the finished ExtraItems list, and has to happen before a duel
  // moves the bodies, since these poses are what Reset restores.
  gang->RecordExtraItemBodyPoses();
  return gang;
}

// --- Gang --------------------------------------------------------------------------------------------------------

float Gang::GetHealthMultiplier() const { return Definition ? Definition->HealthMultiplier : 1.0f; }

// The index is clamped to the list: with 3 members an index of 5 gives the member at 2. The result
// is null for an empty gang and also when the chosen entry is an empty reference, so callers must
// test it.
EnemyCharacterController* Gang::CurrentMember() const {
  if (Members.empty()) return nullptr;
  int i = std::clamp(_currentGangMemberIndex, 0, static_cast<int>(Members.size()) - 1);
  return Members[i].Get();
}

EnemyCharacterController* Gang::FirstMember() const { return Members.empty() ? nullptr : Members[0].Get(); }

// Goes by the actual state: health left and still armed. MarkedActiveMemberCount goes by marks
// instead.
bool Gang::HasActiveMembers() const {
  return CountIf(Members, [](const EnemyCharacterController& m) { return m.Health > 0.0f && !m.IsDisarmed(); }) > 0;
}
// A registered shot marks its victim before the damage is applied, so this can already be 0 while
// HasActiveMembers is still true.
int Gang::MarkedActiveMemberCount() const {
  return CountIf(Members, [](const EnemyCharacterController& m) {
    return !m.IsMarkedDamageFatal() && !m.IsMarkedToBeDisabled();
  });
}
bool Gang::HasActiveItems() const {
  return CountIf(Items, [](const ItemController& i) { return i.Health > 0.0f; }) > 0;
}
// Goes by marks, whereas HasActiveItems goes by Health, so an item with a fatal mark is missing
// here but still counts there until its Health drops.
int Gang::ActiveItemCount() const {
  return CountIf(Items, [](const ItemController& i) { return !i.IsMarkedDamageFatal() && !i.IsMarkedToBeDisabled(); });
}
bool Gang::HasItemsNotMarkedToBeDestroyed() const { return ItemCountWhichAreNotMarkedToBeDestroyed() > 0; }
// Applies the same two tests as ActiveItemCount in the other order, so both give the same number.
int Gang::ItemCountWhichAreNotMarkedToBeDestroyed() const {
  return CountIf(Items, [](const ItemController& i) { return !i.IsMarkedToBeDisabled() && !i.IsMarkedDamageFatal(); });
}
bool Gang::HasAliveMembers() const {
  return CountIf(Members, [](const EnemyCharacterController& m) { return m.Health > 0.0f; }) > 0;
}
// Health is not tested: a member who died without being disarmed still counts here.
// HasActiveMembers is the query that combines both conditions.
bool Gang::HasNonDisarmedMembers() const {
  return CountIf(Members, [](const EnemyCharacterController& m) { return !m.IsDisarmed(); }) > 0;
}
int Gang::DisarmedMemberCount() const {
  return CountIf(Members, [](const EnemyCharacterController& m) { return m.IsDisarmed(); });
}
bool Gang::AnyMemberHasTargets() const {
  return CountIf(Members, [](const EnemyCharacterController& m) { return m.Weapon() && m.Weapon()->HasTargets(); }) > 0;
}
float Gang::MarkedGrossDamage() const {
  float sum = 0.0f;
  for (const auto& m : Members)
    if (m) sum += m->MarkedGrossDamage();
  return sum;
}
// Adds up FullHealth and not the current Health that the queries above read.
float Gang::TotalMemberHealth() const {
  float sum = 0.0f;
  for (const auto& m : Members)
    if (m) sum += static_cast<float>(m->FullHealth());
  return sum;
}
bool Gang::NoMemberLeftAbleToFight() const {
  return CountIf(Members, [](const EnemyCharacterController& m) { return !m.IsMarkedToBeDisabled(); }) == 0;
}

// Keeps local poses, which stay valid when the gang is moved or turned as a whole.
void Gang::RecordExtraItemBodyPoses() {
  m_extraItemBodyPoses.clear();
  for (const auto& extra : ExtraItems) {
    std::vector<BodyPose> poses;
    if (extra)
      for (ShotTarget* zone : extra->gameObject().GetComponentsInChildren<ShotTarget>(true))
        if (zone->Body) {
          engine::Transform& t = zone->Body->transform();
          poses.push_back({&t, t.localPosition(), t.localRotation()});
        }
    // Pushed even when the extra item is empty or has no zone bodies, so that entry j here belongs
    // to ExtraItems[j], as Reset expects.
    m_extraItemBodyPoses.push_back(std::move(poses));
  }
}

// Makes the gang ready for another duel with the actors it already has. Each actor's own Reset
// runs first and the placing follows, so the pose set here is the one that stays. An item whose
// marker is empty or has no ground below it is reset but not moved.
void Gang::Reset() {
  _currentGangMemberIndex = 0;
  for (const auto& member : Members) {
    if (!member) continue;
    member->Reset();
    if (member->HealthBar && Definition) member->HealthBar->SetColor(Definition->HealthBarColor);
  }
  for (size_t j = 0; j < Items.size(); ++j) {
    ItemController* item = Items[j].Get();
    if (!item) continue;
    item->Reset();
    // The ray starts 2 units above the marker, so ground is still found when the marker lies
    // slightly under the surface: a marker at height -0.5 casts from 1.5.
    engine::Vector3 ground;
    if (j < ItemPositions.size() && ItemPositions[j] &&
        CastDown(ItemPositions[j]->position() + engine::Vector3(0, 2, 0), ground)) {
      // The bodies are stilled before the item is moved.
      for (const auto& zone : item->AvailableTargets())
        if (zone && zone->Body) StillBody(*zone->Body);
      item->transform().SetLocalRotation(engine::Quaternion::Identity());
      item->transform().SetPosition(ground);
    }
  }
  for (size_t j = 0; j < ExtraItems.size(); ++j) {
    ActorController* extra = ExtraItems[j].Get();
    if (!extra) continue;
    extra->Reset();
    engine::Vector3 ground;
    if (j < ExtraItemPositions.size() && ExtraItemPositions[j] &&
        CastDown(ExtraItemPositions[j]->position() + engine::Vector3(0, 2, 0), ground)) {
      for (const auto& zone : extra->AvailableTargets())
        if (zone && zone->Body) StillBody(*zone->Body);
      // Each zone body goes back where it was authored inside its actor: moved to the gang's origin instead, a
      // fallen bird's collider and trail would start from the ground from the second duel on.
      if (j < m_extraItemBodyPoses.size())
        for (const BodyPose& pose : m_extraItemBodyPoses[j])
          if (pose.body && pose.body.Get() != &extra->transform()) {
            // The extra item's own transform is excluded by the condition above, because its
            // rotation and position are set separately just below.
            pose.body->SetLocalPosition(pose.localPosition);
            pose.body->SetLocalRotation(pose.localRotation);
          }
      extra->transform().SetLocalRotation(engine::Quaternion::Identity());
      // Extra items hang EXTRA_ITEM_HEIGHT above the ground, unlike items, which are set on it.
      extra->transform().SetPosition(ground + engine::Vector3(0, EXTRA_ITEM_HEIGHT, 0));
    }
  }
  // Props have no markers: the ray starts 1 unit above the prop's present position, and a prop
  // with no ground under it stays where it is.
  for (const auto& prop : Props) {
    if (!prop) continue;
    engine::Transform& t = prop->transform();
    engine::Vector3 ground;
    if (!CastDown(t.position() + engine::Vector3(0, 1, 0), ground)) continue;
    // The distance from the pivot down to the lowest point of the bounds. With the pivot at 2.0
    // and the bounds starting at 1.5 it is 0.5, so over ground at 0 the pivot goes to 0.5 and the
    // prop's underside touches the ground.
    const float belowPivot = t.position().y - prop->bounds().Min().y;
    t.SetPosition(ground + engine::Vector3(0, belowPivot, 0));
  }
}

// Draws a separate random speed for each member, so that the gang does not move in step.
void Gang::SetAnimationSpeed(float valueMin, float valueMax) {
  for (const auto& m : Members)
    if (m) m->SetAnimationSpeed(engine::Random::Range(valueMin, valueMax));
}

void Gang::DisarmAll() {
  for (const auto& m : Members)
    if (m) m->Disarm(true);
}

// Stops at the last member and does not wrap: with 3 members the index goes 0, 1, 2, and the next
// call returns null and leaves it at 2. Reset takes it back to 0.
EnemyCharacterController* Gang::SwitchToNextMember() {
  if (_currentGangMemberIndex + 1 >= static_cast<int>(Members.size())) return nullptr;
  ++_currentGangMemberIndex;
  return CurrentMember();
}

// Turns the gang's root first, because whatever is parented to it turns along; the members and
// items are then aimed from their own positions. In the other order the root's turn would spoil
// their aim. Extra items are not aimed individually.
void Gang::Face(const engine::Transform& target) {
  const engine::Vector3 p = target.position();
  auto turn = [&](engine::Transform& t) {
    // Takes the gang's own height instead of the target's, so a higher or lower target does not
    // tilt the gang. The squared-distance test skips an actor standing on the point itself, where
    // there is no direction to look in.
    engine::Vector3 look(p.x, transform().position().y, p.z);
    if (engine::Vec3::SqrMagnitude(look - t.position()) > 1e-12f) t.LookAt(look);
  };
  turn(transform());
  for (const auto& m : Members)
    if (m) turn(m->transform());
  for (const auto& i : Items)
    if (i) turn(i->transform());
}

// The largest Height among members and items, regardless of where they stand; extra items are left
// out, and a gang with neither gives 0.
float Gang::GetHeight() const {
  float h = 0.0f;
  for (const auto& m : Members)
    if (m) h = std::max(h, m->Height);
  for (const auto& i : Items)
    if (i) h = std::max(h, i->Height);
  return h;
}

// Each member gets its own random lag, which spreads the gang's shots between minLag and maxLag.
void Gang::DispatchShots(float minLag, float maxLag) {
  for (const auto& m : Members)
    if (m) m->DispatchShots(engine::Random::Range(minLag, maxLag));
}

void Gang::HideDeadIcons() {
  for (const auto& m : Members)
    if (m && m->HealthBar) m->HealthBar->ShowDeadIcon(false);
}

void Gang::HideHealthbars() {
  for (const auto& m : Members)
    if (m && m->HealthBar) m->HealthBar->Show(false);
}

// Destroys the actors Create made and empties the lists that refer to them, so a second call finds
// nothing to do. The gang's own object and its Props are not touched here.
void Gang::Destroy() {
  for (const auto& m : Members)
    if (m) m->Destroy();
  Members.clear();
  // Items and extra items (a bird's ground effect with it) were made by this gang too: left alive, every level
  // change would add a gang's worth of props to the scene.
  for (const auto& i : Items)
    if (i) i->Destroy();
  Items.clear();
  for (const auto& e : ExtraItems)
    if (e) e->Destroy();
  ExtraItems.clear();
  m_extraItemBodyPoses.clear();
}

}  // namespace Corvane::Dueling

// The strings are the field names used in content, so renaming one means changing the definitions
// too. Required applies to the field before it, Template, which Validate also insists on.
ENGINE_REGISTER_DEFINITION(Corvane::Dueling::GangDefinition, "GangDefinition",
                           [](engine::TypeBuilder<Corvane::Dueling::GangDefinition>& t) {
                             using G = Corvane::Dueling::GangDefinition;
                             t.Field("Name", &G::Name)
                                 .Field("Template", &G::Template)
                                 .Required()
                                 .Field("BountyMultiplier", &G::BountyMultiplier)
                                 .Field("HealthMultiplier", &G::HealthMultiplier)
                                 .Field("Members", &G::Members)
                                 .Field("Items", &G::Items)
                                 .Field("ExtraItems", &G::ExtraItems)
                                 .Field("HealthBarColor", &G::HealthBarColor)
                                 .Field("ShootoutZoomFactorForWin", &G::ShootoutZoomFactorForWin)
                                 .Field("ShootoutZoomFactorForLose", &G::ShootoutZoomFactorForLose)
                                 .Field("AdditionalAimingTime", &G::AdditionalAimingTime);
                           });

// Members, Items and ExtraItems are not offered as template fields because Create fills them from
// the definition; the template supplies the markers, the props and the camera parameters.
ENGINE_REGISTER_COMPONENT(Corvane::Dueling::Gang, "Gang", [](engine::TypeBuilder<Corvane::Dueling::Gang>& t) {
  using G = Corvane::Dueling::Gang;
  t.Field("CameraParameterProvider", &G::CameraParameterProvider)
      .Field("Props", &G::Props)
      .Field("CharacterPositions", &G::CharacterPositions)
      .Field("ItemPositions", &G::ItemPositions)
      .Field("ExtraItemPositions", &G::ExtraItemPositions);
});
