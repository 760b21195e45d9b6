#include "game/actors/running_duel.h"

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Corvane::Dueling {
namespace {
IRunningDuel* g_standIn = nullptr;
IRunningDuel* g_running = nullptr;
engine::Ref<engine::Component> g_runningOwner;
}  // namespace

IRunningDuel* IRunningDuel::Current() {
  // The owner reference is tested too, because the plain pointer would not show that the game
  // object is gone.
  if (g_running && g_runningOwner) return g_running;
  return g_standIn;
}

void IRunningDuel::SetRunning(IRunningDuel* duel, engine::Component* owner) {
  // A duel given without an owner counts as none.
  g_running = owner ? duel : nullptr;
  g_runningOwner = engine::Ref<engine::Component>(owner);
}

void IRunningDuel::SetStandIn(IRunningDuel* standIn) { g_standIn = standIn; }

}  // namespace Corvane::Dueling
