#pragma once
// PropertyMeta: one entry of the console's debug registry, held and copied by value. It describes a
// debuggable member (field, property or action) and carries type-erased accessors for it.
//
// Target: the object whose member is used, as a raw pointer valid for the duration of the call.
// Instance members need a live engine::Object of the member's class (or a class derived from it);
// static members take nullptr. An accessor given a target of an unrelated type reads as an invalid
// variant and writes nothing.
//
// Values cross the accessors as rttr::variant; DebugConsole's typed operations convert. A Get that
// cannot read gives an invalid variant.
//
// The hash of an entry is the hash of its propertyName (std::hash<PropertyMeta> below).
//
// Threading: main thread only, like the objects the accessors touch.

#include <rttr/type>

#include <cstddef>
#include <functional>
#include <string>

namespace engine {
class Object;
}

namespace ZelvoGames::ZelvoConsole {

struct PropertyMeta {
  using Target = engine::Object*;
  using Setter = std::function<void(Target target, rttr::variant value)>;
  using Getter = std::function<rttr::variant(Target target)>;
  using Action = std::function<void(Target target)>;

  // The member's declared name: its key within a group and, nicified, the widget's caption.
  std::string propertyName;
  // The member's declared value type; for an action, ActionType(). Widgets match it exactly.
  rttr::type propertyType = rttr::type::get<void>();
  // The class that was being scanned when the member was found (a derived class for an inherited
  // member); the panel looks for a live object of this class to use as target.
  rttr::type targetType = rttr::type::get<void>();
  // The member belongs to the class and is used with no target.
  bool isStatic = false;
  // Empty for a member that cannot be written (a property without setter, an action).
  Setter Set;
  // Empty for a member that cannot be read (a property without getter, an action).
  Getter Get;
  // Present for actions only.
  Action Invoke;

  // The descriptor of an action's value type: a parameterless callback.
  static rttr::type ActionType();

  std::size_t Hash() const noexcept;
};

}  // namespace ZelvoGames::ZelvoConsole

template <>
struct std::hash<ZelvoGames::ZelvoConsole::PropertyMeta> {
  std::size_t operator()(const ZelvoGames::ZelvoConsole::PropertyMeta& meta) const noexcept {
    return meta.Hash();
  }
};
