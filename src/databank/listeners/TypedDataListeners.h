/*
 * Binds seven value types to the shared key-listening template, so that each can be added to a
 * node as a component of its own. Every class supplies three matching template arguments: the
 * value type, a callback list taking that type, and the accessor for it. The classes themselves
 * add a registered type name, a menu path and a destructor; the listening behaviour and the
 * dataName member come from DataListenerBase.
 */
#pragma once
// The key data listeners that only fix the kind of DataListenerBase (see there), so they share
// this header. BoolDataListener, which adds Toggle, has its own.
//
//   auto& speed = node.AddComponent<FloatDataListener>();
//   speed.dataName.dataKey = "SpinSpeed";

#include <string>
#include <string_view>

#include "databank/accessors/TypedDataAccessors.h"
#include "databank/listeners/DataListenerBase.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::DataBank {

// The value type, the list's argument and the accessor must all stand for the same kind, here int;
// change them together.
class IntDataListener : public DataListenerBase<int, engine::CallbackList<int>, IntDataAccessor> {
  // This string is spelled out by hand, so renaming the class or its namespace leaves it as it is.
  SPINFORGE_COMPONENT_FULL(IntDataListener, "ZelvoGames.Internal.DataBank.IntDataListener")
  static constexpr std::string_view MenuName() { return "DataBank/DataListener/IntDataListener"; }
  // Only declared here: a listener added to this header also needs its defaulted definition in the
  // .cpp file, or the program does not link.
  ~IntDataListener() override;
};

class FloatDataListener : public DataListenerBase<float, engine::CallbackList<float>, FloatDataAccessor> {
  SPINFORGE_COMPONENT_FULL(FloatDataListener, "ZelvoGames.Internal.DataBank.FloatDataListener")
  static constexpr std::string_view MenuName() { return "DataBank/DataListener/FloatDataListener"; }
  ~FloatDataListener() override;
};

class DoubleDataListener : public DataListenerBase<double, engine::CallbackList<double>, DoubleDataAccessor> {
  SPINFORGE_COMPONENT_FULL(DoubleDataListener, "ZelvoGames.Internal.DataBank.DoubleDataListener")
  static constexpr std::string_view MenuName() { return "DataBank/DataListener/DoubleDataListener"; }
  ~DoubleDataListener() override;
};

class StringDataListener
    : public DataListenerBase<std::string, engine::CallbackList<std::string>, StringDataAccessor> {
  SPINFORGE_COMPONENT_FULL(StringDataListener, "ZelvoGames.Internal.DataBank.StringDataListener")
  static constexpr std::string_view MenuName() { return "DataBank/DataListener/StringDataListener"; }
  ~StringDataListener() override;
};

// The vector is relayed whole; the per-axis lists exist on Vector2ScriptableDataListener, not
// here.
class Vector2DataListener
    : public DataListenerBase<engine::Vec2, engine::CallbackList<engine::Vec2>, Vector2DataAccessor> {
  SPINFORGE_COMPONENT_FULL(Vector2DataListener, "ZelvoGames.Internal.DataBank.Vector2DataListener")
  static constexpr std::string_view MenuName() { return "DataBank/DataListener/Vector2DataListener"; }
  ~Vector2DataListener() override;
};

class Vector3DataListener
    : public DataListenerBase<engine::Vec3, engine::CallbackList<engine::Vec3>, Vector3DataAccessor> {
  SPINFORGE_COMPONENT_FULL(Vector3DataListener, "ZelvoGames.Internal.DataBank.Vector3DataListener")
  static constexpr std::string_view MenuName() { return "DataBank/DataListener/Vector3DataListener"; }
  ~Vector3DataListener() override;
};

// The value is an engine::Quat, so callbacks receive the quaternion itself and not Euler angles.
class QuaternionDataListener
    : public DataListenerBase<engine::Quat, engine::CallbackList<engine::Quat>, QuaternionDataAccessor> {
  SPINFORGE_COMPONENT_FULL(QuaternionDataListener, "ZelvoGames.Internal.DataBank.QuaternionDataListener")
  static constexpr std::string_view MenuName() { return "DataBank/DataListener/QuaternionDataListener"; }
  ~QuaternionDataListener() override;
};

}  // namespace ZelvoGames::Internal::DataBank
