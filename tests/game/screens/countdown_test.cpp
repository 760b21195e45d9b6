/*
 * Drives the countdown canvas through set spans of time: 3, 2 and 1 stand for 0.75 s each, the end
 * event goes out together with "DRAW!", and the canvas hides itself 2.5 s later. The fixture
 * builds a bare canvas with one label and records the end event by name, so the tests steer it
 * with start, hide and cancel and then read the text and the records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/duel/duel_events.h"
#include "game/progress/player_progress.h"
#include "game/screens/countdown_canvas_controller.h"
#include "tests/game/screens/screen_fixture.h"

using Corvane::Dueling::PlayerProgress;
using Corvane::Dueling::CanvasControllers::CountdownCanvasController;

namespace {

class Countdown : public corvane_test::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    world.BeginBatch();
    engine::GameObject* root = Element("CountdownCanvas");
    countdown = root->AddComponent<CountdownCanvasController>();
    countdown->CountdownTextField = Label("Text", root);
    world.EndBatch();
    RecordVoid(Corvane::Dueling::DuelEvents::EndCountdown);
  }
  const std::string& text() const { return countdown->CountdownTextField->text; }
  CountdownCanvasController* countdown = nullptr;
};

TEST_F(Countdown, CountsThreeTwoOneDrawThenHides) {
  countdown->StartCountdown();
  Frame();
  EXPECT_EQ(text(), "3");
  Run(0.75f);
  EXPECT_EQ(text(), "2");
  Run(0.75f);
  EXPECT_EQ(text(), "1");
  // 2.2 s in, just short of the three steps of 0.75 s, so the event must not be out yet.
  Run(0.7f);
  EXPECT_TRUE(records.empty());
  Run(0.1f);  // 2.25 s after the start
  EXPECT_EQ(text(), "DRAW!");
  EXPECT_EQ(records, std::vector<std::string>{"EndCountdownEvent"});
  EXPECT_FALSE(countdown->CountdownRoutine);
  Run(2.4f);
  EXPECT_TRUE(countdown->gameObject().activeSelf());
  Run(0.1f);  // 2.5 s after "DRAW!"
  EXPECT_FALSE(countdown->gameObject().activeSelf());
  EXPECT_EQ(records.size(), 1u);
}

// What the gameplay screen does at the player's first drag: hide, then cancel.
TEST_F(Countdown, TheFirstDragDuringTwoCancelsItBeforeTheDraw) {
  countdown->StartCountdown();
  Run(1.0f);
  ASSERT_EQ(text(), "2");
  engine::LogCapture log;
  countdown->Hide();
  countdown->CancelCountdown();
  EXPECT_EQ(log.Count("Cancelling countdown"), 1);
  EXPECT_EQ(text(), "");
  countdown->gameObject().SetActive(true);  // the next duel shows it again
  Run(3.0f);
  EXPECT_TRUE(records.empty());
  EXPECT_EQ(text(), "");
}

TEST_F(Countdown, ASecondStartWhileRunningStartsNothingButOneAfterTheDrawDoes) {
  countdown->StartCountdown();
  Run(1.0f);
  countdown->StartCountdown();
  // 2.3 s after the first start. Had the second call restarted the count at 1.0 s, the draw would
  // come only at 3.25 s.
  Run(1.3f);
  EXPECT_EQ(records, std::vector<std::string>{"EndCountdownEvent"});
  // At 3.3 s a second countdown running beside the first would have sent its own event.
  Run(1.0f);
  EXPECT_EQ(records.size(), 1u);
  // After "DRAW!" the handle is gone: a new start counts again, and a cancel no longer stops the old text.
  countdown->StartCountdown();
  Frame();
  EXPECT_EQ(text(), "3");
}

TEST_F(Countdown, HidingAloneStopsTheRoutineButKeepsTheHandleUntilCancelled) {
  countdown->StartCountdown();
  Run(0.5f);
  countdown->Hide();
  countdown->gameObject().SetActive(true);
  EXPECT_TRUE(countdown->CountdownRoutine);
  countdown->StartCountdown();  // still held: nothing starts
  // Longer than a whole countdown, so either a resumed routine or a new one would have left a
  // record.
  Run(3.0f);
  EXPECT_TRUE(records.empty());
  countdown->CancelCountdown();
  countdown->StartCountdown();
  Run(2.3f);
  EXPECT_EQ(records, std::vector<std::string>{"EndCountdownEvent"});
}

}  // namespace
