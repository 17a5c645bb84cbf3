/*
 * Turns marked members into DebugConsole entries. LoadDebuggableData walks the eligible modules
 * type by type, drops inherited statics, collects a member's markers and builds one PropertyMeta
 * per marker, which AddDebuggableItem then registers under each of the marker's groups. The
 * entry's accessors are lambdas that hold their own copy of the Member, so they go on working
 * after the scan's member lists are gone.
 */
#include "console/ReflectionCore.h"

#include <string>
#include <string_view>
#include <vector>

#include "console/DebugConsole.h"
#include "console/PropertyMeta.h"
#include "console/attributes/DebuggableActionAttribute.h"
#include "console/attributes/DebuggableFieldAttribute.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/reflection/Reflection.h"

namespace ZelvoGames::ZelvoConsole {
namespace {

using Core::Attributes::DebuggableActionAttribute;
using Core::Attributes::DebuggableFieldAttribute;
using engine::reflection::Member;
using engine::reflection::Registry;

// Compares only the start of the name, so a module whose whole name equals a prefix is left out
// too.
bool IsExcludedModule(std::string_view name) {
  for (std::string_view prefix : engine::reflection::kExcludedModulePrefixes)
    if (name.starts_with(prefix)) return true;
  return false;
}

// Reads the flag from the rttr handle that fits the member's kind, because Member::isStatic can
// differ from it for a property without getter.
bool UnderlyingIsStatic(const Member& member) {
  return member.kind == engine::reflection::MemberKind::Method ? member.method.is_static()
                                                               : member.property.is_static();
}

// A base's static members belong to the base alone; only its instance members are found again on
// each derived class.
bool IsInheritedStatic(const Member& member, const rttr::type& scanned) {
  // A static declared on a base passes when the base itself is scanned and is dropped on each
  // derived class; an instance member passes both times.
  return member.declaringType != scanned && UnderlyingIsStatic(member);
}

// Keeps the markers of exactly this class, in their stored order. Other markers on the member are
// skipped, which is how an action marker on a field has no effect.
template <class Marker>
std::vector<Marker> MarkersOf(const Member& member) {
  std::vector<Marker> out;
  for (const rttr::variant& marker : member.Markers())
    if (marker.is_type<Marker>()) out.push_back(marker.get_value<Marker>());
  return out;
}

// Fields and properties: the registry already counts a property without getter as non-static.
PropertyMeta ValueEntry(const Member& member, const rttr::type& scanned) {
  PropertyMeta entry;
  entry.propertyName = member.name;
  entry.propertyType = member.valueType;
  entry.targetType = scanned;
  entry.isStatic = member.isStatic;
  if (member.canRead) {
    entry.Get = [member](PropertyMeta::Target target) -> rttr::variant {
      if (member.isStatic) return member.Get(rttr::instance());
      // Without a target an instance member gives an invalid variant, which DebugConsole::Get
      // turns into the default of its kind.
      return target ? member.Get(*target) : rttr::variant();
    };
  }
  if (member.canWrite) {
    // A static setter needs no object, even when the entry counts as an instance member (a
    // write-only static property): the registry has already asked for a target in that case.
    entry.Set = [member](PropertyMeta::Target target, rttr::variant value) {
      if (UnderlyingIsStatic(member))
        member.Set(rttr::instance(), std::move(value));
      else if (target)
        member.Set(*target, std::move(value));
    };
  }
  return entry;
}

PropertyMeta ActionEntry(const Member& member, const rttr::type& scanned) {
  PropertyMeta entry;
  entry.propertyName = member.name;
  // Fixed rather than taken from the member, so that widgets match an action whatever its method
  // returns.
  entry.propertyType = PropertyMeta::ActionType();
  entry.targetType = scanned;
  entry.isStatic = member.isStatic;
  entry.Invoke = [member](PropertyMeta::Target target) {
    // Tested at the call and before the target, so the error is logged even when an instance
    // action is invoked with a null target.
    if (const std::size_t count = member.parameterCount(); count != 0) {
      engine::Log::Error(
          "Debuggable action \"{}\" of {} takes {} argument(s), but the console calls actions with none. "
          "Remove its parameters or its DebuggableActionAttribute.",
          member.name, Registry::FullName(member.declaringType), count);
      return;
    }
    if (member.isStatic)
      member.Invoke(rttr::instance());
    else if (target)
      member.Invoke(*target);
  };
  return entry;
}

}  // namespace

// Names rather than pointers: the registry's module list may grow (and reallocate) afterwards.
const std::vector<std::string>& ReflectionCore::EligibleAssemblies() {
  // The lambda runs on the first call only; later calls return the same list.
  static const std::vector<std::string> eligible = [] {
    std::vector<std::string> names;
    for (const engine::reflection::Module& module : Registry::Modules())
      if (!IsExcludedModule(module.name)) names.push_back(module.name);
    return names;
  }();
  return eligible;
}

void ReflectionCore::LoadDebuggableData() {
  for (const std::string& moduleName : EligibleAssemblies()) {
    // Looked up afresh by name on each scan, which is how types added to a listed module since
    // then are found.
    const engine::reflection::Module* module = Registry::FindModule(moduleName);
    if (!module) continue;
    // Copied so that the loop does not depend on the module pointer staying valid while the body
    // runs.
    const std::vector<rttr::type> types = module->types;
    for (const rttr::type& type : types) {
      for (const Member& field : Registry::Fields(type)) {
        if (IsInheritedStatic(field, type)) continue;
        // A member without markers registers nothing. One with two markers, the first naming one
        // group and the second two, is registered three times.
        for (const DebuggableFieldAttribute& marker : MarkersOf<DebuggableFieldAttribute>(field))
          AddDebuggableItem(marker, ValueEntry(field, type));
      }
      for (const Member& property : Registry::Properties(type)) {
        if (IsInheritedStatic(property, type)) continue;
        for (const DebuggableFieldAttribute& marker : MarkersOf<DebuggableFieldAttribute>(property))
          AddDebuggableItem(marker, ValueEntry(property, type));
      }
      for (const Member& method : Registry::Methods(type)) {
        if (IsInheritedStatic(method, type)) continue;
        for (const DebuggableActionAttribute& marker : MarkersOf<DebuggableActionAttribute>(method))
          AddDebuggableItem(marker, ActionEntry(method, type));
      }
    }
  }
}

void ReflectionCore::AddDebuggableItem(const Core::Attributes::DebuggableAttribute& attribute,
                                       const PropertyMeta& propertyMeta) {
  // The unnamed group needs its own branch: the loop below would register nothing for an empty
  // list.
  if (attribute.Groups().empty()) {
    DebugConsole::RegisterDebugProperty("", propertyMeta);
    return;
  }
  for (const std::string& group : attribute.Groups())
    DebugConsole::RegisterDebugProperty(group, propertyMeta);
}

}  // namespace ZelvoGames::ZelvoConsole
