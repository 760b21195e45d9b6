/*
 * Tests the rule by which game states replace one another. A state's Activate and Deactivate work
 * through the game's single active-state slot and call the state's hooks; RecordingState writes
 * those hooks to a shared list, and the tests compare the whole list with the expected order. Most
 * of the care goes into activations started from inside another activation.
 */
#include "game/shell/game_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/shell/i_game.h"
#include "tests/game/support/quiet_game.h"

namespace {

using Corvane::Controlling::Core::GameState;
using Corvane::Controlling::Core::IGame;

// The smallest game: only the active-state slot matters to the switching rule.
class SlotGame : public corvane_test::QuietGame {
 public:
  // Not owned. Null until the first activation.
  GameState* active = nullptr;
  GameState* ActiveState() const override { return active; }
  void SetActiveState(GameState* state) override { active = state; }
};

// Logs its hooks under its name. OnActivate leaves two marks, so that whatever a nested activation
// does shows up between them.
class RecordingState : public GameState {
 public:
  RecordingState(IGame& game, std::string name, std::vector<std::string>& calls)
      : GameState(game), m_name(std::move(name)), m_calls(calls) {}

  std::function<void()> onActivate;  // runs inside OnActivate, between its begin and end marks

  void OnActivate() override {
    m_calls.push_back(m_name + ".OnActivate begins");
    if (onActivate) onActivate();
    m_calls.push_back(m_name + ".OnActivate ends");
  }
  void OnDeactivate() override { m_calls.push_back(m_name + ".OnDeactivate"); }
  void Update() override { m_calls.push_back(m_name + ".Update"); }
  void Destroy() override { m_calls.push_back(m_name + ".Destroy"); }

 private:
  std::string m_name;
  std::vector<std::string>& m_calls;
};

class GameStateTest : public ::testing::Test {
 protected:
  // Members are built in this order, and the states keep references to both game and calls, so
  // these two must stay above them.
  SlotGame game;
  std::vector<std::string> calls;
  RecordingState a{game, "A", calls};
  RecordingState b{game, "B", calls};
  RecordingState c{game, "C", calls};
  RecordingState e{game, "E", calls};
};

TEST_F(GameStateTest, NoStateIsActiveBeforeTheFirstActivation) {
  EXPECT_EQ(game.ActiveState(), nullptr);
  EXPECT_EQ(&a.Game(), &game);
}

TEST_F(GameStateTest, ActivatingAnotherStateDeactivatesTheActiveOneFirst) {
  a.Activate();
  b.Activate();
  EXPECT_EQ(calls, (std::vector<std::string>{"A.OnActivate begins", "A.OnActivate ends", "A.OnDeactivate",
                                             "B.OnActivate begins", "B.OnActivate ends"}));
  EXPECT_EQ(game.ActiveState(), &b);
}

// Activate compares the state with the slot and returns early on a match, so a repeated call must
// not run the leave and enter hooks again.
TEST_F(GameStateTest, ActivatingTheActiveStateRunsNothing) {
  a.Activate();
  calls.clear();
  a.Activate();
  a.Activate();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(game.ActiveState(), &a);
}

// Tried with an empty slot and again with another state active; neither may run a hook or change
// the slot.
TEST_F(GameStateTest, DeactivatingAnInactiveStateRunsNothing) {
  b.Deactivate();
  a.Activate();
  calls.clear();
  b.Deactivate();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(game.ActiveState(), &a);
}

// Deactivate does not empty the slot. Only activating another state moves it on.
TEST_F(GameStateTest, DeactivatingTheActiveStateRunsItsLeaveStepAndLeavesItActive) {
  a.Activate();
  calls.clear();
  a.Deactivate();
  EXPECT_EQ(calls, std::vector<std::string>{"A.OnDeactivate"});
  EXPECT_EQ(game.ActiveState(), &a);
  // Still the active state, so activating it again is absorbed.
  calls.clear();
  a.Activate();
  EXPECT_TRUE(calls.empty());
}

// E must be in the slot before its OnActivate runs: that is why C's activation finds it there and
// deactivates it halfway through its own hook. Were the slot written after the hook, E would
// overwrite C when the outer call returned.
TEST_F(GameStateTest, AStateActivatingAnotherFromItsOwnActivationHandsOverInsideIt) {
  e.onActivate = [&] { c.Activate(); };
  e.Activate();
  EXPECT_EQ(calls, (std::vector<std::string>{"E.OnActivate begins", "E.OnDeactivate", "C.OnActivate begins",
                                             "C.OnActivate ends", "E.OnActivate ends"}));
  EXPECT_EQ(game.ActiveState(), &c);
}

// The same hand-over two levels deep, from E to B to C. Each state is left before the next one
// enters, and the unfinished hooks then end from the inside out: C, B, E.
TEST_F(GameStateTest, NestedHandOversChainAndTheLastActivatedStaysActive) {
  a.Activate();
  calls.clear();
  e.onActivate = [&] { b.Activate(); };
  b.onActivate = [&] {
    b.onActivate = nullptr;
    c.Activate();
  };
  e.Activate();
  EXPECT_EQ(calls, (std::vector<std::string>{"A.OnDeactivate", "E.OnActivate begins", "E.OnDeactivate",
                                             "B.OnActivate begins", "B.OnDeactivate", "C.OnActivate begins",
                                             "C.OnActivate ends", "B.OnActivate ends", "E.OnActivate ends"}));
  EXPECT_EQ(game.ActiveState(), &c);
}

TEST_F(GameStateTest, AStateReactivatingItselfFromItsActivationIsAbsorbed) {
  // The nested call finds A already in the slot and returns; without that check it would recurse
  // without end.
  a.onActivate = [&] { a.Activate(); };
  a.Activate();
  EXPECT_EQ(calls, (std::vector<std::string>{"A.OnActivate begins", "A.OnActivate ends"}));
}

}  // namespace
