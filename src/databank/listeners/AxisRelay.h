#pragma once
// RelayWithAxes: how the vector asset listeners relay a value v: the whole of v first, then v.x,
// v.y (and v.z) to one list each, in that order. Any of those callbacks may destroy the listener;
// the relay then stops, so the lists of a dead listener are never invoked. RemapLists points every
// list of a copied listener at the copy's objects.
//
//   void OnRaiseEvents(const engine::Vec3& v) override {
//     RelayWithAxes(*this, v, OnChanged, OnXChanged, OnYChanged, OnZChanged);
//   }
//   void RemapReferences(const engine::ObjectRemap& remap) override {
//     RemapLists(remap, OnChanged, OnXChanged, OnYChanged, OnZChanged);
//   }
//
// Internal to the data bank's listeners. Threading: main thread only.

#include <array>
#include <cstddef>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::DataBank {

inline std::array<float, 2> AxesOf(const engine::Vec2& v) {
  return {v.x, v.y};
}
inline std::array<float, 3> AxesOf(const engine::Vec3& v) {
  return {v.x, v.y, v.z};
}

template <class V, class... Axes>
void RelayWithAxes(engine::Component& listener, const V& value, engine::CallbackList<V>& whole,
                   Axes&... axes) {
  // A copy: the argument may refer to state that a callback changes.
  const V v = value;
  const auto parts = AxesOf(v);
  static_assert(sizeof...(Axes) == parts.size(), "one callback list per axis");
  const engine::Handle<engine::Component> self(&listener);
  whole.Invoke(v);
  engine::CallbackList<float>* lists[] = {&axes...};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!self) return;  // a callback destroyed the listener
    lists[i]->Invoke(parts[i]);
  }
}

template <class... Lists>
void RemapLists(const engine::ObjectRemap& remap, Lists&... lists) {
  (lists.RemapReferences(remap), ...);
}

}  // namespace ZelvoGames::Internal::DataBank
