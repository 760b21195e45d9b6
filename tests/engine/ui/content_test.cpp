/*
 * Checks that UI components can be filled from JSON and that events run the operations bound to
 * them by name. Content takes one path: the registry finds the type, ParseObject reads the JSON
 * and collects errors with their paths, ApplyEarly writes into the live component, and ApplyLate
 * follows with a lookup for the objects that the content names. MenuScreen is the target of the
 * bound calls and records what reaches it, so the event tests can compare both the values and
 * their order.
 */
#include <gtest/gtest.h>

#include "engine/core/operations.h"
#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/physics/collision.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/toggle.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

// Reads one component's fields from JSON into a live instance; returns the load errors.
template <class T>
ContentErrorList Load(const char* typeName, const char* json, T& into) {
  ContentErrorList errors;
  ParseContext ctx(errors, "test.json");
  const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
  EXPECT_NE(info, nullptr) << typeName;
  // EXPECT_NE lets the function go on, and the ASSERT macros can't be used in a function that
  // returns a value, so a missing type has to be caught here before `info` is used.
  if (!info) return errors;
  auto parsed = info->ParseObject(Json::parse(json), ctx, "/components/0");
  // Nothing is written when the parse yields no object. The early step is enough here, since these
  // fields refer to no other objects.
  if (parsed) parsed->ApplyEarly(info->InstanceOf(&into));
  return errors;
}

TEST(UiContent, ImageFieldsIncludingTheGraphicBase) {
  World world;
  auto* image = world.CreateGameObject("I")->AddComponent<Image>();
  auto errors = Load("Image", R"({"color": "#FF000080", "raycastTarget": false, "sprite": "ring",
                                  "imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 1.5})",
                     *image);
  ASSERT_TRUE(errors.empty()) << errors.ToString();
  EXPECT_FALSE(image->raycastTarget);
  // The last two hex digits of the colour are its alpha: 80 is 128 of 255, about 0.502.
  EXPECT_NEAR(image->color.a, 128.0f / 255.0f, 1e-3f);
  EXPECT_EQ(image->sprite, Sprite(SpriteShape::Ring));
  EXPECT_EQ(image->type, Image::Type::Filled);
  EXPECT_EQ(image->fillMethod, Image::FillMethod::Radial360);
  EXPECT_EQ(image->fillOrigin, 2);
  EXPECT_EQ(image->fillAmount(), 1.0f) << "kept within 0..1";
}

TEST(UiContent, RectTransformAndText) {
  World world;
  GameObject* go = world.CreateGameObject("T");
  auto* rt = go->AddComponent<RectTransform>();
  auto errors = Load("RectTransform", R"({"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                          "sizeDelta": [0, 120], "anchoredPosition": [0, -40]})",
                     *rt);
  ASSERT_TRUE(errors.empty()) << errors.ToString();
  EXPECT_EQ(rt->anchorMin(), Vector2(0, 1));
  EXPECT_EQ(rt->sizeDelta(), Vector2(0, 120));
  EXPECT_EQ(rt->anchoredPosition(), Vector2(0, -40));
  auto* text = go->AddComponent<Text>();
  errors = Load("Text", R"({"text": "Level 3", "fontSize": 48, "alignment": "MiddleCenter", "bold": true})", *text);
  ASSERT_TRUE(errors.empty()) << errors.ToString();
  EXPECT_EQ(text->text, "Level 3");
  EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
  EXPECT_TRUE(text->bold);
}

TEST(UiContent, AnUnknownSpriteNamesTheChoices) {
  World world;
  auto* image = world.CreateGameObject("I")->AddComponent<Image>();
  auto errors = Load("Image", R"({"sprite": "moon"})", *image);
  ASSERT_EQ(errors.size(), 1u);
  const ContentError& e = errors.errors()[0];
  // The path is the one Load passes in, with the field's name added, so an error leads straight to
  // the faulty value.
  EXPECT_EQ(e.path, "/components/0/sprite");
  EXPECT_NE(e.message.find("unknown sprite 'moon'"), std::string::npos) << e.message;
  EXPECT_NE(e.message.find("rounded_rect"), std::string::npos) << e.message;
  errors = Load("Image", R"({"fillMethod": "Diagonal"})", *image);
  EXPECT_EQ(errors.size(), 1u) << "unknown enum value";
}

}  // namespace

namespace {

// Target of the bound calls. Its operations take nothing, a string, a bool, a changeable event and
// a constant collision, so a test can pair each with an argument that fits or one that doesn't.
struct MenuScreen : Component {
  int requests = 0;
  std::string last;
  std::vector<std::string> heard;  // what the runtime-argument operations received, in order
  void UserRequestGoToMainMenu() { ++requests; }
  void UserRequestLevel(const std::string& s) { last = s; }
  void UserRequestSetMusic(bool on) { heard.push_back(on ? "music on" : "music off"); }
  void UserRequestAim(PointerEventData& d) {
    // The cast makes the text "aim at 420"; to_string on the float would give "420.000000".
    heard.push_back("aim at " + std::to_string(static_cast<int>(d.position.y)));
    d.Use();
  }
  void OnHit(const Collision& c) { heard.push_back("hit with " + std::to_string(c.contacts.size()) + " points"); }
};
// Bound calls hold the operation's name as text, so a method can be reached only after it is
// registered. A name that isn't registered is refused when content loads.
ENGINE_REGISTER_OPERATION(MenuScreen, UserRequestGoToMainMenu);
ENGINE_REGISTER_OPERATION(MenuScreen, UserRequestLevel);
ENGINE_REGISTER_OPERATION(MenuScreen, UserRequestSetMusic);
ENGINE_REGISTER_OPERATION(MenuScreen, UserRequestAim);
ENGINE_REGISTER_OPERATION(MenuScreen, OnHit);

// Builds in code the binding that content would describe in JSON. Leaving out the argument gives a
// default CallArgument, which suits operations without parameters.
PersistentCall Call(GameObject* target, const char* operation, CallArgument argument = {}) {
  PersistentCall call;
  call.target = target;
  call.operation = operation;
  call.argument = std::move(argument);
  return call;
}

TEST(UiContent, ButtonCallsBoundInContentRunTheNamedOperation) {
  World world;
  GameObject* screen = world.CreateGameObject("Screen");
  auto* menu = screen->AddComponent<MenuScreen>();
  auto* button = world.CreateGameObject("Button")->AddComponent<Button>();
  PersistentCall plain = Call(screen, "UserRequestGoToMainMenu");
  button->onClick.SetPersistentCalls({plain, Call(screen, "UserRequestLevel", {std::string("3")})});
  int codeListener = 0;
  button->onClick.AddListener(nullptr, "code", [&] {
    EXPECT_EQ(menu->requests, 1) << "calls bound in content come first";
    ++codeListener;
  });
  button->onClick.Invoke();
  EXPECT_EQ(menu->requests, 1);
  EXPECT_EQ(menu->last, "3");
  EXPECT_EQ(codeListener, 1);
  button->onClick.RemoveAllListeners();  // the listener reads `menu`, which is destroyed below

  LogCapture capture;
  // The operation takes nothing, so the fixed int 5 matches no component. The call is logged and
  // skipped, and the request count stays at 1.
  button->onClick.SetPersistentCalls({Call(screen, "UserRequestGoToMainMenu", {5})});
  button->onClick.Invoke();
  EXPECT_TRUE(capture.Contains("Bound call 'UserRequestGoToMainMenu': no component on 'Screen' takes it with an int"));
  EXPECT_EQ(menu->requests, 1);
  // `plain` still refers to the destroyed object, and Invoke has to notice that and log it. `menu`
  // belonged to that object, so nothing from here on may read it.
  world.DestroyImmediate(screen);
  button->onClick.SetPersistentCalls({plain});
  button->onClick.Invoke();
  EXPECT_TRUE(capture.Contains("Bound call 'UserRequestGoToMainMenu': its target object is gone"));
}

// Each event kind hands its own runtime value to calls bound {"fromEvent": true}; a fixed argument wins over
// the event's value when the call names one; an operation that does not take the event's type is an error.
TEST(UiContent, BoundCallsCanReceiveTheEventsRuntimeArgument) {
  World world;
  GameObject* screen = world.CreateGameObject("Screen");
  auto* menu = screen->AddComponent<MenuScreen>();
  // Holds no fixed value; the true asks for whatever value the event passes when it is invoked.
  const CallArgument fromEvent{{}, true};

  auto* toggle = world.CreateGameObject("Music")->AddComponent<Toggle>();
  toggle->onValueChanged.SetPersistentCalls({Call(screen, "UserRequestSetMusic", fromEvent)});
  // Going off and then on gives two changes of value, so the operation hears false first and true
  // second.
  toggle->SetIsOn(false);
  toggle->SetIsOn(true);

  auto* trigger = world.CreateGameObject("AimBar")->AddComponent<EventTrigger>();
  trigger->onDrag.SetPersistentCalls({Call(screen, "UserRequestAim", fromEvent)});
  PointerEventData drag;
  drag.position = {10.0f, 420.0f};
  trigger->OnDrag(drag);
  EXPECT_TRUE(drag.used) << "the handler got the event itself, not a copy";

  // One event serves both kinds of call: OnHit takes the collision, while the second call gets its
  // fixed true although the event carries no bool. That adds "hit with 2 points" and then "music
  // on" to the list.
  BoundEvent<const Collision&> onCollision;
  onCollision.SetPersistentCalls(
      {Call(screen, "OnHit", fromEvent), Call(screen, "UserRequestSetMusic", {true})});
  Collision collision;
  collision.contacts.resize(2);
  onCollision.Invoke(collision);

  EXPECT_EQ(menu->heard, (std::vector<std::string>{"music off", "music on", "aim at 420", "hit with 2 points",
                                                     "music on"}));

  LogCapture capture;
  // First the event passes a bool where OnHit wants a collision, then an event without a value is
  // asked to supply one. Neither call runs, so the list keeps its 5 entries.
  BoundEvent<bool> wrongType;
  wrongType.SetPersistentCalls({Call(screen, "OnHit", fromEvent)});
  wrongType.Invoke(true);
  EXPECT_TRUE(capture.Contains("Bound call 'OnHit': no component on 'Screen' takes it with a bool argument"));
  BoundEvent<> noArgument;
  noArgument.SetPersistentCalls({Call(screen, "UserRequestSetMusic", fromEvent)});
  noArgument.Invoke();
  EXPECT_TRUE(capture.Contains("Bound call 'UserRequestSetMusic': no component on 'Screen' takes it with no argument"));
  EXPECT_EQ(menu->heard.size(), 5u);
}

// One JSON argument and what reading it should give. `value` and `fromEvent` are compared only in
// rows without an error text.
struct ArgumentCase {
  const char* json;
  FixedArgument value;
  bool fromEvent;
  const char* error;  // part of the message, "" when the argument is valid
};

TEST(UiContent, BoundCallArgumentsReadFromContent) {
  // A whole number reads as an int and must fit in one: 4000000000 is above the 32-bit maximum of
  // 2147483647 and is refused, not wrapped. An object is accepted as {"fromEvent": true}, but not
  // with the number 1 in place of true.
  const ArgumentCase cases[] = {
      {R"(3)", 3, false, ""},
      {R"(2.5)", 2.5f, false, ""},
      {R"("easy")", std::string("easy"), false, ""},
      {R"(true)", true, false, ""},
      {R"(null)", std::monostate{}, false, ""},
      {R"({"fromEvent": true})", std::monostate{}, true, ""},
      {R"({"fromEvent": 1})", {}, false, "expected an int, a float, a string, a bool"},
      {R"({"value": 3})", {}, false, "found an object"},
      {R"([1])", {}, false, "found an array"},
      {R"(4000000000)", {}, false, "out of range for an int"},
      {R"(-4000000000)", {}, false, "out of range for an int"},
  };
  const TypeInfo* info = TypeRegistry::Instance().Find("Toggle");
  ASSERT_NE(info, nullptr);
  for (const ArgumentCase& c : cases) {
    SCOPED_TRACE(c.json);
    World world;
    GameObject* go = world.CreateGameObject("Screen");
    go->AddComponent<MenuScreen>();
    auto* toggle = go->AddComponent<Toggle>();
    ContentErrorList errors;
    // The context holds a plain pointer to this list, so the list is declared first and outlives
    // it.
    std::vector<ObjectRefCheck> refs;
    ParseContext ctx(errors, "screen.json");
    ctx.objectRefs = &refs;
    std::string json = std::string(R"({"onValueChanged": [{"target": "#", "operation": "UserRequestSetMusic",
                                          "argument": )") + c.json + "}]}";
    auto parsed = info->ParseObject(Json::parse(json), ctx, "/components/1");
    // A row with an error text must give exactly one error, placed at the argument of the first
    // call. There is nothing to apply then, so the rest of the loop is skipped.
    if (*c.error) {
      ASSERT_EQ(errors.size(), 1u) << errors.ToString();
      EXPECT_EQ(errors.errors()[0].path, "/components/1/onValueChanged/0/argument");
      EXPECT_NE(errors.errors()[0].message.find(c.error), std::string::npos) << errors.errors()[0].message;
      continue;
    }
    ASSERT_TRUE(errors.empty()) << errors.ToString();
    ASSERT_TRUE(parsed.has_value());
    // Looks objects up in a world of one: an empty path gives that object and other paths give
    // null. Unresolved fails the test, so a target that can't be found does not pass unnoticed.
    struct Root : ApplyContext {
      GameObject* root;
      explicit Root(GameObject* r) : root(r) {}
      GameObject* FindObject(std::string_view path) const override { return path.empty() ? root : nullptr; }
      void Unresolved(const ObjectRefSpec& ref, const std::string&) const override { ADD_FAILURE() << ref.text; }
    } root(go);
    // The early step comes first and needs no lookup; the late one gets `root` to find the call's
    // target.
    parsed->ApplyEarly(info->InstanceOf(toggle));
    parsed->ApplyLate(info->InstanceOf(toggle), root);
    ASSERT_EQ(toggle->onValueChanged.persistentCalls().size(), 1u);
    const CallArgument& a = toggle->onValueChanged.persistentCalls()[0].argument;
    // The type held counts as well as the value, so an int 3 read as a float would fail.
    EXPECT_EQ(a.value, c.value);
    EXPECT_EQ(a.fromEvent, c.fromEvent);
  }
}

TEST(UiContent, AnUnregisteredOperationIsALoadError) {
  World world;
  auto* button = world.CreateGameObject("B")->AddComponent<Button>();
  ContentErrorList errors;
  std::vector<ObjectRefCheck> refs;
  ParseContext ctx(errors, "screen.json");
  ctx.objectRefs = &refs;
  const TypeInfo* info = TypeRegistry::Instance().Find("Button");
  ASSERT_NE(info, nullptr);
  auto parsed = info->ParseObject(
      Json::parse(R"({"onClick": [{"target": "#", "operation": "UserRequestNothing"}], "interactable": false})"), ctx,
      "/components/1");
  // The valid "interactable" field doesn't rescue the object: one bad operation leaves no parsed
  // result, so a button can't end up half filled.
  EXPECT_FALSE(parsed.has_value());
  ASSERT_EQ(errors.size(), 1u) << errors.ToString();
  EXPECT_EQ(errors.errors()[0].path, "/components/1/onClick/0/operation");
  EXPECT_NE(errors.errors()[0].message.find("UserRequestNothing"), std::string::npos);
  (void)button;
}

}  // namespace
