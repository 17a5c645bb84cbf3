// The only test file that includes RTTR's registration header (slow to compile).
#include "DebuggableTypes.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>

#include "console/ConsoleRegistration.h"
#include "console/attributes/DebuggableActionAttribute.h"
#include "console/attributes/DebuggableFieldAttribute.h"
#include "engine/reflection/EngineTypes.h"
#include "engine/reflection/Registration.h"

namespace console_test {

using ZelvoGames::ZelvoConsole::Core::Attributes::DebuggableActionAttribute;
using ZelvoGames::ZelvoConsole::Core::Attributes::DebuggableFieldAttribute;

// Storage for the static members. The tests write to some of them through the console, and the
// values persist between tests, so a test that needs a certain start value sets it itself.
int CaptureCamera::timeScalePercent = 100;
float CaptureCamera::globalVolume = 1;
int CaptureCamera::resetAllCalls = 0;
int ToolBase::baseCounter = 0;

// The limit makes it visible whether a write went through the setter: 500 ends up as 179, while a
// direct write to the field would keep 500.
void CaptureCamera::SetFieldOfView(float degrees) {
  m_fieldOfView = std::clamp(degrees, 1.f, 179.f);
}

namespace {

// Fills the getter slot in the registration of GlobalVolume, which has only a setter. The
// WriteOnly mark there keeps it from counting as readable, so the resulting console entry has no
// getter.
float NoVolumeGetter() {
  return 0;
}

// One distinct type per probe module (a type belongs to one module). RTTR names templates from
// their type arguments, hence the integral_constant rather than an int parameter.
template <class Index>
struct Probe {
  static int value;
};
// Each probe starts with its own index, so the one for index 3 holds 3.
template <class Index>
int Probe<Index>::value = Index::value;

// Puts one probe type into a module of its own. For N = 0 and "Engine.Runtime.Probe" the type is
// named "Engine.Runtime.Probe.Probe0", and its field is marked for a group named like the module,
// so a test can tell from the group whether the module was scanned.
template <int N>
void RegisterProbe(const char* moduleName) {
  using namespace engine::reflection;
  using ProbeN = Probe<std::integral_constant<int, N>>;
  ModuleScope module(moduleName);
  const std::string name = std::string(moduleName) + ".Probe" + std::to_string(N);
  Declare<ProbeN>(name);
  rttr::registration::class_<ProbeN>(name).property("value", &ProbeN::value)(
      FieldKind(), Markers(DebuggableFieldAttribute(moduleName)));
}

// Expands to one RegisterProbe call per index. The comma fold runs them left to right, so the
// modules are registered in the order of kProbeModules.
template <int... N>
void RegisterProbes(std::integer_sequence<int, N...>) {
  (RegisterProbe<N>(kProbeModules[N].name), ...);
}

// The only type of the late module. Its field is static and marked like the probes', so its
// absence from the table comes from the time of registration and not from its shape.
struct LateType {
  static int value;
};
int LateType::value = 0;

}  // namespace

// Later calls return at the flag, so each fixture can call this freely. Engine and console types
// are registered ahead of the test types, which derive from engine::Object and hold values such as
// JoystickData.
void RegisterDebuggableTestTypes() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  engine::reflection::RegisterEngineTypes();
  ZelvoGames::ZelvoConsole::RegisterConsoleTypes();

  using namespace engine::reflection;
  using rttr::registration;
  using rttr::select_overload;
  {
    ModuleScope module(kTestModule);

    // Kinds are interleaved on purpose: the scan must still take fields, then properties, then
    // methods.
    Declare<CaptureCamera, engine::Object>("Spinforge.Tests.CaptureCamera");
    // A marker's argument is the group, and a member with two markers, like sharedSpeed, gets an
    // entry in each. Both Reset overloads share a name and a group, so the one registered second,
    // without parameters, ends up in the table. The members with private or protected access and
    // those with the wrong kind of marker are there to be left out by the scan.
    registration::class_<CaptureCamera>("Spinforge.Tests.CaptureCamera")
        .method("Snapshot", &CaptureCamera::Snapshot)(Markers(DebuggableActionAttribute("CreativeCamera")))
        .property("FieldOfView", &CaptureCamera::FieldOfView, &CaptureCamera::SetFieldOfView)(
            PropertyKind(), Markers(DebuggableFieldAttribute("CreativeCamera")))
        .property("moveSpeed", &CaptureCamera::moveSpeed)(FieldKind(),
                                                          Markers(DebuggableFieldAttribute("CreativeCamera")))
        .property_readonly("Exposure", &CaptureCamera::Exposure)(
            PropertyKind(), Markers(DebuggableFieldAttribute("CreativeCamera")))
        .property("plain", &CaptureCamera::plain)(FieldKind())
        .property("timeScalePercent", &CaptureCamera::timeScalePercent)(
            FieldKind(), Markers(DebuggableFieldAttribute("General")))
        .property("GlobalVolume", &NoVolumeGetter, &CaptureCamera::SetGlobalVolume)(
            PropertyKind(), WriteOnly(), Markers(DebuggableFieldAttribute("General")))
        .method("ResetAll", &CaptureCamera::ResetAll)(Markers(DebuggableActionAttribute("General")))
        .property("sharedSpeed", &CaptureCamera::sharedSpeed)(
            FieldKind(), Markers(DebuggableFieldAttribute("A"), DebuggableFieldAttribute("B")))
        .property("unnamed", &CaptureCamera::unnamed)(FieldKind(), Markers(DebuggableFieldAttribute()))
        .property("secret", &CaptureCamera::secret, registration::private_access)(
            FieldKind(), Markers(DebuggableFieldAttribute("CreativeCamera")))
        .method("Hidden", &CaptureCamera::Hidden,
                registration::protected_access)(Markers(DebuggableActionAttribute("CreativeCamera")))
        .method("Teleport", &CaptureCamera::Teleport)(Markers(DebuggableActionAttribute("A")))
        .method("Reset", select_overload<void(int)>(&CaptureCamera::Reset))(
            Markers(DebuggableActionAttribute("CreativeCamera")))
        .method("Reset", select_overload<void()>(&CaptureCamera::Reset))(
            Markers(DebuggableActionAttribute("CreativeCamera")))
        .property("misplaced", &CaptureCamera::misplaced)(
            FieldKind(), Markers(DebuggableActionAttribute("CreativeCamera")))
        .method("MisplacedMethod",
                &CaptureCamera::MisplacedMethod)(Markers(DebuggableFieldAttribute("CreativeCamera")));

    // The order of these three types matters. Ruler's zoom gets its place in "Shared" before
    // ObjectPicker is reached, so finding offset still ahead of zoom shows that the inherited
    // field was replaced where it stood and not moved to the end.
    Declare<ToolBase, engine::Object>("Spinforge.Tests.ToolBase");
    registration::class_<ToolBase>("Spinforge.Tests.ToolBase")
        .property("offset", &ToolBase::offset)(FieldKind(), Markers(DebuggableFieldAttribute("Shared")))
        .property("baseCounter", &ToolBase::baseCounter)(FieldKind(),
                                                         Markers(DebuggableFieldAttribute("Shared")));

    Declare<Ruler, engine::Object>("Spinforge.Tests.Ruler");
    registration::class_<Ruler>("Spinforge.Tests.Ruler")
        .property("zoom", &Ruler::zoom)(FieldKind(), Markers(DebuggableFieldAttribute("Shared")));

    // Naming ToolBase as the base is what lets the inherited offset be found on this class; only
    // tint is registered for it directly.
    Declare<ObjectPicker, ToolBase>("Spinforge.Tests.ObjectPicker");
    registration::class_<ObjectPicker>("Spinforge.Tests.ObjectPicker")
        .property("tint", &ObjectPicker::tint)(FieldKind(), Markers(DebuggableFieldAttribute("Shared")));

    // Builds a new marker for each of the ten fields below, all for the same group.
    const auto kinds = [] { return Markers(DebuggableFieldAttribute("Kinds")); };
    Declare<ValueKinds, engine::Object>("Spinforge.Tests.ValueKinds");
    registration::class_<ValueKinds>("Spinforge.Tests.ValueKinds")
        .property("flag", &ValueKinds::flag)(FieldKind(), kinds())
        .property("count", &ValueKinds::count)(FieldKind(), kinds())
        .property("ratio", &ValueKinds::ratio)(FieldKind(), kinds())
        .property("title", &ValueKinds::title)(FieldKind(), kinds())
        .property("tint", &ValueKinds::tint)(FieldKind(), kinds())
        .property("point", &ValueKinds::point)(FieldKind(), kinds())
        .property("position", &ValueKinds::position)(FieldKind(), kinds())
        .property("stick", &ValueKinds::stick)(FieldKind(), kinds())
        .property("zoom", &ValueKinds::zoom)(FieldKind(), kinds())
        .property("precise", &ValueKinds::precise)(FieldKind(), kinds());
  }
  // Runs after the block above has closed its module scope, since each probe opens a scope for its
  // own module. The sequence length follows the array, so a new probe row needs no change here.
  RegisterProbes(std::make_integer_sequence<int, std::size(kProbeModules)>());
}

// To be called only after the first scan. If it ran earlier, the module would be in the fixed list
// and the late-module test would find its entry.
void RegisterLateModule() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  using namespace engine::reflection;
  ModuleScope module(kLateModule);
  Declare<LateType>("Spinforge.Tests.LateType");
  rttr::registration::class_<LateType>("Spinforge.Tests.LateType")
      .property("value", &LateType::value)(FieldKind(), Markers(DebuggableFieldAttribute(kLateModule)));
}

}  // namespace console_test
