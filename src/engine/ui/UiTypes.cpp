/*
 * Fills the reflection registry with the UI's value types, enumerations and components, so their
 * members can be reached by string name. A type goes through two steps: a Declare call announces
 * it with its bases, then an rttr class_ block binds its members. Members bound to a data pointer
 * carry FieldKind and are written directly, while those bound to accessors carry PropertyKind, so
 * a write runs the component's own setter. Shared pieces come before their users: records and
 * enumerations first, Graphic ahead of Image and Text, Selectable ahead of the controls built on
 * it. The strings are the names that content and the console use, so changing one breaks whatever
 * refers to it.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/Node.h"
#include "engine/reflection/EngineTypes.h"
#include "engine/reflection/Registration.h"
#include "engine/rendering/UiRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphics/GroupFade.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RectMask.h"
#include "engine/ui/graphics/Sprite.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/layout/FitToContent.h"
#include "engine/ui/layout/FlowLayoutGroup.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/ScrollList.h"
#include "engine/ui/widgets/Selectable.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"

namespace engine {

void RegisterUiTypes() {
  // Stays the first statement, so that a repeated call ends here and no type is bound a second
  // time.
  SPINFORGE_REGISTER_ONCE();
  // Runs before the module scope below is opened, so the engine's own types are not declared while
  // Engine.UI is the current module.
  reflection::RegisterEngineTypes();
  using namespace reflection;
  using rttr::registration;
  // A local object whose lifetime is the rest of the function; a declaration placed above it would
  // fall outside the module.
  ModuleScope module("Engine.UI");

  // Value types spell their name twice, once for the declaration and once for class_; the two
  // strings have to stay identical, because they are what ties both halves to one type.
  DeclareRecord<UiRect>("Engine.UiRect");
  registration::class_<UiRect>("Engine.UiRect")
      .property("x", &UiRect::x)(FieldKind(), Authored())
      .property("y", &UiRect::y)(FieldKind(), Authored())
      .property("width", &UiRect::width)(FieldKind(), Authored())
      .property("height", &UiRect::height)(FieldKind(), Authored());
  // The four sides are separate members with no combined form, so uneven padding needs no extra
  // type.
  DeclareRecord<RectOffset>("Engine.RectOffset");
  registration::class_<RectOffset>("Engine.RectOffset")
      .property("left", &RectOffset::left)(FieldKind(), Authored())
      .property("right", &RectOffset::right)(FieldKind(), Authored())
      .property("top", &RectOffset::top)(FieldKind(), Authored())
      .property("bottom", &RectOffset::bottom)(FieldKind(), Authored());

  // rttr converts between text and enumerators only for the pairs listed here. A new enumerator
  // needs its own entry, or it can be neither read from nor written as a name. Since the binding
  // is by name, reordering the C++ enumerators does not affect text that uses these names.
  registration::enumeration<TextAnchor>("Engine.TextAnchor")(
      rttr::value("UpperLeft", TextAnchor::UpperLeft), rttr::value("UpperCenter", TextAnchor::UpperCenter),
      rttr::value("UpperRight", TextAnchor::UpperRight), rttr::value("MiddleLeft", TextAnchor::MiddleLeft),
      rttr::value("MiddleCenter", TextAnchor::MiddleCenter),
      rttr::value("MiddleRight", TextAnchor::MiddleRight), rttr::value("LowerLeft", TextAnchor::LowerLeft),
      rttr::value("LowerCenter", TextAnchor::LowerCenter), rttr::value("LowerRight", TextAnchor::LowerRight));
  // Overflow exists both here and in the vertical enumeration as two unrelated values, so the word
  // has to be resolved against the type of the property it is assigned to.
  registration::enumeration<HorizontalWrapMode>("Engine.HorizontalWrapMode")(
      rttr::value("Wrap", HorizontalWrapMode::Wrap), rttr::value("Overflow", HorizontalWrapMode::Overflow));
  registration::enumeration<VerticalWrapMode>("Engine.VerticalWrapMode")(
      rttr::value("Truncate", VerticalWrapMode::Truncate),
      rttr::value("Overflow", VerticalWrapMode::Overflow));

  // The template arguments give the type and then its bases, nearest first. A deeper class lists
  // the whole chain, as Image does below with Graphic and Component.
  DeclareComponent<RectTransform, Component>();
  // The writable members all go through setters, so a value set by name takes the same path as one
  // set from C++. Going by the help texts, anchors at 0.25 and 0.75 of a parent 300 wide span 150
  // units, and a sizeDelta of 20 makes the rectangle 170 wide. offsetMin and offsetMax can be set
  // but are not tagged Authored, and rect has no setter at all.
  registration::class_<RectTransform>(FullNameOf<RectTransform>())
      .property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)(
          PropertyKind(), Authored(), Help("fraction of the parent rectangle, 0..1"))
      .property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)(
          PropertyKind(), Authored(), Help("fraction of the parent rectangle, 0..1"))
      .property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)(PropertyKind(), Authored(),
                                                                          Help("fraction of this rectangle"))
      .property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)(
          PropertyKind(), Authored(), Help("canvas units from the anchor point to the pivot"))
      .property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)(
          PropertyKind(), Authored(), Help("canvas units added to the anchors' span"))
      .property("offsetMin", &RectTransform::offsetMin, &RectTransform::SetOffsetMin)(PropertyKind())
      .property("offsetMax", &RectTransform::offsetMax, &RectTransform::SetOffsetMax)(PropertyKind())
      .property_readonly("rect", &RectTransform::rect)(PropertyKind());
  // Declares the form in which other objects refer to a RectTransform; the list below is built on
  // that handle type, so the handle comes first.
  DeclareHandle<RectTransform>();
  // Among the UI types only RectTransform, Text, GroupFade and Button also get a list of handles;
  // the others have at most the single handle.
  DeclareList<Handle<RectTransform>>();

  // Enumerations nested in a class are registered under a flat name, here Engine.CanvasScaleMode.
  // The string is written by hand and does not follow the C++ scope if the enumeration moves.
  registration::enumeration<Canvas::ScaleMode>("Engine.CanvasScaleMode")(
      rttr::value("ConstantPixelSize", Canvas::ScaleMode::ConstantPixelSize),
      rttr::value("ScaleWithScreenSize", Canvas::ScaleMode::ScaleWithScreenSize));
  // The two modes correspond to the two outputs of UiDrawBuilder: a screen list whose commands
  // carry a clip rectangle, and a world list whose quads are cut to the clip beforehand.
  registration::enumeration<Canvas::RenderMode>("Engine.CanvasRenderMode")(
      rttr::value("ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay),
      rttr::value("WorldSpace", Canvas::RenderMode::WorldSpace));
  DeclareComponent<Canvas, Component>();
  // FullNameOf supplies the name, so a component's name is not spelled a second time here. Range
  // on matchWidthOrHeight is a tag beside a plain field, with no setter behind it to enforce the
  // limits. scaleFactor is exposed for reading only; the members above it are the inputs that can
  // be set.
  registration::class_<Canvas>(FullNameOf<Canvas>())
      .property("renderMode", &Canvas::renderMode)(
          FieldKind(), Authored(),
          Help("ScreenSpaceOverlay: over the screen; WorldSpace: a panel placed by its node"))
      .property("faceCamera", &Canvas::faceCamera)(
          FieldKind(), Authored(), Help("WorldSpace: turn to face the current camera each frame"))
      .property("scaleMode", &Canvas::scaleMode)(FieldKind(), Authored())
      .property("constantScaleFactor", &Canvas::constantScaleFactor)(FieldKind(), Authored())
      .property("referenceResolution", &Canvas::referenceResolution)(FieldKind(), Authored(), Help("pixels"))
      .property("matchWidthOrHeight", &Canvas::matchWidthOrHeight)(FieldKind(), Authored(), Range(0, 1))
      .property("sortOrder", &Canvas::sortOrder)(FieldKind(), Authored())
      .property_readonly("scaleFactor", &Canvas::scaleFactor)(PropertyKind());
  DeclareHandle<Canvas>();

  // The sides are listed left, bottom, right, top, whereas RectOffset uses left, right, top,
  // bottom. Binding by name makes the difference harmless, but four bare numbers cannot be copied
  // from one to the other by position.
  DeclareRecord<SpriteBorder>("Engine.SpriteBorder");
  registration::class_<SpriteBorder>("Engine.SpriteBorder")
      .property("left", &SpriteBorder::left)(FieldKind(), Authored())
      .property("bottom", &SpriteBorder::bottom)(FieldKind(), Authored())
      .property("right", &SpriteBorder::right)(FieldKind(), Authored())
      .property("top", &SpriteBorder::top)(FieldKind(), Authored());
  // Sprite derives from Asset and Object, not from Component, so it is declared with the general
  // form and an explicit name.
  Declare<Sprite, Asset, Object>("Engine.Sprite");
  // texture is reachable but not tagged Authored; content names its picture through image, which
  // is a path. The border is measured in pixels of the picture, unlike the canvas units used by
  // RectTransform.
  registration::class_<Sprite>("Engine.Sprite")
      .property("texture", &Sprite::texture)(FieldKind())
      .property("uv", &Sprite::uv)(FieldKind(), Authored())
      .property("pixelSize", &Sprite::pixelSize)(FieldKind(), Authored())
      .property("border", &Sprite::border)(FieldKind(), Authored(),
                                           Help("pixels kept unstretched when sliced"))
      .property("pixelsPerUnit", &Sprite::pixelsPerUnit)(FieldKind(), Authored())
      .property("image", &Sprite::image)(FieldKind(), Authored(),
                                         Help("content path of a PNG, e.g. sprites/coin.png"));
  DeclareHandle<Sprite>();

  // Graphic and Selectable, the two shared bases, use the general Declare with a spelled-out name,
  // while the concrete components built on them use DeclareComponent. The colour and raycast flag
  // are bound once here and are not repeated in the Image and Text blocks.
  Declare<Graphic, Component>("Engine.Graphic");
  registration::class_<Graphic>("Engine.Graphic")
      .property("color", &Graphic::color)(FieldKind(), Authored())
      .property("raycastTarget", &Graphic::raycastTarget)(FieldKind(), Authored());
  // A handle to the base type lets a member refer to a graphic without fixing whether it is an
  // Image or a Text.
  DeclareHandle<Graphic>();

  registration::enumeration<Image::Type>("Engine.ImageType")(rttr::value("Simple", Image::Type::Simple),
                                                             rttr::value("Filled", Image::Type::Filled),
                                                             rttr::value("Sliced", Image::Type::Sliced));
  registration::enumeration<Image::FillMethod>("Engine.ImageFillMethod")(
      rttr::value("Horizontal", Image::FillMethod::Horizontal),
      rttr::value("Vertical", Image::FillMethod::Vertical));
  // Two origins are enough for four edges, because the fill method decides which half of each name
  // applies: LeftOrBottom is the left edge when filling horizontally and the bottom edge when
  // filling vertically.
  registration::enumeration<Image::FillOrigin>("Engine.ImageFillOrigin")(
      rttr::value("LeftOrBottom", Image::FillOrigin::LeftOrBottom),
      rttr::value("RightOrTop", Image::FillOrigin::RightOrTop));
  DeclareComponent<Image, Graphic, Component>();
  // fillAmount is the one property here with a setter, so a write by name goes through
  // SetFillAmount; the rest are plain fields. SetNativeSize is bound as a method, which makes it
  // callable by name without arguments.
  registration::class_<Image>(FullNameOf<Image>())
      .property("sprite", &Image::sprite)(FieldKind(), Authored())
      .property("type", &Image::type)(FieldKind(), Authored())
      .property("fillMethod", &Image::fillMethod)(FieldKind(), Authored())
      .property("fillOrigin", &Image::fillOrigin)(FieldKind(), Authored())
      .property("preserveAspect", &Image::preserveAspect)(FieldKind(), Authored())
      .property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)(PropertyKind(), Authored(),
                                                                         Range(0, 1))
      .method("SetNativeSize", &Image::SetNativeSize);
  DeclareHandle<Image>();

  DeclareComponent<Text, Graphic, Component>();
  // text is a plain field here, so setting it by name runs no code of the component. The text
  // property of InputField looks the same from outside but goes through SetText.
  registration::class_<Text>(FullNameOf<Text>())
      .property("text", &Text::text)(FieldKind(), Authored())
      .property("font", &Text::font)(FieldKind(), Authored(), Help("font name, e.g. DejaVuSans"))
      .property("fontSize", &Text::fontSize)(FieldKind(), Authored(), Range(1, 512), Help("canvas units"))
      .property("alignment", &Text::alignment)(FieldKind(), Authored())
      .property("horizontalOverflow", &Text::horizontalOverflow)(FieldKind(), Authored())
      .property("verticalOverflow", &Text::verticalOverflow)(FieldKind(), Authored())
      .property("lineSpacing", &Text::lineSpacing)(FieldKind(), Authored());
  DeclareHandle<Text>();
  DeclareList<Handle<Text>>();

  // RectMask has no members to set, yet its class_ statement is still needed: it is what makes the
  // type known to rttr under its name. The component acts by its presence on a node, supplying the
  // clip for the graphics below it.
  DeclareComponent<RectMask, Component>();
  registration::class_<RectMask>(FullNameOf<RectMask>());

  DeclareComponent<GroupFade, Component>();
  // Fades multiply down the tree: a graphic under two groups, each with alpha 0.5, ends up with
  // 0.25. The interactable flag here is separate from the one on Selectable, although both have
  // the same name.
  registration::class_<GroupFade>(FullNameOf<GroupFade>())
      .property("alpha", &GroupFade::alpha)(FieldKind(), Authored(), Range(0, 1))
      .property("interactable", &GroupFade::interactable)(FieldKind(), Authored())
      .property("blocksRaycasts", &GroupFade::blocksRaycasts)(FieldKind(), Authored())
      .property("ignoreParentGroups", &GroupFade::ignoreParentGroups)(FieldKind(), Authored());
  DeclareHandle<GroupFade>();
  DeclareList<Handle<GroupFade>>();

  // Declared ahead of Selectable, whose colors member holds the tint set. Being a record, it is
  // described by its own members and gets no handle.
  DeclareRecord<ColorBlock>("Engine.ColorBlock");
  registration::class_<ColorBlock>("Engine.ColorBlock")
      .property("normalColor", &ColorBlock::normalColor)(FieldKind(), Authored())
      .property("highlightedColor", &ColorBlock::highlightedColor)(FieldKind(), Authored())
      .property("pressedColor", &ColorBlock::pressedColor)(FieldKind(), Authored())
      .property("selectedColor", &ColorBlock::selectedColor)(FieldKind(), Authored())
      .property("disabledColor", &ColorBlock::disabledColor)(FieldKind(), Authored())
      .property("colorMultiplier", &ColorBlock::colorMultiplier)(FieldKind(), Authored(), Range(1, 5))
      .property("fadeDuration", &ColorBlock::fadeDuration)(FieldKind(), Authored(),
                                                           Help("seconds, unscaled"));
  registration::enumeration<Selectable::Transition>("Engine.SelectableTransition")(
      rttr::value("None", Selectable::Transition::None),
      rttr::value("ColorTint", Selectable::Transition::ColorTint));
  Declare<Selectable, Component>("Engine.Selectable");
  // interactable is the stored switch that content sets, while isInteractable is the answer of
  // IsInteractable(), asked anew on every read. Code that wants to know whether a control responds
  // should read the second.
  registration::class_<Selectable>("Engine.Selectable")
      .property("interactable", &Selectable::interactable)(FieldKind(), Authored())
      .property("transition", &Selectable::transition)(FieldKind(), Authored())
      .property("colors", &Selectable::colors)(FieldKind(), Authored())
      .property("targetGraphic", &Selectable::targetGraphic)(FieldKind(), Authored())
      .property_readonly("isInteractable", &Selectable::IsInteractable)(PropertyKind());
  DeclareHandle<Selectable>();

  // The base chain includes Selectable, so the members bound for it above are not listed again for
  // Button or for the other controls below.
  DeclareComponent<Button, Selectable, Component>();
  // onClick is a field that content can fill in, and Press is the method that can be called by
  // name, for example from the console.
  registration::class_<Button>(FullNameOf<Button>())
      .property("onClick", &Button::onClick)(FieldKind(), Authored())
      .method("Press", &Button::Press);
  DeclareHandle<Button>();
  DeclareList<Handle<Button>>();

  // Comes with its handle ahead of Toggle, whose group property refers to a ToggleGroup by handle.
  DeclareComponent<ToggleGroup, Component>();
  registration::class_<ToggleGroup>(FullNameOf<ToggleGroup>())
      .property("allowSwitchOff", &ToggleGroup::allowSwitchOff)(FieldKind(), Authored())
      .method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
  DeclareHandle<ToggleGroup>();

  DeclareComponent<Toggle, Selectable, Component>();
  // The public name group differs from the C++ accessors, which are called groupHandle and
  // SetGroupHandle; content depends on the short name. Both group and isOn go through setters, so
  // joining a group or switching by name is not a bare field write.
  registration::class_<Toggle>(FullNameOf<Toggle>())
      .property("graphic", &Toggle::graphic)(FieldKind(), Authored())
      .property("group", &Toggle::groupHandle, &Toggle::SetGroupHandle)(PropertyKind(), Authored())
      .property("isOn", &Toggle::isOn, &Toggle::SetIsOn)(PropertyKind(), Authored())
      .property("onValueChanged", &Toggle::onValueChanged)(FieldKind(), Authored());
  DeclareHandle<Toggle>();

  registration::enumeration<Slider::Direction>("Engine.SliderDirection")(
      rttr::value("LeftToRight", Slider::Direction::LeftToRight),
      rttr::value("RightToLeft", Slider::Direction::RightToLeft),
      rttr::value("BottomToTop", Slider::Direction::BottomToTop),
      rttr::value("TopToBottom", Slider::Direction::TopToBottom));
  DeclareComponent<Slider, Selectable, Component>();
  // The limits and wholeNumbers are listed ahead of value. Keep that order: a reader that applies
  // properties as listed then sets the range before the value that has to fit it. These four go
  // through setters, while the direction and the two rectangles are plain fields.
  registration::class_<Slider>(FullNameOf<Slider>())
      .property("direction", &Slider::direction)(FieldKind(), Authored())
      .property("fillRect", &Slider::fillRect)(FieldKind(), Authored())
      .property("handleRect", &Slider::handleRect)(FieldKind(), Authored())
      .property("minValue", &Slider::minValue, &Slider::SetMinValue)(PropertyKind(), Authored())
      .property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)(PropertyKind(), Authored())
      .property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)(PropertyKind(), Authored())
      .property("value", &Slider::value, &Slider::SetValue)(PropertyKind(), Authored())
      .property("onValueChanged", &Slider::onValueChanged)(FieldKind(), Authored());
  DeclareHandle<Slider>();

  // The registered names are independent of the enumerator's numeric value, so a field type can be
  // inserted anywhere as long as it gets its own entry here.
  registration::enumeration<InputField::ContentType>("Engine.InputFieldContentType")(
      rttr::value("Standard", InputField::ContentType::Standard),
      rttr::value("IntegerNumber", InputField::ContentType::IntegerNumber),
      rttr::value("DecimalNumber", InputField::ContentType::DecimalNumber));
  DeclareComponent<InputField, Selectable, Component>();
  // text is the content and goes through SetText; textComponent and placeholder are plain fields
  // that name other objects. A characterLimit of 0 means unlimited, so code that compares a length
  // with it must test for 0 first. The two editing methods can be started and ended by name.
  registration::class_<InputField>(FullNameOf<InputField>())
      .property("contentType", &InputField::contentType)(FieldKind(), Authored())
      .property("characterLimit", &InputField::characterLimit)(FieldKind(), Authored(), Help("0 = no limit"))
      .property("textComponent", &InputField::textComponent)(FieldKind(), Authored())
      .property("placeholder", &InputField::placeholder)(FieldKind(), Authored())
      .property("text", &InputField::text, &InputField::SetText)(PropertyKind(), Authored())
      .property("onValueChanged", &InputField::onValueChanged)(FieldKind(), Authored())
      .property("onEndEdit", &InputField::onEndEdit)(FieldKind(), Authored())
      .method("BeginEditing", &InputField::BeginEditing)
      .method("EndEditing", &InputField::EndEditing);
  DeclareHandle<InputField>();

  // The layout groups, FitToContent, RectMask and EventSystem are declared without a handle; a
  // member that should refer to one of them by handle needs a DeclareHandle added beside its
  // declaration.
  DeclareComponent<FlowLayoutGroup, Component>();
  // spacing has two parts here, one along a row and one between rows, whereas VerticalLayoutGroup
  // has a single number under the same name. A value cannot be moved unchanged from one to the
  // other.
  registration::class_<FlowLayoutGroup>(FullNameOf<FlowLayoutGroup>())
      .property("padding", &FlowLayoutGroup::padding)(FieldKind(), Authored())
      .property("spacing", &FlowLayoutGroup::spacing)(FieldKind(), Authored(),
                                                      Help("canvas units, x in rows, y between rows"))
      .property("childAlignment", &FlowLayoutGroup::childAlignment)(FieldKind(), Authored())
      .property("fitHeightToContent", &FlowLayoutGroup::fitHeightToContent)(FieldKind(), Authored());

  DeclareComponent<VerticalLayoutGroup, Component>();
  // Spacing counts gaps, not children: three children with a spacing of 10 take up 20 units of
  // gap. Width and height control are separate switches, but forced expansion exists for the width
  // only.
  registration::class_<VerticalLayoutGroup>(FullNameOf<VerticalLayoutGroup>())
      .property("padding", &VerticalLayoutGroup::padding)(FieldKind(), Authored())
      .property("spacing", &VerticalLayoutGroup::spacing)(FieldKind(), Authored(),
                                                          Help("canvas units between two children"))
      .property("childAlignment", &VerticalLayoutGroup::childAlignment)(FieldKind(), Authored())
      .property("childControlWidth", &VerticalLayoutGroup::childControlWidth)(FieldKind(), Authored())
      .property("childControlHeight", &VerticalLayoutGroup::childControlHeight)(FieldKind(), Authored())
      .property("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth)(FieldKind(),
                                                                                      Authored());

  // One enumeration serves both axes; FitToContent holds it twice, so the height can follow the
  // content while the width stays unconstrained.
  registration::enumeration<FitToContent::FitMode>("Engine.FitToContentMode")(
      rttr::value("Unconstrained", FitToContent::FitMode::Unconstrained),
      rttr::value("PreferredSize", FitToContent::FitMode::PreferredSize));
  DeclareComponent<FitToContent, Component>();
  registration::class_<FitToContent>(FullNameOf<FitToContent>())
      .property("horizontalFit", &FitToContent::horizontalFit)(FieldKind(), Authored())
      .property("verticalFit", &FitToContent::verticalFit)(FieldKind(), Authored());

  // Registered before ScrollList because its movementType member uses these names.
  registration::enumeration<ScrollList::MovementType>("Engine.ScrollMovementType")(
      rttr::value("Unrestricted", ScrollList::MovementType::Unrestricted),
      rttr::value("Elastic", ScrollList::MovementType::Elastic),
      rttr::value("Clamped", ScrollList::MovementType::Clamped));
  DeclareComponent<ScrollList, Component>();
  // normalizedPosition can be set by name through its setter but is not tagged Authored, so it is
  // run-time state and not part of the authored set. decelerationRate is a remaining fraction, not
  // a loss: at 0.1 a speed of 100 has dropped to 10 after one second, and a larger value glides
  // longer. Leaving viewport empty makes the component's own node the viewport.
  registration::class_<ScrollList>(FullNameOf<ScrollList>())
      .property("content", &ScrollList::content)(FieldKind(), Authored())
      .property("viewport", &ScrollList::viewport)(FieldKind(), Authored(), Help("empty: this node"))
      .property("horizontal", &ScrollList::horizontal)(FieldKind(), Authored())
      .property("vertical", &ScrollList::vertical)(FieldKind(), Authored())
      .property("movementType", &ScrollList::movementType)(FieldKind(), Authored())
      .property("elasticity", &ScrollList::elasticity)(FieldKind(), Authored(),
                                                       Help("seconds to spring back"))
      .property("inertia", &ScrollList::inertia)(FieldKind(), Authored())
      .property("decelerationRate", &ScrollList::decelerationRate)(FieldKind(), Authored(), Range(0, 1),
                                                                   Help("speed left after one second"))
      .property("scrollSensitivity", &ScrollList::scrollSensitivity)(FieldKind(), Authored(),
                                                                     Help("screen pixels per wheel line"))
      .property("onValueChanged", &ScrollList::onValueChanged)(FieldKind(), Authored())
      .property("normalizedPosition", &ScrollList::normalizedPosition,
                &ScrollList::SetNormalizedPosition)(PropertyKind())
      .method("StopMovement", &ScrollList::StopMovement);
  DeclareHandle<ScrollList>();

  DeclareComponent<EventSystem, Component>();
  // The drag threshold is in pixels, not in the canvas units used for layout, so the same number
  // applies whatever the scale of the canvas under the pointer.
  registration::class_<EventSystem>(FullNameOf<EventSystem>())
      .property("pixelDragThreshold", &EventSystem::pixelDragThreshold)(FieldKind(), Authored(),
                                                                        Help("pixels"))
      .property("multiClickTime", &EventSystem::multiClickTime)(FieldKind(), Authored(), Help("seconds"));
}

}  // namespace engine
