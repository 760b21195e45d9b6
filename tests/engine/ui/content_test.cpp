#include <gtest/gtest.h>

#include "engine/content/type_registry.h"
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
                                  "type": "Filled", "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 1.5})",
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
