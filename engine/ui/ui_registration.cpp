// Content fields of the UI components, declared once.
#include "engine/anim/animation_events.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_content.h"

namespace engine {

bool ParsePlain(const Json& j, Sprite& out, PlainError& e) {
  if (j.is_null()) {
    out = Sprite();
    return true;
  }
  if (!j.is_string()) {
    e.message = "expected a sprite name (a string), found " + JsonKindName(j);
    return false;
  }
  auto name = j.get<std::string>();
  if (auto s = Sprite::FromName(name)) {
    out = *s;
    return true;
  }
  std::string names;
  for (std::string_view n : Sprite::Names()) names += (names.empty() ? "" : ", ") + std::string(n);
  e.message = "unknown sprite '" + name + "' (expected one of: " + names + ")";
  return false;
}

namespace {

bool ReadOperation(const Json& j, std::string& out, std::string& error) {
  if (!j.is_string()) {
    error = "expected an operation name (a string), found " + JsonKindName(j);
    return false;
  }
  out = j.get<std::string>();
  if (AnimationEvents::IsRegistered(out)) return true;
  error = "no component type registers an operation '" + out + "'";
  return false;
}

using CallArgument = decltype(PersistentCall::argument);
bool ReadArgument(const Json& j, CallArgument& out, std::string& error) {
  if (j.is_null()) out = std::monostate{};
  else if (j.is_number_integer()) out = j.get<int>();
  else if (j.is_number()) out = j.get<float>();
  else if (j.is_string()) out = j.get<std::string>();
  else {
    error = "expected an int, a float or a string argument, found " + JsonKindName(j);
    return false;
  }
  return true;
}

}  // namespace

}  // namespace engine

using namespace engine;

DUEL_REGISTER_STRUCT(engine::PersistentCall, "PersistentCall", [](engine::TypeBuilder<engine::PersistentCall>& t) {
  t.Field("target", &engine::PersistentCall::target)
      .Required()
      .Field("operation", &engine::PersistentCall::operation, engine::ReadOperation)
      .Required()
      .Field("argument", &engine::PersistentCall::argument, engine::ReadArgument);
});

DUEL_REGISTER_ENUM(Canvas::ScaleMode, "CanvasScaleMode",
                   {{"ConstantPixelSize", Canvas::ScaleMode::ConstantPixelSize},
                    {"ScaleWithScreenSize", Canvas::ScaleMode::ScaleWithScreenSize}});
DUEL_REGISTER_ENUM(Canvas::ScreenMatchMode, "ScreenMatchMode",
                   {{"MatchWidthOrHeight", Canvas::ScreenMatchMode::MatchWidthOrHeight},
                    {"Expand", Canvas::ScreenMatchMode::Expand},
                    {"Shrink", Canvas::ScreenMatchMode::Shrink}});
DUEL_REGISTER_ENUM(Image::Type, "ImageType", {{"Simple", Image::Type::Simple}, {"Filled", Image::Type::Filled}});
DUEL_REGISTER_ENUM(Image::FillMethod, "FillMethod",
                   {{"Horizontal", Image::FillMethod::Horizontal},
                    {"Vertical", Image::FillMethod::Vertical},
                    {"Radial360", Image::FillMethod::Radial360}});
DUEL_REGISTER_ENUM(TextAnchor, "TextAnchor",
                   {{"UpperLeft", TextAnchor::UpperLeft},
                    {"UpperCenter", TextAnchor::UpperCenter},
                    {"UpperRight", TextAnchor::UpperRight},
                    {"MiddleLeft", TextAnchor::MiddleLeft},
                    {"MiddleCenter", TextAnchor::MiddleCenter},
                    {"MiddleRight", TextAnchor::MiddleRight},
                    {"LowerLeft", TextAnchor::LowerLeft},
                    {"LowerCenter", TextAnchor::LowerCenter},
                    {"LowerRight", TextAnchor::LowerRight}});
DUEL_REGISTER_ENUM(Selectable::Transition, "SelectableTransition",
                   {{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}});

DUEL_REGISTER_COMPONENT(engine::RectTransform, "RectTransform", [](engine::TypeBuilder<engine::RectTransform>& t) {
  t.Field("anchorMin", &engine::RectTransform::m_anchorMin)
      .Field("anchorMax", &engine::RectTransform::m_anchorMax)
      .Field("pivot", &engine::RectTransform::m_pivot)
      .Field("sizeDelta", &engine::RectTransform::m_sizeDelta)
      .Field("anchoredPosition", &engine::RectTransform::m_anchoredPosition);
});

DUEL_REGISTER_COMPONENT(engine::Canvas, "Canvas", [](engine::TypeBuilder<engine::Canvas>& t) {
  t.Field("sortingOrder", &engine::Canvas::sortingOrder)
      .Field("scaleMode", &engine::Canvas::scaleMode)
      .Field("screenMatchMode", &engine::Canvas::screenMatchMode)
      .Field("referenceResolution", &engine::Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &engine::Canvas::matchWidthOrHeight)
      .Field("constantScaleFactor", &engine::Canvas::constantScaleFactor);
});

DUEL_REGISTER_COMPONENT(engine::CanvasGroup, "CanvasGroup", [](engine::TypeBuilder<engine::CanvasGroup>& t) {
  t.Field("alpha", &engine::CanvasGroup::alpha)
      .Field("interactable", &engine::CanvasGroup::interactable)
      .Field("blocksRaycasts", &engine::CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &engine::CanvasGroup::ignoreParentGroups);
});

DUEL_REGISTER_COMPONENT(engine::Graphic, "Graphic", [](engine::TypeBuilder<engine::Graphic>& t) {
  t.Field("color", &engine::Graphic::color).Field("raycastTarget", &engine::Graphic::raycastTarget);
});

DUEL_REGISTER_COMPONENT(engine::Image, "Image", [](engine::TypeBuilder<engine::Image>& t) {
  t.Base<engine::Graphic>()
      .Field("sprite", &engine::Image::sprite)
      .Field("imageType", &engine::Image::type)  // "type" names the component in content
      .Field("fillMethod", &engine::Image::fillMethod)
      .Field("fillOrigin", &engine::Image::fillOrigin)
      .Field("fillClockwise", &engine::Image::fillClockwise)
      .Setter("fillAmount", [](engine::Image& image, float v) { image.SetFillAmount(v); })
      .Field("preserveAspect", &engine::Image::preserveAspect);
});

DUEL_REGISTER_COMPONENT(engine::Text, "Text", [](engine::TypeBuilder<engine::Text>& t) {
  t.Base<engine::Graphic>()
      .Field("text", &engine::Text::text)
      .Field("fontSize", &engine::Text::fontSize)
      .Field("alignment", &engine::Text::alignment)
      .Field("bold", &engine::Text::bold)
      .Field("wrap", &engine::Text::wrap)
      .Field("lineSpacing", &engine::Text::lineSpacing);
});

DUEL_REGISTER_STRUCT(engine::Selectable::ColorBlock, "ColorBlock",
                     [](engine::TypeBuilder<engine::Selectable::ColorBlock>& t) {
                       t.Field("normalColor", &engine::Selectable::ColorBlock::normalColor)
                           .Field("pressedColor", &engine::Selectable::ColorBlock::pressedColor)
                           .Field("selectedColor", &engine::Selectable::ColorBlock::selectedColor)
                           .Field("disabledColor", &engine::Selectable::ColorBlock::disabledColor)
                           .Field("colorMultiplier", &engine::Selectable::ColorBlock::colorMultiplier);
                     });

DUEL_REGISTER_COMPONENT(engine::Selectable, "Selectable", [](engine::TypeBuilder<engine::Selectable>& t) {
  t.Field("interactable", &engine::Selectable::m_interactable)
      .Field("transition", &engine::Selectable::transition)
      .Field("colors", &engine::Selectable::colors)
      .Field("targetGraphic", &engine::Selectable::targetGraphic);
});

DUEL_REGISTER_COMPONENT(engine::Button, "Button", [](engine::TypeBuilder<engine::Button>& t) {
  t.Base<engine::Selectable>()
      .Field("fireOnPointerDown", &engine::Button::fireOnPointerDown)
      .Setter("onClick", [](engine::Button& b, std::vector<engine::PersistentCall> calls) {
        b.onClick.SetPersistentCalls(std::move(calls));
      });
});

DUEL_REGISTER_COMPONENT(engine::Toggle, "Toggle", [](engine::TypeBuilder<engine::Toggle>& t) {
  t.Base<engine::Selectable>()
      .Field("isOn", &engine::Toggle::m_isOn)
      .Field("graphic", &engine::Toggle::graphic)
      .Setter("onValueChanged", [](engine::Toggle& b, std::vector<engine::PersistentCall> calls) {
        b.onValueChanged.SetPersistentCalls(std::move(calls));
      });
});

DUEL_REGISTER_COMPONENT(engine::InputField, "InputField", [](engine::TypeBuilder<engine::InputField>& t) {
  t.Base<engine::Selectable>()
      .Field("text", &engine::InputField::m_text)
      .Field("characterLimit", &engine::InputField::characterLimit)
      .Field("textComponent", &engine::InputField::textComponent)
      .Field("placeholder", &engine::InputField::placeholder)
      .Setter("onEndEdit", [](engine::InputField& f, std::vector<engine::PersistentCall> calls) {
        f.onEndEdit.SetPersistentCalls(std::move(calls));
      })
      .Setter("onSubmit", [](engine::InputField& f, std::vector<engine::PersistentCall> calls) {
        f.onSubmit.SetPersistentCalls(std::move(calls));
      });
});

DUEL_REGISTER_COMPONENT(engine::EventSystem, "EventSystem", [](engine::TypeBuilder<engine::EventSystem>& t) {
  t.Field("pixelDragThreshold", &engine::EventSystem::pixelDragThreshold);
});

DUEL_REGISTER_COMPONENT(engine::EventTrigger, "EventTrigger", [](engine::TypeBuilder<engine::EventTrigger>&) {});
