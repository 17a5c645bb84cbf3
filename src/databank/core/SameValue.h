#pragma once
// SameValue<T>: whether writing b over a stored a changes nothing, the test behind the bank's rule
// that an unchanged write notifies nobody (DataProvider<T>::SetValue, and AnyValue's equality for
// the raw channel).
//
// It is T's own operator==, except for floating-point kinds: there a NaN is the same value as any
// other NaN, whatever its bits, so that a handler which writes back the NaN it was told does not
// hear it again, and again, without end. Vectors, quaternions and colours compare component by
// component under that rule. (+0 and -0 stay the same value, as operator== says.)
//
// A package that adds a value kind with float parts may specialise it next to its type, as with
// DataKindName.

#include <cmath>
#include <type_traits>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::DataBank {

template <class T>
struct SameValue {
  static bool Test(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
      return a == b || (std::isnan(a) && std::isnan(b));
    } else {
      return static_cast<bool>(a == b);
    }
  }
};

namespace detail {
inline bool SameFloat(float a, float b) {
  return SameValue<float>::Test(a, b);
}
}  // namespace detail

template <>
struct SameValue<engine::Vec2> {
  static bool Test(const engine::Vec2& a, const engine::Vec2& b) {
    return detail::SameFloat(a.x, b.x) && detail::SameFloat(a.y, b.y);
  }
};

template <>
struct SameValue<engine::Vec3> {
  static bool Test(const engine::Vec3& a, const engine::Vec3& b) {
    return detail::SameFloat(a.x, b.x) && detail::SameFloat(a.y, b.y) && detail::SameFloat(a.z, b.z);
  }
};

template <>
struct SameValue<engine::Quat> {
  static bool Test(const engine::Quat& a, const engine::Quat& b) {
    return detail::SameFloat(a.x, b.x) && detail::SameFloat(a.y, b.y) && detail::SameFloat(a.z, b.z) &&
           detail::SameFloat(a.w, b.w);
  }
};

template <>
struct SameValue<engine::Color> {
  static bool Test(const engine::Color& a, const engine::Color& b) {
    return detail::SameFloat(a.r, b.r) && detail::SameFloat(a.g, b.g) && detail::SameFloat(a.b, b.b) &&
           detail::SameFloat(a.a, b.a);
  }
};

}  // namespace ZelvoGames::Internal::DataBank
