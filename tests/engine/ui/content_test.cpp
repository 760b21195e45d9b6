#include <gtest/gtest.h>

#include "engine/anim/animation_events.h"
#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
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
  if (!info) return errors;
  auto parsed = info->ParseObject(Json::parse(json), ctx, "/components/0");
  if (parsed) parsed->ApplyEarly(info->InstanceOf(&into));
  return errors;
}

TEST(UiContent, ImageFieldsIncludingTheGraphicBase) {
  World world;
  auto* image = world.CreateGameObject("I")->AddComponent<Image>();
  auto errors = Load("Image", R"({"color": "#FF000080", "raycastTarget": false, "sprite": "revolver_cylinder",
                                  "imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 1.5})",
                     *image);
  ASSERT_TRUE(errors.empty()) << errors.ToString();
  EXPECT_FALSE(image->raycastTarget);
  EXPECT_NEAR(image->color.a, 128.0f / 255.0f, 1e-3f);
  EXPECT_EQ(image->sprite, Sprite(SpriteShape::RevolverCylinder));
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
  EXPECT_EQ(e.path, "/components/0/sprite");
  EXPECT_NE(e.message.find("unknown sprite 'moon'"), std::string::npos) << e.message;
  EXPECT_NE(e.message.find("revolver_cylinder"), std::string::npos) << e.message;
  errors = Load("Image", R"({"fillMethod": "Diagonal"})", *image);
  EXPECT_EQ(errors.size(), 1u) << "unknown enum value";
}

}  // namespace

namespace {

struct MenuScreen : Component {
  int requests = 0;
  std::string last;
  void UserRequestGoToMainMenu() { ++requests; }
  void UserRequestLevel(const std::string& s) { last = s; }
};
const bool MENU_OPS = AnimationEvents::Register<MenuScreen>("UserRequestGoToMainMenu", &MenuScreen::UserRequestGoToMainMenu) &&
                      AnimationEvents::Register<MenuScreen>("UserRequestLevel", &MenuScreen::UserRequestLevel);

TEST(UiContent, ButtonCallsBoundInContentRunTheNamedOperation) {
  ASSERT_TRUE(MENU_OPS);
  World world;
  GameObject* screen = world.CreateGameObject("Screen");
  auto* menu = screen->AddComponent<MenuScreen>();
  auto* button = world.CreateGameObject("Button")->AddComponent<Button>();
  PersistentCall plain;
  plain.target = screen;
  plain.operation = "UserRequestGoToMainMenu";
  PersistentCall withArgument;
  withArgument.target = screen;
  withArgument.operation = "UserRequestLevel";
  withArgument.argument = std::string("3");
  button->onClick.SetPersistentCalls({plain, withArgument});
  int codeListener = 0;
  button->onClick.AddListener(nullptr, "code", [&] {
    EXPECT_EQ(menu->requests, 1) << "calls bound in content come first";
    ++codeListener;
  });
  button->onClick.Invoke();
  EXPECT_EQ(menu->requests, 1);
  EXPECT_EQ(menu->last, "3");
  EXPECT_EQ(codeListener, 1);

  LogCapture capture;
  PersistentCall wrongKind = plain;
  wrongKind.argument = 5;
  button->onClick.SetPersistentCalls({wrongKind});
  button->onClick.Invoke();
  EXPECT_TRUE(capture.Contains("UI callback 'UserRequestGoToMainMenu': no component on 'Screen' takes it"));
  world.DestroyImmediate(screen);
  button->onClick.SetPersistentCalls({plain});
  button->onClick.Invoke();
  EXPECT_TRUE(capture.Contains("its target object is gone"));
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
  EXPECT_FALSE(parsed.has_value());
  ASSERT_EQ(errors.size(), 1u) << errors.ToString();
  EXPECT_EQ(errors.errors()[0].path, "/components/1/onClick/0/operation");
  EXPECT_NE(errors.errors()[0].message.find("UserRequestNothing"), std::string::npos);
  (void)button;
}

}  // namespace
