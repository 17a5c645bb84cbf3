#pragma once
// ComponentList<T>: the enabled components of one type, in the order they were enabled, for the
// frame builder to walk without searching the scene. A component adds itself in OnEnabled and
// removes itself in OnDisabled and its destructor. Lists stay small (effects, lights), so a vector.
//
// Threading: main thread only; do not enable or disable while a list is being walked.

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
struct ComponentList {
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
  static void Add(T* item) {
    auto& v = Items();
    if (std::find(v.begin(), v.end(), item) == v.end()) v.push_back(item);
  }
  static void Remove(T* item) {
    auto& v = Items();
    v.erase(std::remove(v.begin(), v.end(), item), v.end());
  }
};

}  // namespace engine
