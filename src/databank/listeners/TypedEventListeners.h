/*
 * Turns the event-listening template into eight concrete components, one for each value type that
 * a key event can carry here. A class picks the value type, the callback list that takes it and
 * the matching accessor, then adds its registered name, menu path and destructor. Listening and
 * relaying are left to EventListenerBase, so a change of behaviour belongs there and reaches all
 * eight kinds, while a new kind needs a class here and a destructor definition in the .cpp file.
 */
#pragma once
// The eight key event listeners. Each only fixes the kind of EventListenerBase (see there), so
// they share this header.
//
//   auto& hits = node.AddComponent<IntEventListenerBase>();
//   hits.eventName.eventKey = "OnHit";

#include <string>
#include <string_view>

#include "databank/accessors/TypedEventAccessors.h"
#include "databank/listeners/EventListenerBase.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::DataBank {

// Despite the suffix Base, these classes are concrete components that are added to nodes directly,
// as the IntEventListenerBase example above shows.
class BoolEventListenerBase : public EventListenerBase<bool, engine::CallbackList<bool>, BoolEventAccessor> {
  // The quoted name is a literal that must be kept in step with the class by hand; it carries the
  // namespace with dots, where the menu path uses slashes.
  SPINFORGE_COMPONENT_FULL(BoolEventListenerBase, "ZelvoGames.Internal.DataBank.BoolEventListenerBase")
  static constexpr std::string_view MenuName() { return "DataBank/EventListener/BoolEventListenerBase"; }
  // Defined in the .cpp file, which keeps this virtual destructor from being inline in every file
  // that includes the header.
  ~BoolEventListenerBase() override;
};

class IntEventListenerBase : public EventListenerBase<int, engine::CallbackList<int>, IntEventAccessor> {
  SPINFORGE_COMPONENT_FULL(IntEventListenerBase, "ZelvoGames.Internal.DataBank.IntEventListenerBase")
  static constexpr std::string_view MenuName() { return "DataBank/EventListener/IntEventListenerBase"; }
  ~IntEventListenerBase() override;
};

class FloatEventListenerBase
    : public EventListenerBase<float, engine::CallbackList<float>, FloatEventAccessor> {
  SPINFORGE_COMPONENT_FULL(FloatEventListenerBase, "ZelvoGames.Internal.DataBank.FloatEventListenerBase")
  static constexpr std::string_view MenuName() { return "DataBank/EventListener/FloatEventListenerBase"; }
  ~FloatEventListenerBase() override;
};

class DoubleEventListenerBase
    : public EventListenerBase<double, engine::CallbackList<double>, DoubleEventAccessor> {
  SPINFORGE_COMPONENT_FULL(DoubleEventListenerBase, "ZelvoGames.Internal.DataBank.DoubleEventListenerBase")
  static constexpr std::string_view MenuName() { return "DataBank/EventListener/DoubleEventListenerBase"; }
  ~DoubleEventListenerBase() override;
};

// The argument type is std::string in both the base and the list, so a callback receives a full
// string object and not a view.
class StringEventListenerBase
    : public EventListenerBase<std::string, engine::CallbackList<std::string>, StringEventAccessor> {
  SPINFORGE_COMPONENT_FULL(StringEventListenerBase, "ZelvoGames.Internal.DataBank.StringEventListenerBase")
  static constexpr std::string_view MenuName() { return "DataBank/EventListener/StringEventListenerBase"; }
  ~StringEventListenerBase() override;
};

// Callbacks get both coordinates in one Vec2; Vector2ScriptableEventListener is the one that also
// offers a list for each axis.
class Vector2EventListenerBase
    : public EventListenerBase<engine::Vec2, engine::CallbackList<engine::Vec2>, Vector2EventAccessor> {
  SPINFORGE_COMPONENT_FULL(Vector2EventListenerBase, "ZelvoGames.Internal.DataBank.Vector2EventListenerBase")
  static constexpr std::string_view MenuName() { return "DataBank/EventListener/Vector2EventListenerBase"; }
  ~Vector2EventListenerBase() override;
};

class Vector3EventListenerBase
    : public EventListenerBase<engine::Vec3, engine::CallbackList<engine::Vec3>, Vector3EventAccessor> {
  SPINFORGE_COMPONENT_FULL(Vector3EventListenerBase, "ZelvoGames.Internal.DataBank.Vector3EventListenerBase")
  static constexpr std::string_view MenuName() { return "DataBank/EventListener/Vector3EventListenerBase"; }
  ~Vector3EventListenerBase() override;
};

// Callbacks take the engine::Quat as raised, with no conversion to angles declared here.
class QuaternionEventListenerBase
    : public EventListenerBase<engine::Quat, engine::CallbackList<engine::Quat>, QuaternionEventAccessor> {
  SPINFORGE_COMPONENT_FULL(QuaternionEventListenerBase,
                           "ZelvoGames.Internal.DataBank.QuaternionEventListenerBase")
  static constexpr std::string_view MenuName() {
    return "DataBank/EventListener/QuaternionEventListenerBase";
  }
  ~QuaternionEventListenerBase() override;
};

}  // namespace ZelvoGames::Internal::DataBank
