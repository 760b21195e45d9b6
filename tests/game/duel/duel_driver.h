#pragma once
// Plays levels of the duel the way the screens will: it raises "StartLevelEvent", "EndCountdownEvent",
// "PlayerFirstInputEvent", "PlayerStartDragEvent" and "RegisterPlayerShotEvent" with aiming records, steps the
// world at 60 frames a second, and records every bus event the duel raises with the game time it came at.
//
// Two ways to start: Bare(root) loads the content folder `root`, creates the event bus and the game manager from
// its resources and loads its first scene (a physics simulator, a scene with one view and a camera rig);
// Shipped() starts the shipped GameScene as the game starts it.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/content/content.h"
#include "engine/content/resources.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/scoped_prefs.h"
#include "game/actors/actor_events.h"
#include "game/actors/enemy_character_controller.h"
#include "game/actors/player_character_controller.h"
#include "game/actors/shot_aiming_data.h"
#include "game/actors/shot_target.h"
#include "game/duel/duel_events.h"
#include "game/duel/dueling_game.h"
#include "game/duel/gang.h"
#include "game/duel/shot_target_list.h"
#include "game/progress/player_progress.h"
#include "game/progression/game_manager.h"
#include "game/progression/progression_events.h"
#include "game/shell/application.h"
#include "game/shell/event_manager.h"
#include "game/shell/physics_simulator.h"

namespace duel_test {

using Corvane::Dueling::DuelingGame;
using Corvane::Dueling::PlayerProgress;

struct BusEvent {
  float time;
  std::string name;
  std::string payload;
};

class DuelDriver {
 public:
  static constexpr float FRAME = 1.0f / 60.0f;

  explicit DuelDriver(const std::string& contentRoot, const std::string& scene)
      : content(engine::Content::Open(contentRoot)) {
    engine::Time::Reset();
    Corvane::Core::PhysicsSimulator::SimulationSpeed = 1.0f;
    Corvane::Controlling::Application::Instance().ResetForTests();
    engine::Audio::InitBackend(true);
    world.MakeCurrent();
    content.MakeCurrent();
    content.Install(world);
    m_scene = scene;
  }
  ~DuelDriver() {
    engine::Audio::Shutdown();
  }

  // Loads the scene; Bare content also gets its bus and game manager first.
  bool Start(bool createManagers) {
    if (!content.ok()) return false;
    if (createManagers)
      for (const char* name : {"EventManager", "GameManager"})
        if (auto t = engine::Resources::Load(name)) t.Instantiate(world);
    if (!world.LoadScene(m_scene)) return false;
    Step();
    Record();
    return true;
  }

  Corvane::Core::GameManager& Manager() const { return *Corvane::Core::GameManager::Instance(); }
  DuelingGame* Game() const { return dynamic_cast<DuelingGame*>(Manager().CurrentGame()); }
  Corvane::Dueling::Gang* Gang() const { return Game() ? Game()->CurrentGang() : nullptr; }
  Corvane::Dueling::PlayerCharacterController* Player() const { return Game() ? Game()->Player() : nullptr; }

  // Prepares a level of the progression and enters it as the gameplay view does.
  DuelingGame* Play(int levelIndex) {
    Manager().PrepareLevel(levelIndex);
    if (DuelingGame* game = Game()) game->PrepareGame();
    return Game();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(FRAME);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / FRAME + 0.5f)); }
  // Steps until `done` holds (checked after every frame); false when `seconds` of game time passed first.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    const int frames = static_cast<int>(seconds / FRAME + 0.5f);
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  float Now() const { return engine::Time::GameTime(); }

  void Raise(const std::string& name) { Corvane::Core::EventManager::Instance()->DispatchEvent(name); }
  // The store's start button, then the countdown screen's last step.
  void StartDuel() {
    Raise(PlayerProgress::EVENT_START_LEVEL);
    Raise(PlayerProgress::EVENT_END_COUNTDOWN);
  }
  // One release on the aiming bar: the first input of the duel, a drag start, then the registered shot.
  Corvane::Dueling::ShotAimingDataPtr Shoot(Corvane::Dueling::ShotTarget* zone, float distanceToPerfect = 0.0f) {
    Raise(PlayerProgress::EVENT_PLAYER_FIRST_INPUT);
    Raise(PlayerProgress::EVENT_PLAYER_START_DRAG);
    auto shot = Corvane::Dueling::ShotAimingData::Make(zone, distanceToPerfect);
    Corvane::Core::EventManager::Instance()->DispatchEvent(PlayerProgress::EVENT_REGISTER_PLAYER_SHOT,
                                                           static_cast<engine::Object*>(shot.get()));
    return shot;
  }
  // A zone of a member or item by its object's name ("Body", "RightHand", "Zone").
  static Corvane::Dueling::ShotTarget* Zone(const Corvane::Dueling::ActorController& actor, const std::string& name) {
    for (const auto& z : actor.AvailableTargets())
      if (z && z->gameObject().name() == name) return z.Get();
    return nullptr;
  }

  bool InState(const Corvane::Controlling::Core::GameState* state) const {
    return Game() && state && Game()->ActiveState() == state;
  }

  // Names of the recorded events, in order, from index `from`.
  std::vector<std::string> Names(size_t from = 0) const {
    std::vector<std::string> out;
    for (size_t i = from; i < events.size(); ++i) out.push_back(events[i].name);
    return out;
  }
  const BusEvent* Find(const std::string& name, size_t from = 0) const {
    for (size_t i = from; i < events.size(); ++i)
      if (events[i].name == name) return &events[i];
    return nullptr;
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& e : events) n += e.name == name;
    return n;
  }
  std::string Transcript() const {
    std::ostringstream out;
    for (const auto& e : events) out << static_cast<int>(e.time * 60.0f + 0.5f) << " " << e.name << " " << e.payload << "\n";
    return out.str();
  }

  engine::ScopedPrefs prefs;
  engine::Content content;
  engine::World world;
  std::vector<BusEvent> events;
  std::shared_ptr<Corvane::Dueling::ShotTargetList> lastTargets;

 private:
  void Record() {
    auto* bus = Corvane::Core::EventManager::Instance();
    if (!bus) return;
    namespace Duel = Corvane::Dueling::DuelEvents;
    namespace Actor = Corvane::Dueling::ActorEvents;
    namespace Progression = Corvane::Core::ProgressionEvents;
    using Corvane::Core::EventType;
    for (const EventType<>* event : {&Duel::ShowIngameStoreCanvas, &Duel::HideIngameStoreCanvas, &Duel::StartCountdown,
                                     &Duel::HideLevelAnnouncement, &Duel::ForceRegisterPlayerShot,
                                     &Duel::ShootoutCompleted, &Progression::LevelCompleted, &Progression::LevelFailed,
                                     &Duel::StartLevel, &Duel::EndCountdown})
      bus->StartListening(*event, engine::Delegate<void()>::Make(this, event->Name,
                                                                 [this, n = std::string(event->Name)] { Add(n, ""); }));
    for (const EventType<bool>* event : {&Duel::EnableUiGameControls, &Duel::EnableExitToMenuButton})
      bus->StartListening(*event, engine::Delegate<void(bool)>::Make(
                                      this, event->Name,
                                      [this, n = std::string(event->Name)](bool v) { Add(n, v ? "true" : "false"); }));
    for (const EventType<std::string>* event :
         {&Duel::DuelPerformanceAnnouncement, &Duel::ShowLevelAnnouncement, &Duel::ShowLevelAnnouncementWithHeartbeat})
      bus->StartListening(*event, engine::Delegate<void(const std::string&)>::Make(
                                      this, event->Name,
                                      [this, n = std::string(event->Name)](const std::string& v) { Add(n, v); }));
    bus->StartListening(Actor::MoneyEarned,
                        engine::Delegate<void(int)>::Make(this, Actor::MoneyEarned.Name, [this](int v) {
                          Add(Actor::MoneyEarned.Name, std::to_string(v));
                        }));
    bus->StartListening(Duel::CurrentShotEndTime,
                        engine::Delegate<void(float)>::Make(this, Duel::CurrentShotEndTime.Name, [this](float v) {
                          Add(Duel::CurrentShotEndTime.Name, Corvane::Core::FloatText(v));
                        }));
    auto objects = [&](const auto& event) {
      const std::string n = event.Name;
      auto record = [this, n](engine::Object* o) {
        if (auto* list = dynamic_cast<Corvane::Dueling::ShotTargetList*>(o)) {
          Add(n, std::to_string(list->Targets.size()) + " targets");
          return;
        }
        auto* c = dynamic_cast<engine::Component*>(o);
        Add(n, c ? c->gameObject().name() : std::string("?"));
      };
      bus->StartListening(event, engine::Delegate<void(engine::Object*)>::Make(this, event.Name, record));
    };
    objects(Actor::ActorIsKilled);
    objects(Actor::ActorIsDisarmed);
    objects(Duel::UpdateShotTargets);
  }
  void Add(const std::string& name, const std::string& payload) { events.push_back({Now(), name, payload}); }

  std::string m_scene;
};

}  // namespace duel_test
