#pragma once
// DebugConsole: the process-wide table of debuggable members that the live debug panel shows.
// Entries come in through RegisterDebugProperty (the reflection discovery registers every marked
// member); the panel reads, writes and triggers them by group and member name.
//
//   DebugConsole::Set<float>("CreativeCamera", "fieldOfView", 45.f, camera);
//   float fov = DebugConsole::Get<float>("CreativeCamera", "fieldOfView", camera);
//
// Order: groups, and members within a group, enumerate in the order of first registration;
// registering a name again replaces the entry in place. Nothing is ever removed.
//
// Failed lookups are silent: an unknown group or member, a missing accessor, or no target for an
// instance member make Get return the default of its kind and Set/Invoke do nothing. Failures
// raised inside an accessor (a throwing setter or action) are not caught and reach the caller.
//
// Value kinds (T of Get/Set): bool, int, float, std::string, engine::Color, engine::Vec2,
// engine::Vec3, JoystickData, ZoomSliderData. Get<std::string> returns std::optional<std::string>,
// so text that is missing (no entry, or a getter that gives nothing) stays missing rather than
// becoming "". Ask with the member's own kind: a value that does not convert without loss gives the
// default. Defaults: false, 0, 0.f, std::nullopt, Color(0, 0, 0, 0), zero vectors, JoystickData
// (0, 0), ZoomSliderData 0.
//
// Lifetime: the table lives from first use to the end of the process and is never destroyed, so a
// subscription released during static destruction is still safe.
// Threading: main thread only; nothing is locked. Subscribing or unsubscribing replaces the
// subscriber list with a new copy (copy-on-write), so it is safe at any time, even from inside a
// notification: a notification walks the list it started with, and skips subscribers removed
// since.

#include <rttr/type>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "console/JoystickData.h"
#include "console/OrderedMap.h"
#include "console/PropertyMeta.h"
#include "console/ZoomSliderData.h"
#include "engine/core/Color.h"
#include "engine/core/Subscription.h"
#include "engine/core/Vector.h"

namespace ZelvoGames::ZelvoConsole {

template <class T>
concept DebugValueKind = std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
    std::is_same_v<T, std::string> || std::is_same_v<T, engine::Color> || std::is_same_v<T, engine::Vec2> ||
    std::is_same_v<T, engine::Vec3> || std::is_same_v<T, JoystickData> || std::is_same_v<T, ZoomSliderData>;

// What Get<T> returns: T itself, except that text may be missing.
template <DebugValueKind T>
using DebugValue = std::conditional_t<std::is_same_v<T, std::string>, std::optional<std::string>, T>;

class DebugConsole {
 public:
  using PropertyMeta = ZelvoConsole::PropertyMeta;
  using Target = PropertyMeta::Target;
  using MemberMap = OrderedMap<std::string, PropertyMeta>;
  using GroupMap = OrderedMap<std::string, MemberMap>;

  DebugConsole() = delete;

  // Stores property under group and property.propertyName (a new group or name is appended; an
  // existing name is replaced in place), then raises OnDebugItemChanged once.
  static void RegisterDebugProperty(const std::string& group, const PropertyMeta& property);

  template <DebugValueKind T>
  static DebugValue<T> Get(const std::string& group, const std::string& property, Target target = nullptr) {
    rttr::variant value = Read(group, property, target, rttr::type::get<T>());
    if (!value.is_valid()) return DefaultOf<T>();
    return value.get_value<T>();
  }

  // Writes through the entry's setter; raises no notification.
  template <DebugValueKind T>
  static void Set(const std::string& group, const std::string& property, T newValue,
                  Target target = nullptr) {
    Write(group, property, rttr::variant(std::move(newValue)), target);
  }

  // Calls an action entry.
  static void Invoke(const std::string& group, const std::string& property, Target target = nullptr);

  // For the console's own widgets: the class an entry was found on, so a widget can look for a live
  // object of it. Ask only for entries you enumerated: an entry that does not exist gives an invalid
  // descriptor (is_valid() false).
  static rttr::type GetTargetType(const std::string& group, const std::string& property);

  // The whole table, in registration order. Do not register while walking it.
  static const GroupMap& DebugGroups();

  // Calls callback after every registration until the subscription is reset or destroyed.
  [[nodiscard]] static engine::Subscription OnDebugItemChanged(std::function<void()> callback);

  template <DebugValueKind T>
  static DebugValue<T> DefaultOf() {
    if constexpr (std::is_same_v<T, engine::Color>)
      return engine::Color::Clear();  // transparent black, not Color{}'s opaque black
    else if constexpr (std::is_same_v<T, std::string>)
      return std::nullopt;
    else
      return T{};
  }

 private:
  // The entry's value converted to type, or an invalid variant when any guard fails or the value
  // does not convert.
  static rttr::variant Read(const std::string& group, const std::string& property, Target target,
                            const rttr::type& type);
  static void Write(const std::string& group, const std::string& property, rttr::variant value,
                    Target target);
};

}  // namespace ZelvoGames::ZelvoConsole
