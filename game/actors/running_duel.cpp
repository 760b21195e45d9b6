#include "game/actors/running_duel.h"

#include "game/progression/game_manager.h"
#include "game/shell/i_game.h"

namespace Corvane::Dueling {
namespace {
IRunningDuel* g_standIn = nullptr;
}

IRunningDuel* IRunningDuel::Current() {
  if (auto* manager = Core::GameManager::Instance())
    if (auto* duel = dynamic_cast<IRunningDuel*>(manager->CurrentGame())) return duel;
  return g_standIn;
}

void IRunningDuel::SetStandIn(IRunningDuel* standIn) { g_standIn = standIn; }

}  // namespace Corvane::Dueling
