// A determinism check of the duel itself: one level played by a fixed list of shots, its whole state folded into a
// hash after every frame, and the hashes compared with the ones kept beside the golden transcripts. A transcript
// shows what the game said; this shows what it was, frame by frame, down to the last bit of every clock, health and
// pose, so a change that says nothing new still shows, at the first frame it touches.
//
// When a change of behaviour is meant, write the new hashes with DUEL_WRITE_GOLDEN=1 and review the diff.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "game/actors/props/item_controller.h"
#include "game/actors/weapon_controller.h"
#include "game/duel/states/dueling_game_shootout_state.h"
#include "game/duel/states/dueling_game_states.h"
#include "tests/game/duel/duel_driver.h"

using namespace duel_test;

namespace {

constexpr const char* GOLDEN = DUEL_TEST_DATA_DIR "/golden/duel_two_bandits.state_hashes";

// FNV-1a over the bits of what is folded in: equal states give equal hashes on every run of the same build.
class StateHash {
 public:
  void Add(uint64_t v) {
    for (int i = 0; i < 8; ++i) m_hash = (m_hash ^ ((v >> (8 * i)) & 0xff)) * 1099511628211ull;
  }
  void Add(float v) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(v))); }
  void Add(bool v) { Add(static_cast<uint64_t>(v)); }
  void Add(int v) { Add(static_cast<uint64_t>(static_cast<int64_t>(v))); }
  void Add(const engine::Transform& t) {
    const engine::Vector3 p = t.position();
    const engine::Quat r = t.rotation();
    for (float v : {p.x, p.y, p.z, r.x, r.y, r.z, r.w}) Add(v);
  }
  uint64_t Value() const { return m_hash; }

 private:
  uint64_t m_hash = 1469598103934665603ull;
};

void AddActor(StateHash& h, const Corvane::Dueling::ActorController* actor) {
  h.Add(actor != nullptr);
  if (!actor) return;
  h.Add(actor->gameObject().activeInHierarchy());
  h.Add(actor->Health);
  h.Add(actor->MarkedDamage());
  h.Add(actor->transform());
}

int ActiveStateIndex(const DuelingGame& game) {
  const Corvane::Controlling::Core::GameState* states[] = {
      game.LevelStartState.get(), game.DuelPreparationState.get(), game.CountdownState.get(),
      game.PlayerInputState.get(), game.ShootoutState.get(),       game.EndOfDuelState.get(),
      game.LevelCompleteState.get(), game.LevelFailedState.get(),  game.PauseState.get()};
  for (int i = 0; i < 9; ++i)
    if (states[i] && states[i] == game.ActiveState()) return i;
  return -1;
}

uint64_t HashOf(DuelDriver& driver) {
  StateHash h;
  DuelingGame* game = driver.Game();
  h.Add(game != nullptr);
  if (!game) return h.Value();
  h.Add(ActiveStateIndex(*game));
  for (float v : {game->CollectedLevelReputation, game->CollectedDuelReputation, game->CollectedDuelBounty,
                  game->AimingStartTime, game->AimingDeadline, game->EnemyGunDrawTime,
                  game->CurrentShotAimingStartTime, game->LevelStartTime, game->LevelFinishTime,
                  Corvane::Core::PhysicsSimulator::SimulationSpeed})
    h.Add(v);
  h.Add(game->CollectedLevelBounty);
  h.Add(game->CurrentGangIndex());
  auto* player = game->Player();
  AddActor(h, player);
  auto* weapon = player ? player->Weapon() : nullptr;
  h.Add(weapon ? weapon->UnassignedTargetCount() : -1);
  for (const auto& gang : game->Gangs()) {
    h.Add(gang != nullptr);
    if (!gang) continue;
    h.Add(gang->CurrentMemberIndex());
    for (const auto& m : gang->Members) AddActor(h, m.Get());
    for (const auto& i : gang->Items) AddActor(h, i.Get());
    for (const auto& e : gang->ExtraItems) AddActor(h, e.Get());
  }
  return h.Value();
}

// Plays the first level: two perfect hits on each bandit, a quarter second apart, then the shootout to its end. One line a frame.
std::vector<std::string> PlayAndHash() {
  engine::Random::InitState(11);
  DuelDriver driver(DUEL_TEST_DATA_DIR "/content/duel", "DuelTest");
  EXPECT_TRUE(driver.Start(true)) << driver.content.errors().ToString();
  std::vector<std::string> lines;
  int frame = 0;
  auto record = [&] {
    std::ostringstream line;
    line << frame++ << " " << std::hex << HashOf(driver);
    lines.push_back(line.str());
  };
  auto step = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      driver.Step();
      record();
    }
  };
  DuelingGame* game = driver.Play(0);
  EXPECT_NE(game, nullptr);
  if (!game) return lines;
  record();
  step(30);
  driver.StartDuel();
  step(20);
  auto& members = driver.Gang()->Members;
  EXPECT_EQ(members.size(), 2u);
  for (const auto& member : members) {
    for (int shot = 0; shot < 2; ++shot) {
      driver.Shoot(DuelDriver::Zone(*member, "Body"));
      step(15);
    }
  }
  for (int i = 0; i < 20 * 60 && driver.Count(PlayerProgress::EVENT_LEVEL_COMPLETED) == 0; ++i) step(1);
  EXPECT_EQ(driver.Count(PlayerProgress::EVENT_LEVEL_COMPLETED), 1) << driver.Transcript();
  step(30);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

TEST(DuelStateHash, TheSamePlayGivesTheSameStateEveryFrame) {
  const std::vector<std::string> first = PlayAndHash();
  const std::vector<std::string> second = PlayAndHash();
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "the runs part at frame " << i;
}

TEST(DuelStateHash, MatchesTheKeptHashesFrameByFrame) {
  const std::vector<std::string> got = PlayAndHash();
  ASSERT_FALSE(got.empty());
  if (std::getenv("DUEL_WRITE_GOLDEN")) {
    std::ofstream(GOLDEN) << Joined(got);
    GTEST_SKIP() << "wrote " << GOLDEN;
  }
  std::ifstream in(GOLDEN);
  ASSERT_TRUE(in) << "no kept hashes at " << GOLDEN << " (write them with DUEL_WRITE_GOLDEN=1)";
  std::vector<std::string> want;
  for (std::string line; std::getline(in, line);) want.push_back(line);
  for (size_t i = 0; i < std::min(got.size(), want.size()); ++i)
    ASSERT_EQ(got[i], want[i]) << "the duel's state first differs at frame " << i;
  EXPECT_EQ(got.size(), want.size()) << "the level took another number of frames";
}

}  // namespace
