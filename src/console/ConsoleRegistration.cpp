// The only file of the console that includes RTTR's registration header (slow to compile).
#include "console/ConsoleRegistration.h"

#include "console/JoystickData.h"
#include "console/ZoomSliderData.h"
#include "console/attributes/DebuggableActionAttribute.h"
#include "console/attributes/DebuggableAttribute.h"
#include "console/attributes/DebuggableFieldAttribute.h"
#include "engine/reflection/Registration.h"

namespace ZelvoGames::ZelvoConsole {

// Each type goes through two calls under one full name: Declare, then RTTR's class_, which also
// lists any members.
void RegisterConsoleTypes() {
  SPINFORGE_REGISTER_ONCE();

  using namespace engine::reflection;
  using namespace Core::Attributes;
  {
    // The enclosing block limits this scope's lifetime to the attribute types, so it ends before
    // the next module's scope begins.
    ModuleScope module("ZelvoGames.ZelvoConsole.Core.Attributes");
    const std::string base = "ZelvoGames.ZelvoConsole.Core.Attributes.DebuggableAttribute";
    const std::string field = "ZelvoGames.ZelvoConsole.Core.Attributes.DebuggableFieldAttribute";
    const std::string action = "ZelvoGames.ZelvoConsole.Core.Attributes.DebuggableActionAttribute";
    Declare<DebuggableAttribute>(base);
    rttr::registration::class_<DebuggableAttribute>(base).property_readonly(
        "Groups", &DebuggableAttribute::Groups)(PropertyKind());
    // The base attribute is named as the second template argument and has been declared just
    // before.
    Declare<DebuggableFieldAttribute, DebuggableAttribute>(field);
    // The variable needs its name: with no call chained after it,
    // class_<DebuggableFieldAttribute>(field); would parse as declaring a new variable called
    // field.
    rttr::registration::class_<DebuggableFieldAttribute> fieldClass(field);
    Declare<DebuggableActionAttribute, DebuggableAttribute>(action);
    rttr::registration::class_<DebuggableActionAttribute> actionClass(action);
  }
  {
    ModuleScope module("ZelvoGames.ZelvoConsole");
    const std::string joystick = "ZelvoGames.ZelvoConsole.JoystickData";
    const std::string zoom = "ZelvoGames.ZelvoConsole.ZoomSliderData";
    Declare<JoystickData>(joystick);
    // Registered as a writable property with field metadata, unlike Groups above, which is
    // read-only.
    rttr::registration::class_<JoystickData>(joystick).property("value", &JoystickData::value)(FieldKind());
    Declare<ZoomSliderData>(zoom);
    rttr::registration::class_<ZoomSliderData>(zoom).property("value", &ZoomSliderData::value)(FieldKind());
  }
}

}  // namespace ZelvoGames::ZelvoConsole
