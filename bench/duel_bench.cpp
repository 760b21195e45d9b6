// The heaviest moment of a duel: the largest gang of the test content (three members and two bottles) in the
// shootout, its members disarmed and their guns flying, the bottles shattering, the player's shots fired in slow
// motion. One iteration is one whole frame of the headless world (logic, routines, animators, physics), on the
// calling thread only. Duels are set up again outside the timing whenever one ends.
#include <benchmark/benchmark.h>

#include "game/actors/props/item_controller.h"
#include "game/duel/states/dueling_game_shootout_state.h"
#include "tests/game/duel/duel_driver.h"

namespace {

using duel_test::DuelDriver;

constexpr int GANG_FIGHT_LEVEL = 3;  // tests/data/content/duel: the gang of three with two bottles

void StartShootout(DuelDriver& d) {
  d.Raise(Corvane::Dueling::PlayerProgress::EVENT_FORCE_END_GAME);
  d.Game()->PrepareGame();
  d.StartDuel();
  auto* gang = d.Gang();
  for (const auto& item : gang->Items) d.Shoot(DuelDriver::Zone(*item, "Zone"));
  for (const auto& m : gang->Members) d.Shoot(DuelDriver::Zone(*m, "RightHand"));
}

void BM_DuelShootoutFrame(benchmark::State& state) {
  DuelDriver d(DUEL_TEST_DATA_DIR "/content/duel", "DuelTest");
  if (!d.Start(true)) {
    state.SkipWithError("the test content did not load");
    return;
  }
  d.Play(GANG_FIGHT_LEVEL);
  StartShootout(d);
  const Corvane::Controlling::Core::GameState* shootout = d.Game()->ShootoutState.get();
  int frames = 0, duels = 1;
  for (auto _ : state) {
    d.world.Step(DuelDriver::FRAME);
    ++frames;
    if (d.Game()->ActiveState() != shootout) {
      state.PauseTiming();
      StartShootout(d);
      ++duels;
      state.ResumeTiming();
    }
  }
  state.counters["duels"] = duels;
  state.counters["frames_per_duel"] = static_cast<double>(frames) / duels;
}
BENCHMARK(BM_DuelShootoutFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
