/*
 * Describes the virtual-input types to the reflection system, giving each a full name, its fields
 * with their help texts and ranges, and its callable methods. RegisterInputTypes is the single
 * entry: it registers the data-bank and UI types first, opens the module scope, then runs the four
 * helpers. Within the helpers a base is declared before the types that derive from it, so the
 * order of the calls matters. The names are plain strings, not tied to the C++ identifiers:
 * renaming a member in C++ does not rename it here, and changing a string changes the name content
 * has to use.
 */
#include "input/InputTypes.h"

#include <memory>
#include <string>
#include <string_view>

#include "databank/DataBankTypes.h"
#include "databank/assets/ScriptableData.h"
#include "databank/assets/ScriptableDataBase.h"
#include "engine/reflection/Registration.h"
#include "engine/ui/UiTypes.h"
#include "input/GestureDetectionBase.h"
#include "input/JoystickData.h"
#include "input/JoystickGestureDetection.h"
#include "input/JoystickInput.h"
#include "input/JoystickInputDataAccessor.h"
#include "input/SingleAxisGestureDetection.h"
#include "input/TwoAxisGestureDetection.h"
#include "input/UIJoystick.h"

namespace ZelvoGames::Internal::VirtualInput {
namespace {

// Serves both as the prefix of the names built by Named and as the name of the module scope, so
// the two cannot drift apart.
constexpr std::string_view kModule = "ZelvoGames.Internal.VirtualInput";

// Named("JoystickData") gives "ZelvoGames.Internal.VirtualInput.JoystickData".
std::string Named(std::string_view simpleName) {
  return std::string(kModule) + "." + std::string(simpleName);
}

// The value as content writes it: an object of its fields, e.g. the authored starting value
// {"joystick": [0, 0], "positionInRect": [0, 0], "radius": 100, "orientationAngle": -1, "active": false}.
void RegisterJoystickInput() {
  using namespace engine::reflection;
  // The declaration and the rttr class below must use the same name to describe one type, hence
  // the shared local; the other helpers follow the same pattern.
  const std::string name = Named("JoystickInput");
  DeclareRecord<JoystickInput>(name);
  rttr::registration::class_<JoystickInput>(name)
      .property("joystick", &JoystickInput::joystick)(FieldKind(), Authored(),
                                                      Help("The joystick output, of length at most 1."))
      .property("positionInRect", &JoystickInput::positionInRect)(
          FieldKind(), Authored(),
          Help("The joystick's centre in the touch area's local UI units, origin at the area's centre."))
      .property("radius", &JoystickInput::radius)(
          FieldKind(), Authored(), Help("UI units from the centre that give full deflection; above 0."))
      .property("orientationAngle", &JoystickInput::orientationAngle)(
          FieldKind(), Authored(),
          Help("Degrees about the screen normal; a negative angle turns the two-axis half-plane limit off."))
      .property("active", &JoystickInput::active)(FieldKind(), Authored(),
                                                  Help("True from a press until its release."))
      .method("IsTouchInRadius", &JoystickInput::IsTouchInRadius);
}

// The data asset and its ScriptableData base, as the data bank registers its own kinds: Value is
// the live value (a property, never authored, throwing while the key holds nothing); content sets
// m_editorValue; writes go through SetValue.
void RegisterJoystickData() {
  using namespace engine::reflection;
  using Data = DataBank::ScriptableData<JoystickInput>;
  // Written out in full because the template belongs to the DataBank namespace; Named would put
  // the VirtualInput prefix in front.
  const std::string base = "ZelvoGames.Internal.DataBank.ScriptableData<JoystickInput>";
  Declare<Data, DataBank::ScriptableDataBase>(base);
  // m_editorValue is exposed through its getter and setter, not as a raw member, so a reflected
  // write runs SetEditorValue.
  rttr::registration::class_<Data>(base)
      .property("m_editorValue", &Data::EditorValue, &Data::SetEditorValue)(
          FieldKind(), Authored(),
          Help("The starting value, written into the bank when the asset is enabled."))
      .property_readonly("Value", &Data::Value)(PropertyKind())
      .method("SetValue", &Data::SetValue);

  // An asset is made with its name; content makes an unnamed one and names it afterwards.
  const std::string name = Named("JoystickData");
  // Names Data as its base, which therefore has to be declared above. The starting value, Value
  // and SetValue are registered there and not repeated for JoystickData.
  Declare<JoystickData, Data>(name);
  SetAssetFactory<JoystickData>([] { return std::make_unique<JoystickData>(""); });
  // The braces are needed: with parentheses, class_<JoystickData>(name)(...) as a whole statement
  // would be read as declaring a new variable called name.
  rttr::registration::class_<JoystickData>{name}(MenuName(std::string(JoystickData::MenuName())));
  DeclareHandle<JoystickData>();

  const std::string accessor = Named("JoystickInputDataAccessor");
  DeclareRecord<JoystickInputDataAccessor>(accessor);
  // Spelling out the type fixes the class part of the member pointer as JoystickInputDataAccessor.
  // The bare expression &JoystickInputDataAccessor::dataKey would instead carry the class that
  // declares the member, if that were a base.
  std::string JoystickInputDataAccessor::*dataKey = &JoystickInputDataAccessor::dataKey;
  rttr::registration::class_<JoystickInputDataAccessor>(accessor).property("dataKey", dataKey)(FieldKind(),
                                                                                               Authored());
}

void RegisterDetectors() {
  using namespace engine::reflection;
  using rttr::registration;
  // The base lists no members and no menu name; it is registered so that the joystick detectors
  // below can name it as their parent.
  DeclareComponent<GestureDetectionBase, engine::Component>();
  registration::class_<GestureDetectionBase>(FullNameOf<GestureDetectionBase>());

  using Joystick = JoystickGestureDetection;
  DeclareComponent<Joystick, GestureDetectionBase>();
  // previousPosition and delta are fields without Authored: they are visible to reflection but are
  // working state, not something content sets. A new run-time field should be registered in the
  // same way.
  registration::class_<Joystick>(FullNameOf<Joystick>())
      .property("joystickData", &Joystick::joystickData)(
          FieldKind(), Authored(), Help("Where the joystick value is read and written."))
      .property("previousPosition", &Joystick::previousPosition)(FieldKind())
      .property("delta", &Joystick::delta)(FieldKind())
      .property("autoReset", &Joystick::autoReset)(
          FieldKind(), Authored(), Help("Automatically reset the position of the joystick when not used."))
      .property("floating", &Joystick::floating)(FieldKind(), Authored(),
                                                 Help("Center the joystick to where the user pressed."))
      .property("useDelta", &Joystick::useDelta)(
          FieldKind(), Authored(),
          Help("Only use the delta of the cursor position and not the center of the joystick."))
      .property("damping", &Joystick::damping)(FieldKind(), Authored(), Range(0, 1),
                                               Help("Apply damping to the joystick value."))
      .method("DefaultJoystickData", &Joystick::DefaultJoystickData);

  // Only ComputeAxis is added here; the fields shared by both detectors, such as damping and
  // floating, are registered once on Joystick above.
  DeclareComponent<SingleAxisGestureDetection, Joystick>();
  registration::class_<SingleAxisGestureDetection>(FullNameOf<SingleAxisGestureDetection>())(
      MenuName("VirtualInput/SingleAxisGestureDetection"))
      .method("ComputeAxis", &SingleAxisGestureDetection::ComputeAxis);

  // Adds only the dynamic field to what Joystick registers.
  DeclareComponent<TwoAxisGestureDetection, Joystick>();
  registration::class_<TwoAxisGestureDetection>(FullNameOf<TwoAxisGestureDetection>())(
      MenuName("VirtualInput/TwoAxisGestureDetection"))
      .property("dynamic", &TwoAxisGestureDetection::dynamic)(
          FieldKind(), Authored(),
          Help("Move the center of the joystick automatically if touch is out of bounds."));
}

void RegisterPicture() {
  using namespace engine::reflection;
  // The picture derives straight from Component, not from a detector: it has its own joystickData
  // field naming the value to show. By the help texts, a radius of 100 with handlePosition 0.5
  // lets the knob travel 50 units at full deflection, and the handleSize range of 0.5 to 2 gives a
  // knob of 50 to 200 units.
  DeclareComponent<UIJoystick, engine::Component>();
  rttr::registration::class_<UIJoystick>(FullNameOf<UIJoystick>())(MenuName("VirtualInput/UIJoystick"))
      .property("joystickData", &UIJoystick::joystickData)(FieldKind(), Authored(),
                                                           Help("The joystick value to show."))
      .property("handle", &UIJoystick::handle)(FieldKind(), Authored(), Help("The knob's rectangle."))
      .property("background", &UIJoystick::background)(FieldKind(), Authored(), Help("The base's rectangle."))
      .property("handlePosition", &UIJoystick::handlePosition)(
          FieldKind(), Authored(), Range(0, 1),
          Help("How far the knob travels at full deflection, as a fraction of the radius."))
      .property("handleSize", &UIJoystick::handleSize)(FieldKind(), Authored(), Range(0.5, 2),
                                                       Help("The knob's size as a multiple of the radius."))
      .property("autoHide", &UIJoystick::autoHide)(
          FieldKind(), Authored(), Help("Show base and knob only while the joystick is active."))
      .method("UpdateUI", &UIJoystick::UpdateUI);
}

}  // namespace

void RegisterInputTypes() {
  SPINFORGE_REGISTER_ONCE();
  // Comes first because RegisterJoystickData declares its types on top of the data bank's
  // ScriptableDataBase.
  DataBank::RegisterDataBankTypes();
  // The touch areas and the picture hold rectangle handles.
  engine::RegisterUiTypes();
  // A named local, so the scope lasts until the function returns and covers all four helpers; an
  // unnamed temporary would end on this line. It is opened after the two calls above, which
  // register types of other modules.
  engine::reflection::ModuleScope module{std::string(kModule)};
  // The value type goes before the asset that holds it.
  RegisterJoystickInput();
  RegisterJoystickData();
  RegisterDetectors();
  RegisterPicture();
}

}  // namespace ZelvoGames::Internal::VirtualInput
