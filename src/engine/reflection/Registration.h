#pragma once
// Helpers for the registration files of each library. Including this costs several seconds of
// compile time (RTTR's registration header): keep it to one or two files per library.
//
//   void RegisterGameTypes() {
//     using namespace engine::reflection;
//     ModuleScope module("Spinforge.Game");
//     DeclareComponent<GameManager, engine::Component>();
//     rttr::registration::class_<GameManager>(FullNameOf<GameManager>())
//         .property("useFakeMoney", &GameManager::useFakeMoney)(FieldKind(), Authored())
//         .method("OnLevelWin", &GameManager::OnLevelWin);
//   }
//
// Register members in declaration order; the registry's order is registration order.

#include <rttr/registration>

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/reflection/Reflection.h"

namespace engine::reflection {

// Opens a module for the registrations made during its lifetime.
class ModuleScope {
 public:
  explicit ModuleScope(std::string name) { Registry::BeginModule(std::move(name)); }
  ~ModuleScope() { Registry::EndModule(); }
  ModuleScope(const ModuleScope&) = delete;
  ModuleScope& operator=(const ModuleScope&) = delete;
};

inline auto FieldKind() {
  return rttr::metadata(Meta::MemberKind, MemberKind::Field);
}
inline auto PropertyKind() {
  return rttr::metadata(Meta::MemberKind, MemberKind::Property);
}
inline auto Authored() {
  return rttr::metadata(Meta::Authored, true);
}
inline auto WriteOnly() {
  return rttr::metadata(Meta::NoGetter, true);
}
inline auto Help(std::string text) {
  return rttr::metadata(Meta::Help, std::move(text));
}
inline auto Range(double min, double max) {
  return rttr::metadata(Meta::Range, ValueRange{min, max});
}
inline auto MenuName(std::string path) {
  return rttr::metadata(Meta::MenuName, std::move(path));
}
// The console's markers on a member, in declaration order.
template <class... M>
auto Markers(M... markers) {
  return rttr::metadata(Meta::Markers, std::vector<rttr::variant>{rttr::variant(markers)...});
}

template <class T>
std::string FullNameOf() {
  if constexpr (requires { T::FullTypeName(); })
    return std::string(T::FullTypeName());
  else
    return typeid(T).name();
}

// Records T (and its registered bases, nearest first) in the open module.
template <class T, class... Bases>
void Declare(std::string fullName) {
  Registry::AddType(rttr::type::get<T>(), std::move(fullName), {rttr::type::get<Bases>()...}, &typeid(T));
  if constexpr (std::is_base_of_v<Object, T>) {
    Registry::ObjectOps ops;
    ops.is = [](const Object& o) {
      if constexpr (std::is_same_v<T, Object>)
        return true;
      else
        return dynamic_cast<const T*>(&o) != nullptr;
    };
    ops.instance = [](Object& o) -> rttr::instance {
      T* t = dynamic_cast<T*>(&o);
      return t ? rttr::instance(*t) : rttr::instance();
    };
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T>)
      ops.createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    if constexpr (std::is_base_of_v<Asset, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      ops.createAsset = [] { return std::unique_ptr<Asset>(std::make_unique<T>()); };
    Registry::AddObjectOps(rttr::type::get<T>(), std::move(ops));
  }
}

// For an asset type without a default constructor: how content makes an empty one.
template <class T, class Make>
void SetAssetFactory(Make make) {
  Registry::SetAssetFactory(rttr::type::get<T>(), [make] { return std::unique_ptr<Asset>(make()); });
}

// A plain record that content can build (default-constructed, then its fields set).
template <class T>
void DeclareRecord(std::string fullName) {
  Declare<T>(std::move(fullName));
  Registry::AddRecordFactory(rttr::type::get<T>(), [] { return rttr::variant(T{}); });
}

// Handle<T> fields: content references to objects of type T.
template <class T>
void DeclareHandle() {
  Registry::ReferenceOps ops;
  ops.target = rttr::type::get<T>();
  ops.make = [](Object* o) -> rttr::variant {
    T* t = dynamic_cast<T*>(o);
    if (o && !t) return {};
    return rttr::variant(Handle<T>(t));
  };
  ops.get = [](const rttr::variant& v) -> Object* {
    return v.is_type<Handle<T>>() ? static_cast<Object*>(v.get_value<Handle<T>>().Get()) : nullptr;
  };
  Registry::AddReferenceOps(rttr::type::get<Handle<T>>(), std::move(ops));
}

// std::vector<E> fields.
template <class E>
void DeclareList() {
  Registry::ListOps ops;
  ops.element = rttr::type::get<E>();
  ops.makeEmpty = [] { return rttr::variant(std::vector<E>{}); };
  ops.append = [](rttr::variant& list, rttr::variant element) {
    if (!list.is_type<std::vector<E>>() || !Registry::Convert(element, rttr::type::get<E>())) return false;
    auto items = list.get_value<std::vector<E>>();
    items.push_back(element.get_value<E>());
    list = std::move(items);
    return true;
  };
  Registry::AddListOps(rttr::type::get<std::vector<E>>(), std::move(ops));
}

// CallbackList<Args...> fields (no argument or one).
template <class List, class... Args>
void DeclareCallbackList() {
  Registry::CallbackListOps ops;
  ops.arguments = {rttr::type::get<Args>()...};
  ops.addCall = [](rttr::variant& listValue, Object& target, const Member& operation, bool passDynamic,
                   rttr::variant fixedArgument, std::string label) {
    auto list = listValue.get_value<List>();
    list.AddTargeted(
        target,
        [operation, passDynamic, fixedArgument](Object& live, const Args&... args) {
          std::vector<rttr::variant> call;
          if (passDynamic)
            (call.emplace_back(args), ...);
          else if (fixedArgument.is_valid())
            call.push_back(fixedArgument);
          operation.Invoke(live, std::move(call));
        },
        std::move(label));
    listValue = std::move(list);
  };
  ops.remap = [](rttr::variant& listValue, const ObjectRemap& remap) {
    auto list = listValue.get_value<List>();
    list.RemapReferences(remap);
    listValue = std::move(list);
  };
  Registry::AddCallbackListOps(rttr::type::get<List>(), std::move(ops));
}

// A component type named by its FullTypeName() (SPINFORGE_COMPONENT provides it).
template <class T, class... Bases>
void DeclareComponent() {
  Declare<T, Bases...>(FullNameOf<T>());
}

}  // namespace engine::reflection

// The first line of every registration entry point (RegisterXxxTypes). Entry points call the ones
// they build on, so each may be reached several times; its body runs the first time only.
#define SPINFORGE_REGISTER_ONCE()                \
  do {                                           \
    static bool registered = false;              \
    if (std::exchange(registered, true)) return; \
  } while (false)
