// Content fields of the UI components, declared once.
#include <climits>
#include <cmath>

#include "engine/core/operations.h"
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

// Turns a sprite's name in content into the sprite. Null is accepted and gives a default Sprite,
// so content can clear a sprite explicitly. On failure the function returns false with the reason
// in e.message and leaves out as it was, because out is assigned on the two successful paths
// alone.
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
  // The list of known names is built here, after the lookup has failed, so a successful parse does
  // not pay for it. The separator goes in front of a name once the list has text, which gives "a,
  // b, c" with no comma at either end.
  std::string names;
  for (std::string_view n : Sprite::Names()) names += (names.empty() ? "" : ", ") + std::string(n);
  e.message = "unknown sprite '" + name + "' (expected one of: " + names + ")";
  return false;
}

namespace {

// Reader for a call's operation name. It sees the name alone, not the call's target, so it can
// tell that some component type registers the operation but not that the target's own type does.
bool ReadOperation(const Json& j, std::string& out, std::string& error) {
  if (!j.is_string()) {
    error = "expected an operation name (a string), found " + JsonKindName(j);
    return false;
  }
  // Stored before the check, so after an unknown name out holds the rejected text while the result
  // is false. Callers must go by the return value, not by whether out is filled.
  out = j.get<std::string>();
  if (Operations::IsRegistered(out)) return true;
  error = "no component type registers an operation '" + out + "'";
  return false;
}

// A fixed value, or {"fromEvent": true} for the firing event's own argument.
bool ReadArgument(const Json& j, CallArgument& out, std::string& error) {
  // Start from a fresh argument so that a reused out cannot keep an earlier value or fromEvent
  // flag. A JSON null stops here and leaves the call with the default argument.
  out = CallArgument{};
  if (j.is_null()) return true;
  // The JSON kind picks the stored type, and integers are tested before floats: 3 is stored as an
  // int, 3.0 as a float and "3" as a string. Content therefore has to be written in the type the
  // operation expects.
  if (j.is_boolean()) out.value = j.get<bool>();
  else if (j.is_number_integer()) {
    // Checked before get<int>, which would narrow the number without reporting it. For example
    // 3000000000 is above INT_MAX (2147483647), so it is refused and the message quotes it.
    if (j < INT_MIN || j > INT_MAX) {
      error = "integer argument " + j.dump() + " is out of range for an int";
      return false;
    }
    out.value = j.get<int>();
  }
  else if (j.is_number_float() && std::isfinite(j.get<double>())) out.value = j.get<float>();
  else if (j.is_string()) out.value = j.get<std::string>();
  else if (j.is_object() && j.size() == 1 && j.contains("fromEvent") && j["fromEvent"].is_boolean())
    out.fromEvent = j["fromEvent"].get<bool>();
  else {
    // Reached by arrays, by floats that are not finite, and by objects that are not exactly one
    // boolean "fromEvent": {"fromEvent": 1} and {"fromEvent": true, "x": 2} both end here.
    // {"fromEvent": false} is accepted above and means the default argument.
    error = "expected an int, a float, a string, a bool or {\"fromEvent\": true}, found " + JsonKindName(j);
    return false;
  }
  return true;
}

}  // namespace

}  // namespace engine

using namespace engine;

// Describes one call bound in content, the element type of the event lists below. A call must name
// its target and operation; the argument is not marked required, since an operation may need none.
ENGINE_REGISTER_STRUCT(engine::PersistentCall, "PersistentCall", [](engine::TypeBuilder<engine::PersistentCall>& t) {
  // The operation and argument go through the readers above instead of the default parsing, so a
  // misspelt operation name is reported while content is being read rather than when the event
  // fires.
  t.Field("target", &engine::PersistentCall::target)
      .Required()
      .Field("operation", &engine::PersistentCall::operation, engine::ReadOperation)
      .Required()
      .Field("argument", &engine::PersistentCall::argument, engine::ReadArgument);
});

// The strings are the spellings content uses and are independent of the C++ names: renaming an
// enumerator leaves content valid, while changing a string breaks files that use it. A new
// enumerator needs an entry here before content can select it.
ENGINE_REGISTER_ENUM(Canvas::ScaleMode, "CanvasScaleMode",
                     {{"ConstantPixelSize", Canvas::ScaleMode::ConstantPixelSize},
                      {"ScaleWithScreenSize", Canvas::ScaleMode::ScaleWithScreenSize}});
// The choice reaches beyond drawing. UiSystem centres and scales the root Transform of a
// ScreenSpaceOverlay canvas, but leaves a WorldSpace one where it was placed and skips it while
// the main camera does not see it.
ENGINE_REGISTER_ENUM(Canvas::RenderMode, "CanvasRenderMode",
                     {{"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay},
                      {"WorldSpace", Canvas::RenderMode::WorldSpace}});
ENGINE_REGISTER_ENUM(Canvas::ScreenMatchMode, "ScreenMatchMode",
                     {{"MatchWidthOrHeight", Canvas::ScreenMatchMode::MatchWidthOrHeight},
                      {"Expand", Canvas::ScreenMatchMode::Expand},
                      {"Shrink", Canvas::ScreenMatchMode::Shrink}});
ENGINE_REGISTER_ENUM(Image::Type, "ImageType", {{"Simple", Image::Type::Simple}, {"Filled", Image::Type::Filled}});
ENGINE_REGISTER_ENUM(Image::FillMethod, "FillMethod",
                     {{"Horizontal", Image::FillMethod::Horizontal},
                      {"Vertical", Image::FillMethod::Vertical},
                      {"Radial360", Image::FillMethod::Radial360}});
ENGINE_REGISTER_ENUM(TextAnchor, "TextAnchor",
                     {{"UpperLeft", TextAnchor::UpperLeft},
                      {"UpperCenter", TextAnchor::UpperCenter},
                      {"UpperRight", TextAnchor::UpperRight},
                      {"MiddleLeft", TextAnchor::MiddleLeft},
                      {"MiddleCenter", TextAnchor::MiddleCenter},
                      {"MiddleRight", TextAnchor::MiddleRight},
                      {"LowerLeft", TextAnchor::LowerLeft},
                      {"LowerCenter", TextAnchor::LowerCenter},
                      {"LowerRight", TextAnchor::LowerRight}});
ENGINE_REGISTER_ENUM(Selectable::Transition, "SelectableTransition",
                     {{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}});

// The fields bind the members themselves, so reading them moves nothing. The element's Transform
// position follows from these values when UiSystem::ApplyLayout next runs.
ENGINE_REGISTER_COMPONENT(engine::RectTransform, "RectTransform", [](engine::TypeBuilder<engine::RectTransform>& t) {
  t.Field("anchorMin", &engine::RectTransform::m_anchorMin)
      .Field("anchorMax", &engine::RectTransform::m_anchorMax)
      .Field("pivot", &engine::RectTransform::m_pivot)
      .Field("sizeDelta", &engine::RectTransform::m_sizeDelta)
      .Field("anchoredPosition", &engine::RectTransform::m_anchoredPosition);
});

// sortingOrder decides which root canvas is drawn first: one at 0 goes under one at 10, and equal
// values fall back to hierarchy order. Hit tests use the reverse, so the canvas at 10 is also the
// first to be hit.
ENGINE_REGISTER_COMPONENT(engine::Canvas, "Canvas", [](engine::TypeBuilder<engine::Canvas>& t) {
  t.Field("renderMode", &engine::Canvas::renderMode)
      .Field("worldUnitsPerCanvasUnit", &engine::Canvas::worldUnitsPerCanvasUnit)
      .Field("sortingOrder", &engine::Canvas::sortingOrder)
      .Field("scaleMode", &engine::Canvas::scaleMode)
      .Field("screenMatchMode", &engine::Canvas::screenMatchMode)
      .Field("referenceResolution", &engine::Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &engine::Canvas::matchWidthOrHeight)
      .Field("constantScaleFactor", &engine::Canvas::constantScaleFactor);
});

// These are the settings of one group. What an element gets is the combined effect of the groups
// above it and on it, which the tree walk puts in UiNode::group for both drawing and hit tests.
ENGINE_REGISTER_COMPONENT(engine::CanvasGroup, "CanvasGroup", [](engine::TypeBuilder<engine::CanvasGroup>& t) {
  t.Field("alpha", &engine::CanvasGroup::alpha)
      .Field("interactable", &engine::CanvasGroup::interactable)
      .Field("blocksRaycasts", &engine::CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &engine::CanvasGroup::ignoreParentGroups);
});

// Image and Text take these two fields through Base, so a field added here becomes available in
// the content of both. A graphic with raycastTarget off is still drawn but is passed over by
// pointer hit tests.
ENGINE_REGISTER_COMPONENT(engine::Graphic, "Graphic", [](engine::TypeBuilder<engine::Graphic>& t) {
  t.Field("color", &engine::Graphic::color).Field("raycastTarget", &engine::Graphic::raycastTarget);
});

// color and raycastTarget come from Graphic. fillAmount is handed to SetFillAmount instead of
// being written to a member, so a value from content goes through whatever that method does with
// it.
ENGINE_REGISTER_COMPONENT(engine::Image, "Image", [](engine::TypeBuilder<engine::Image>& t) {
  t.Base<engine::Graphic>()
      .Field("sprite", &engine::Image::sprite)
      .Field("imageType", &engine::Image::type)  // "type" names the component in content
      .Field("fillMethod", &engine::Image::fillMethod)
      .Field("fillOrigin", &engine::Image::fillOrigin)
      .Field("fillClockwise", &engine::Image::fillClockwise)
      .Setter("fillAmount", [](engine::Image& image, float v) { image.SetFillAmount(v); })
      .Field("preserveAspect", &engine::Image::preserveAspect);
});

// The outline has its own colour here; the inherited color field comes from Graphic.
ENGINE_REGISTER_COMPONENT(engine::Text, "Text", [](engine::TypeBuilder<engine::Text>& t) {
  t.Base<engine::Graphic>()
      .Field("text", &engine::Text::text)
      .Field("fontSize", &engine::Text::fontSize)
      .Field("alignment", &engine::Text::alignment)
      .Field("bold", &engine::Text::bold)
      .Field("wrap", &engine::Text::wrap)
      .Field("lineSpacing", &engine::Text::lineSpacing)
      .Field("outlineColor", &engine::Text::outlineColor)
      .Field("outlineWidth", &engine::Text::outlineWidth);
});

// Registered as a struct, not a component: it is a value nested inside another object's content
// and cannot be attached to a game object by itself.
ENGINE_REGISTER_STRUCT(engine::Selectable::ColorBlock, "ColorBlock",
                       [](engine::TypeBuilder<engine::Selectable::ColorBlock>& t) {
                         t.Field("normalColor", &engine::Selectable::ColorBlock::normalColor)
                             .Field("pressedColor", &engine::Selectable::ColorBlock::pressedColor)
                             .Field("selectedColor", &engine::Selectable::ColorBlock::selectedColor)
                             .Field("disabledColor", &engine::Selectable::ColorBlock::disabledColor)
                             .Field("colorMultiplier", &engine::Selectable::ColorBlock::colorMultiplier);
                       });

// Button, Toggle and InputField build on this registration, so these four keys work in the content
// of all three. "interactable" writes m_interactable directly.
ENGINE_REGISTER_COMPONENT(engine::Selectable, "Selectable", [](engine::TypeBuilder<engine::Selectable>& t) {
  t.Field("interactable", &engine::Selectable::m_interactable)
      .Field("transition", &engine::Selectable::transition)
      .Field("colors", &engine::Selectable::colors)
      .Field("targetGraphic", &engine::Selectable::targetGraphic);
});

// onClick is an event object, not plain data, so it has no Field binding. Content supplies a list
// of PersistentCall entries, read by the registration above, and the setter hands the list to the
// event.
ENGINE_REGISTER_COMPONENT(engine::Button, "Button", [](engine::TypeBuilder<engine::Button>& t) {
  t.Base<engine::Selectable>()
      .Field("fireOnPointerDown", &engine::Button::fireOnPointerDown)
      .Setter("onClick", [](engine::Button& b, std::vector<engine::PersistentCall> calls) {
        // The list arrives by value and is not used again, so it can be moved into the event
        // without another copy.
        b.onClick.SetPersistentCalls(std::move(calls));
      });
});

// "isOn" writes m_isOn directly, so giving a toggle its starting state does not run the calls
// bound to onValueChanged, whichever of the two keys is read first.
ENGINE_REGISTER_COMPONENT(engine::Toggle, "Toggle", [](engine::TypeBuilder<engine::Toggle>& t) {
  t.Base<engine::Selectable>()
      .Field("isOn", &engine::Toggle::m_isOn)
      .Field("graphic", &engine::Toggle::graphic)
      .Setter("onValueChanged", [](engine::Toggle& b, std::vector<engine::PersistentCall> calls) {
        b.onValueChanged.SetPersistentCalls(std::move(calls));
      });
});

// "text" writes m_text directly, so the starting text runs neither onEndEdit nor onSubmit. The two
// events keep separate call lists, and content can bind either without the other.
ENGINE_REGISTER_COMPONENT(engine::InputField, "InputField", [](engine::TypeBuilder<engine::InputField>& t) {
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

// UiSystem passes input to the current EventSystem alone, so with several in a world the threshold
// of the most recently enabled one applies.
ENGINE_REGISTER_COMPONENT(engine::EventSystem, "EventSystem", [](engine::TypeBuilder<engine::EventSystem>& t) {
  t.Field("pixelDragThreshold", &engine::EventSystem::pixelDragThreshold);
});

// Pointer events bound in content pass the pointer event itself to calls bound {"fromEvent": true}.
ENGINE_REGISTER_COMPONENT(engine::EventTrigger, "EventTrigger", [](engine::TypeBuilder<engine::EventTrigger>& t) {
  using Trigger = engine::EventTrigger;
  using Calls = std::vector<engine::PersistentCall>;
  // The setters differ only in the event they fill. A new pointer event in EventTrigger needs its
  // own line here before content can bind calls to it.
  t.Setter("onPointerDown", [](Trigger& e, Calls c) { e.onPointerDown.SetPersistentCalls(std::move(c)); })
      .Setter("onPointerUp", [](Trigger& e, Calls c) { e.onPointerUp.SetPersistentCalls(std::move(c)); })
      .Setter("onPointerClick", [](Trigger& e, Calls c) { e.onPointerClick.SetPersistentCalls(std::move(c)); })
      .Setter("onBeginDrag", [](Trigger& e, Calls c) { e.onBeginDrag.SetPersistentCalls(std::move(c)); })
      .Setter("onDrag", [](Trigger& e, Calls c) { e.onDrag.SetPersistentCalls(std::move(c)); })
      .Setter("onEndDrag", [](Trigger& e, Calls c) { e.onEndDrag.SetPersistentCalls(std::move(c)); });
});

// The variable exists to make this call run during static initialisation, and its value is not
// read, hence maybe_unused. The call gives the PointerEventData argument type a readable name.
[[maybe_unused]] static const bool POINTER_EVENT_ARGUMENT_NAME =
    engine::Operations::NameArgumentType(typeid(engine::PointerEventData), "a pointer event");
