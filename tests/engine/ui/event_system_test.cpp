/*
 * Feeds mouse and touch input into the UI event system and checks which handlers run, in what
 * order and with which positions. Input sent between two Frame() calls falls into the same frame,
 * so the place of those calls decides how a press, its moves and its release are cut up. The first
 * fixture puts a Recorder on the lower half of the screen, under a picture without handlers, and
 * compares its log with the expected sequence. The second has a Button whose listener counts
 * clicks, and covers when a click fires, is cancelled or is blocked, and how the button is tinted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/execute_events.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Records every pointer event it gets, with the pointer movement of drags.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  std::vector<std::string> log;
  // Gains one entry for each "drag" in the log, in the same order.
  std::vector<Vector2> dragDeltas;
  // The x stays negative until an event arrives, so a missing event cannot pass for one at a real
  // screen position.
  Vector2 downAt{-1.0f}, endAt{-1.0f};
  void OnPointerDown(PointerEventData& d) override {
    log.push_back("down");
    downAt = d.position;
  }
  void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
  void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
  void OnDrag(PointerEventData& d) override {
    log.push_back("drag");
    dragDeltas.push_back(d.delta);
  }
  void OnEndDrag(PointerEventData& d) override {
    log.push_back("end");
    endAt = d.position;
  }
};

using Strings = std::vector<std::string>;

class Events : public UiFixture {
 protected:
  void SetUp() override {
    // Has to come first: the elements made below are placed in the world and canvas that the base
    // fixture sets up.
    UiFixture::SetUp();
    // Input area on the lower half with the recorder; a picture on it without handlers, so events bubble.
    area = Element("InputArea", {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    area->AddComponent<Image>();
    recorder = area->AddComponent<Recorder>();
    ImageElement("Picture", {.size = {200, 200}, .position = {0, 0}}, area);
  }
  GameObject* area = nullptr;
  Recorder* recorder = nullptr;
  // The middle of the lower half of a 720 x 1280 screen, so the press lands on the picture and not
  // directly on the recorder's own object.
  const Vector2 onPicture{360, 320};
};

TEST_F(Events, ADragSequenceGoesToTheNearestHandlerWithPixelDeltas) {
  events->pixelDragThreshold = 0;
  Down(onPicture);
  Frame();
  Move(onPicture + Vector2(0, 50));
  Frame();
  Move(onPicture + Vector2(-5, 130));
  Frame();
  Up(onPicture + Vector2(-5, 130));
  Frame();
  EXPECT_EQ(recorder->log, (Strings{"down", "begin", "drag", "drag", "up", "click", "end"}));
  // Each delta is measured from the previous position, not from the press: (-5, 130) less (0, 50)
  // is (-5, 80). The click still comes after a drag, since the press and the release reach the
  // same handler.
  EXPECT_EQ(recorder->dragDeltas, (std::vector<Vector2>{{0, 50}, {-5, 80}}));
}

TEST_F(Events, MovementBelowTheThresholdIsKeptForTheFirstDrag) {
  events->pixelDragThreshold = 10;
  Down(onPicture);
  Frame();
  Move(onPicture + Vector2(0, 6));
  Frame();
  EXPECT_EQ(recorder->log, (Strings{"down"})) << "no drag below the threshold";
  Move(onPicture + Vector2(0, 30));
  Frame();
  Move(onPicture + Vector2(0, 31));
  Frame();
  EXPECT_EQ(recorder->log, (Strings{"down", "begin", "drag", "drag"}));
  // The first delta is the full 30 from the press point, including the 6 pixels held back earlier.
  // Once the drag has begun the threshold no longer applies, so a single pixel is reported too.
  EXPECT_EQ(recorder->dragDeltas, (std::vector<Vector2>{{0, 30}, {0, 1}}));
}

TEST_F(Events, MovementInTheReleaseFrameIsDraggedBeforeTheEnd) {
  events->pixelDragThreshold = 0;
  Down(onPicture);
  Frame();
  // The move and the release share a frame, so the drag must both begin and report its 40 pixels
  // before "up" is sent.
  Move(onPicture + Vector2(0, 40));
  Up(onPicture + Vector2(0, 40));
  Frame();
  EXPECT_EQ(recorder->log, (Strings{"down", "begin", "drag", "up", "click", "end"}));
  EXPECT_EQ(recorder->dragDeltas, (std::vector<Vector2>{{0, 40}}));
}

TEST_F(Events, TheDragStaysWithThePressedObjectWhereverThePointerGoes) {
  events->pixelDragThreshold = 0;
  auto* otherRecorder = Element("Other", {{0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})->AddComponent<Recorder>();
  // The second recorder has a graphic of its own under the pointer at the release, so its empty
  // log shows that the drag did not change hands.
  otherRecorder->gameObject().AddComponent<Image>();
  Down(onPicture);
  Frame();
  Move({360, 1000});  // over the upper half
  Frame();
  Up({360, 1000});
  Frame();
  EXPECT_EQ(recorder->log, (Strings{"down", "begin", "drag", "up", "end"})) << "no click: released elsewhere";
  EXPECT_TRUE(otherRecorder->log.empty());
}

TEST_F(Events, ATapInOneFrameIsAPressAndAClick) {
  Down(onPicture);
  Up(onPicture);
  Frame();
  EXPECT_EQ(recorder->log, (Strings{"down", "up", "click"}));
}

// However the frames cut a press, its moves and its release, the handlers see one press where the button (or the
// finger) went down and one drag with every step of its travel, ended where it came up.
TEST_F(Events, ADragKeepsItsPressPointAndTravelHoweverTheFramesCutIt) {
  using T = InputEventType;
  struct Step {
    T type;
    float dy;  // above the press point
  };
  // Each inner list of `frames` holds the events sent before one Frame() call, and an empty one is
  // a frame without input. `deltas` lists the drags expected over the whole case. The drag
  // threshold is not set here, so the first move after each press is long, at least 100 pixels.
  struct Case {
    const char* name;
    std::vector<std::vector<Step>> frames;
    std::vector<Vector2> deltas;
  };
  const std::vector<Case> cases = {
      {"all in one frame", {{{T::PointerDown, 0}, {T::PointerMove, 100}, {T::PointerMove, 300}, {T::PointerUp, 300}}},
       {{0, 100}, {0, 200}}},
      {"each in a frame of its own",
       {{{T::PointerDown, 0}}, {{T::PointerMove, 100}}, {{T::PointerMove, 300}}, {{T::PointerUp, 300}}},
       {{0, 100}, {0, 200}}},
      {"the press and the whole move in one frame, the release later",
       {{{T::PointerDown, 0}, {T::PointerMove, 300}}, {}, {{T::PointerUp, 300}}},
       {{0, 300}}},
      {"the moves and the release in one long frame after the press",
       {{{T::PointerDown, 0}}, {{T::PointerMove, 100}, {T::PointerMove, 200}, {T::PointerMove, 300}, {T::PointerUp, 300}}},
       {{0, 100}, {0, 100}, {0, 100}}},
      {"the pointer came from below in the press's frame",
       {{{T::PointerMove, -50}, {T::PointerDown, 0}, {T::PointerMove, 300}}, {{T::PointerUp, 300}}},
       {{0, 300}}},
      {"up and back down within a frame", {{{T::PointerDown, 0}, {T::PointerMove, 200}, {T::PointerMove, 100}}, {{T::PointerUp, 100}}},
       {{0, 200}, {0, -100}}},
      {"released further on than the last move", {{{T::PointerDown, 0}, {T::PointerMove, 150}, {T::PointerUp, 300}}},
       {{0, 150}, {0, 150}}},
  };
  // Every case runs with the mouse and then with a finger, and both must give the same log, deltas
  // and positions.
  for (const bool finger : {false, true})
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (finger ? " (a finger)" : " (the mouse)"));
    // One recorder serves all the cases, so the entries of the case before have to go first.
    recorder->log.clear();
    recorder->dragDeltas.clear();
    float last = 0.0f;
    for (const auto& frame : c.frames) {
      for (const Step& s : frame) {
        const Vector2 at = onPicture + Vector2(0, s.dy);
        Send(finger ? InputEvent::Touch(s.type, 0, at) : InputEvent::Pointer(s.type, at));
        // Ends up as the height of the release, which is the last step of every case.
        last = s.dy;
      }
      Frame();
    }
    Strings expected = {"down", "begin"};
    // One "drag" for each expected delta. A release beyond the last move adds one of its own: a
    // move to 150 and a release at 300 give 150 twice.
    expected.insert(expected.end(), c.deltas.size(), "drag");
    // A click is expected even at the furthest release, 300 above the press: that is off the
    // picture, but at height 620 it is still on the input area, which ends at 640.
    expected.insert(expected.end(), {"up", "click", "end"});
    EXPECT_EQ(recorder->log, expected);
    EXPECT_EQ(recorder->dragDeltas, c.deltas);
    EXPECT_EQ(recorder->downAt, onPicture) << "the press is where the button went down";
    EXPECT_EQ(recorder->endAt, onPicture + Vector2(0, last)) << "the drag ends where the button came up";
    EXPECT_FALSE(events->isPointerPressed());
    Move(onPicture);  // back for the next case, with the button up
    Frame();
  }
}

TEST_F(Events, APressReleasedAndPressedAgainInOneFrameIsATapThenAHeldPress) {
  Down(onPicture);
  Up(onPicture);
  Down(onPicture + Vector2(0, 20));
  Frame();
  // Both presses are replayed in order within the frame; looking only at the button's state at the
  // end of it would lose the first tap.
  EXPECT_EQ(recorder->log, (Strings{"down", "up", "click", "down"}));
  EXPECT_EQ(recorder->downAt, onPicture + Vector2(0, 20));
  EXPECT_TRUE(events->isPointerPressed());
  Up(onPicture + Vector2(0, 20));
  Frame();
  EXPECT_EQ(recorder->log, (Strings{"down", "up", "click", "down", "up", "click"}))
      << "the second press starts where it went down, so it has not moved";
}

TEST_F(Events, NothingHappensOverEmptyScreenOrWithoutAnEventSystem) {
  Tap({360, 1000});
  EXPECT_TRUE(recorder->log.empty());
  events->SetEnabled(false);
  // The same tap would reach the recorder with the event system enabled, so only switching that
  // off can explain the empty log.
  Tap(onPicture);
  EXPECT_TRUE(recorder->log.empty());
}

TEST_F(Events, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  struct Thrower : Component, IPointerDownHandler {
    void OnPointerDown(PointerEventData&) override { throw std::runtime_error("handler failed"); }
  };
  area->AddComponent<Thrower>();
  auto* after = area->AddComponent<Recorder>();
  // Exists before the tap, so that the error logged during it is captured.
  LogCapture capture;
  Tap(onPicture);
  EXPECT_TRUE(capture.Contains("handler failed"));
  EXPECT_EQ(after->log, (Strings{"down", "up", "click"})) << "a handler after the throwing one";
}

class ButtonClicks : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    button = ImageElement("Button", {.size = {200, 80}})->gameObject().AddComponent<Button>();
    // The owner and the name "count" identify this listener, which the last test relies on to
    // remove it with a different function.
    button->onClick.AddListener(this, "count", [this] { ++clicks; });
  }
  Button* button = nullptr;
  int clicks = 0;
  const Vector2 centre{360, 640};
};

TEST_F(ButtonClicks, FiresOncePerClick) {
  Down(centre);
  Frame();
  EXPECT_EQ(clicks, 0) << "not at the press";
  EXPECT_TRUE(button->IsPressed());
  // Extra frames while the button is held, and again after the release, show that neither holding
  // nor waiting adds a click.
  Frame();
  Up(centre);
  Frame();
  EXPECT_EQ(clicks, 1);
  Frame();
  EXPECT_EQ(clicks, 1);
  Tap(centre);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonClicks, NotWhenReleasedOutside) {
  Down(centre);
  Frame();
  // (10, 10) is far outside the 200 x 80 button around the centre of the screen.
  Move({10, 10});
  Up({10, 10});
  Frame();
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonClicks, NotWhenNotInteractable) {
  button->SetInteractable(false);
  Tap(centre);
  EXPECT_EQ(clicks, 0);
  button->SetInteractable(true);
  // The button's own switch is back on by now, so the group on the canvas is the only thing
  // blocking the second tap.
  auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap(centre);
  EXPECT_EQ(clicks, 0) << "a canvas group above turns it off too";
  group->interactable = true;
  Tap(centre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonClicks, FireOnPointerDownFiresAtThePressOnly) {
  button->fireOnPointerDown = true;
  Down(centre);
  Frame();
  EXPECT_EQ(clicks, 1);
  // The press has already counted, so the release must not count a second time.
  Up(centre);
  Frame();
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(false);
  Tap(centre);
  EXPECT_EQ(clicks, 1);
}

// The drag goes to the canvas's trigger and not to the pressed button, and that takes the click
// away. In the Events tests one object gets both the press and the drag, and keeps its click.
TEST_F(ButtonClicks, ADragThatBelongsToAParentCancelsTheClick) {
  events->pixelDragThreshold = 5;
  auto* scroller = canvas->gameObject().AddComponent<EventTrigger>();
  int drags = 0;
  scroller->onDrag.AddListener(this, "drag", [&](PointerEventData&) { ++drags; });
  Down(centre);
  Frame();
  // 20 pixels is past the threshold of 5 but still on the button, which reaches 40 from its
  // centre, so the missing click is due to the drag and not to a release outside.
  Move(centre + Vector2(0, 20));
  Frame();
  Up(centre + Vector2(0, 20));
  Frame();
  EXPECT_EQ(drags, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsPressed());
}

TEST_F(ButtonClicks, PressTintsTheTargetGraphic) {
  Graphic* g = button->targetGraphic.Get();
  ASSERT_NE(g, nullptr) << "the graphic on the same object";
  Frame();
  EXPECT_EQ(g->crossFadeColor(), button->colors.normalColor);
  Down(centre);
  Frame();
  EXPECT_EQ(g->crossFadeColor(), button->colors.pressedColor);
  Up(centre);
  Frame();
  // Only requires that the pressed tint is gone and leaves open which colour follows.
  EXPECT_NE(g->crossFadeColor(), button->colors.pressedColor);
  button->SetInteractable(false);
  // No frame runs in between, so SetInteractable itself has to apply the disabled tint.
  EXPECT_EQ(g->crossFadeColor(), button->colors.disabledColor);
}

TEST_F(ButtonClicks, RemovingAFreshlyBoundListenerRemovesTheEarlierOne) {
  // The new listener has an empty function but the same owner and name, and those two decide the
  // match.
  button->onClick.RemoveListener(UiEvent<>::Listener::Make(this, "count", [] {}));
  Tap(centre);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->onClick.listenerCount(), 0u);
}

}  // namespace
