/*
 * Checks which UI object lies under a screen point, and that the answer follows changes to the
 * tree made between two queries. The fixture puts a small square over a larger one at the screen
 * centre; most tests change one thing and ask again which of the two is hit. Canvases are compared
 * by sorting order first and then by their place in the hierarchy, and within a canvas later
 * siblings lie above earlier ones with their children. Many queries follow a change with no frame
 * between, so a result kept from before must not be used again.
 */
#include <functional>
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

class Raycast : public UiFixture {
 protected:
  // Two overlapping squares at the centre; `top` is drawn later, so it lies above `bottom`.
  void SetUp() override {
    // The base provides the canvas on which both squares are made as siblings. They reach 100 and
    // 50 pixels from the centre, so a point 80 to the side is on the bottom square only.
    UiFixture::SetUp();
    bottom = ImageElement("Bottom", {.size = {200, 200}});
    top = ImageElement("Top", {.size = {100, 100}});
  }
  GameObject* Hit(Vector2 p) { return UiRaycaster::RaycastTop(world, p); }

  Image* bottom = nullptr;
  Image* top = nullptr;
  const Vector2 centre{360, 640};
};

TEST_F(Raycast, PicksTheTopmostTarget) {
  EXPECT_EQ(Hit(centre), &top->gameObject());
  EXPECT_EQ(Hit(centre + Vector2(80, 0)), &bottom->gameObject()) << "outside the top square";
  EXPECT_EQ(Hit({10, 10}), nullptr);
  // The full list runs from the topmost hit downwards, so its first entry is the one that
  // RaycastTop gives.
  auto all = UiRaycaster::RaycastAll(world, centre);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].gameObject.Get(), &top->gameObject());
  EXPECT_EQ(all[1].gameObject.Get(), &bottom->gameObject());
}

TEST_F(Raycast, SkipsWhatCannotBeHit) {
  struct Case {
    const char* what;
    // Each pair must leave the scene as it found it, since all cases share the same two squares.
    std::function<void()> make, undo;
  };
  // Added once before the loop, so that its case only changes a flag. With its default settings
  // the group leaves the square hittable, as the check after each undo shows.
  CanvasGroup* group = top->gameObject().AddComponent<CanvasGroup>();
  Case cases[] = {
      {"not a raycast target", [&] { top->raycastTarget = false; }, [&] { top->raycastTarget = true; }},
      {"graphic switched off", [&] { top->SetEnabled(false); }, [&] { top->SetEnabled(true); }},
      {"object inactive", [&] { top->gameObject().SetActive(false); }, [&] { top->gameObject().SetActive(true); }},
      {"group blocks no raycasts", [&] { group->blocksRaycasts = false; }, [&] { group->blocksRaycasts = true; }},
      {"canvas switched off", [&] { canvas->SetEnabled(false); }, [&] { canvas->SetEnabled(true); }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    GameObject* hit = Hit(centre);
    // Both squares are on this canvas, so switching it off leaves nothing to hit. In the other
    // cases only the top square drops out and the ray goes on to the bottom one.
    if (std::string(c.what) == "canvas switched off") EXPECT_EQ(hit, nullptr);
    else EXPECT_EQ(hit, &bottom->gameObject());
    c.undo();
    EXPECT_EQ(Hit(centre), &top->gameObject());
  }
}

TEST_F(Raycast, AnInvisibleGroupStillBlocks) {
  // Being drawn and being hit are separate: alpha 0 takes the image out of the draw list, but only
  // blocksRaycasts takes it out of the raycast.
  top->gameObject().AddComponent<CanvasGroup>()->alpha = 0.0f;
  EXPECT_EQ(Hit(centre), &top->gameObject());
}

TEST_F(Raycast, HigherSortingOrderWinsWhateverTheCreationOrder) {
  Canvas* back = MakeCanvas("Back", -5);
  ImageElement("BackImage", {.size = {400, 400}}, &back->gameObject());
  Canvas* front = MakeCanvas("Front", 5);
  Image* over = ImageElement("FrontImage", {.size = {50, 50}}, &front->gameObject());
  // The image sizes are nested so that each point tells the layers apart. 40 to the side is past
  // the front image (25) but on the top square (50), and 150 is past the bottom square (100) but
  // on the back image (200).
  EXPECT_EQ(Hit(centre), &over->gameObject());
  EXPECT_EQ(Hit(centre + Vector2(40, 0)), &top->gameObject()) << "main canvas (0) above Back (-5)";
  EXPECT_EQ(Hit(centre + Vector2(150, 0)), &back->gameObject().transform().GetChild(0)->gameObject());
  // The new order must count at the next query, without a frame. At -10 the front canvas falls
  // even below Back at -5.
  front->sortingOrder = -10;
  EXPECT_EQ(Hit(centre), &top->gameObject());
}

TEST_F(Raycast, ALaterSiblingLiesAboveAnEarlierOnesChildren) {
  Image* child = ImageElement("Child", {.size = {100, 100}}, &bottom->gameObject());
  // The order is Bottom, Child, Top: an element's children come straight after it and before its
  // next sibling.
  EXPECT_EQ(Hit(centre), &top->gameObject());
  // Now the order is Top, Bottom, Child, so the child, last in the walk, is the one hit.
  top->transform().SetAsFirstSibling();
  EXPECT_EQ(Hit(centre), &child->gameObject());
}

// Root canvases of one sorting order are taken in hierarchy order, and the order follows every change of the
// hierarchy between two sorts: sibling moves, a parent changed, an earlier root gone, a root made.
TEST_F(Raycast, EqualOrdersFollowTheHierarchyAsItChangesBetweenSorts) {
  GameObject* holderA = world.CreateGameObject("HolderA");
  GameObject* holderB = world.CreateGameObject("HolderB");
  Canvas* a = world.CreateGameObject("A", &holderA->transform())->AddComponent<Canvas>();
  Canvas* b = world.CreateGameObject("B", &holderA->transform())->AddComponent<Canvas>();
  Canvas* c = world.CreateGameObject("C", &holderB->transform())->AddComponent<Canvas>();
  // Filled in by one step and used by a later one, which is why the step functions capture by
  // reference.
  GameObject* dropped = nullptr;
  Canvas* late = nullptr;
  struct Step {
    const char* change;
    std::function<void()> apply;
    // A function rather than a ready list, because late is still null when the table is built. It
    // is called only after the step's change has been made.
    std::function<std::vector<Canvas*>()> expected;
  };
  // The steps build on each other, so each expected order is the result of all changes up to that
  // row. Do not reorder or drop one without working out the rows after it again.
  const std::vector<Step> steps = {
      {"as made", [] {}, [&] { return std::vector<Canvas*>{canvas, a, b, c}; }},
      {"B before A", [&] { b->transform().SetAsFirstSibling(); }, [&] { return std::vector<Canvas*>{canvas, b, a, c}; }},
      {"A under HolderB, after C", [&] { a->transform().SetParent(&holderB->transform()); },
       [&] { return std::vector<Canvas*>{canvas, b, c, a}; }},
      {"A first under HolderB", [&] { a->transform().SetAsFirstSibling(); },
       [&] { return std::vector<Canvas*>{canvas, b, a, c}; }},
      {"a root made before HolderA goes",
       [&] {
         // This object carries no canvas, so the expected order stays the same although every root
         // behind it moves up by one index. A later step destroys it and shifts them back.
         dropped = world.CreateGameObject("Dropped");
         dropped->transform().SetSiblingIndex(0);
       },
       [&] { return std::vector<Canvas*>{canvas, b, a, c}; }},
      {"the main canvas's root moves last", [&] { canvas->transform().SetAsLastSibling(); },
       [&] { return std::vector<Canvas*>{b, a, c, canvas}; }},
      {"the first root gone", [&] { world.DestroyImmediate(dropped); },
       [&] { return std::vector<Canvas*>{b, a, c, canvas}; }},
      {"a canvas made at the front",
       [&] {
         late = MakeCanvas("Late", 0);
         late->transform().SetAsFirstSibling();
       },
       [&] { return std::vector<Canvas*>{late, b, a, c, canvas}; }},
      {"HolderA emptied and gone", [&] {
         // B has to leave HolderA first, or it would be destroyed along with it. It joins HolderB
         // as the last child, after A and C, which gives A, C, B.
         b->transform().SetParent(&holderB->transform());
         world.DestroyImmediate(holderA);
       },
       [&] { return std::vector<Canvas*>{late, a, c, b, canvas}; }},
  };
  for (const Step& step : steps) {
    step.apply();
    // Asking after each step also leaves a sorted result behind, which the next change has to make
    // out of date.
    EXPECT_EQ(UiSystem::Of(world).SortedRootCanvases(), step.expected()) << step.change;
  }
}

TEST_F(Raycast, TextIsNotATargetUnlessAsked) {
  // The label is made last and is larger than both squares, so it would win at the centre if text
  // were a target by default.
  auto* label = Element("Label", {.size = {300, 300}})->AddComponent<Text>();
  label->text = "Over everything";
  EXPECT_EQ(Hit(centre), &top->gameObject());
  label->raycastTarget = true;
  EXPECT_EQ(Hit(centre), &label->gameObject());
}

TEST_F(Raycast, PointerOverUi) {
  EXPECT_FALSE(events->IsPointerOverGameObject()) << "no input processed yet";
  Move(centre);
  Frame();
  EXPECT_TRUE(events->IsPointerOverGameObject());
  Move({10, 10});
  Frame();
  EXPECT_FALSE(events->IsPointerOverGameObject());
  Move(centre);
  Frame();
  // No frame runs after the two objects are switched off. The last pointer position must be tested
  // against the present tree and not answered from the last frame's hit.
  top->gameObject().SetActive(false);
  bottom->gameObject().SetActive(false);
  EXPECT_FALSE(events->IsPointerOverGameObject()) << "against the canvases as they are now";
}

TEST_F(Raycast, CurrentEventSystem) {
  EXPECT_EQ(EventSystem::current(), events);
  events->SetEnabled(false);
  // A disabled event system is not the current one, and enabling it brings it back without a frame
  // between.
  EXPECT_EQ(EventSystem::current(), nullptr);
  events->SetEnabled(true);
  EXPECT_EQ(EventSystem::current(), events);
  world.DestroyImmediate(&events->gameObject());
  EXPECT_EQ(EventSystem::current(), nullptr);
}

}  // namespace

// The walks keep what they found on each object until UI components are made or destroyed; every such
// change between two walks must show in the second.
TEST_F(Raycast, ComponentsMadeOrDestroyedBetweenWalksAreSeen) {
  struct Case {
    const char* what;
    // Undoing destroys only the component. In the first case the bare element stays in front of
    // the squares, and the later cases check as well that it is not hit without its image.
    std::function<Object*()> make;  // returns what to destroy to undo it
    const char* hitWhileMade;
  };
  Case cases[] = {
      {"image added to a bare element", [&]() -> Object* { return Element("Late", {.size = {50, 50}})->AddComponent<Image>(); },
       "Late"},
      {"group that blocks raycasts added",
       [&]() -> Object* {
         auto* g = top->gameObject().AddComponent<CanvasGroup>();
         g->blocksRaycasts = false;
         return g;
       },
       "Bottom"},
      {"switched-off nested canvas added",
       [&]() -> Object* {
         auto* c = top->gameObject().AddComponent<Canvas>();
         c->SetEnabled(false);
         return c;
       },
       "Bottom"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This query is also the first walk, which makes the tree's present state known before the
    // change. Without it the case would not test a change between two walks.
    ASSERT_EQ(Hit(centre), &top->gameObject());
    Object* made = c.make();
    GameObject* hit = Hit(centre);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->name(), c.hitWhileMade);
    // Destroying the component has to be noticed just like making it, so the top square must be
    // hit again at once.
    world.DestroyImmediate(made);
    EXPECT_EQ(Hit(centre), &top->gameObject());
  }
  // An object destroyed and another made in its place (perhaps at the same address) is a new object.
  world.DestroyImmediate(&top->gameObject());
  EXPECT_EQ(Hit(centre), &bottom->gameObject());
  Element("Again", {.size = {100, 100}});
  EXPECT_EQ(Hit(centre), &bottom->gameObject()) << "no graphic on the new element";
  GameObject* again = Element("Again2", {.size = {100, 100}});
  again->AddComponent<Image>();
  EXPECT_EQ(Hit(centre), again);
}
