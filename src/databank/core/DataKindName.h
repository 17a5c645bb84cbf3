#pragma once
// DataKindName<T>: the short name of a value kind in messages ("no int value stored under key ...")
// and in data-asset files ("kind": "vector3"). Kinds without a specialisation fall back to their C++
// type name; a package that adds a kind (e.g. the joystick value) may specialise it next to its
// type.

#include <string>

#include "databank/core/TypeName.h"
#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::DataBank {

class AnyValue;

template <class T>
struct DataKindName {
  static std::string Get() { return DemangledTypeName(typeid(T)); }
};

template <>
struct DataKindName<bool> {
  static std::string Get() { return "bool"; }
};
template <>
struct DataKindName<int> {
  static std::string Get() { return "int"; }
};
template <>
struct DataKindName<float> {
  static std::string Get() { return "float"; }
};
template <>
struct DataKindName<double> {
  static std::string Get() { return "double"; }
};
template <>
struct DataKindName<std::string> {
  static std::string Get() { return "string"; }
};
template <>
struct DataKindName<engine::Vec2> {
  static std::string Get() { return "vector2"; }
};
template <>
struct DataKindName<engine::Vec3> {
  static std::string Get() { return "vector3"; }
};
template <>
struct DataKindName<engine::Quat> {
  static std::string Get() { return "quaternion"; }
};
template <>
struct DataKindName<engine::Color> {
  static std::string Get() { return "color"; }
};
template <>
struct DataKindName<AnyValue> {
  static std::string Get() { return "any"; }
};

}  // namespace ZelvoGames::Internal::DataBank
