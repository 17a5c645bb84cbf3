/*
 * Translates between the type names in content files and the reflection registry. Resolve looks a
 * name up, checks that it fits the role and reports any failure itself, so its callers only test
 * whether the result is valid. Label and SimpleName go the other way and produce the words used in
 * messages.
 */
#include "engine/content/ContentTypes.h"

#include <cstdint>
#include <memory>

#include "engine/content/ContentError.h"
#include "engine/content/NameSuggestion.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace engine::content {
namespace {

using reflection::Registry;

const char* RoleWord(ContentTypes::Role role) {
  return role == ContentTypes::Role::Component ? "component" : "asset";
}

rttr::type RoleBase(ContentTypes::Role role) {
  return role == ContentTypes::Role::Component ? rttr::type::get<Component>() : rttr::type::get<Asset>();
}

}  // namespace

std::vector<std::string> ContentTypes::NamesOf(Role role) {
  std::vector<std::string> names;
  // The role's base class derives from itself as far as this test may tell, so it is excluded by
  // name. Both spellings of a type are offered because a file may use either.
  for (const rttr::type& t : Registry::ObjectTypes())
    if (Registry::DerivesFrom(t, RoleBase(role)) && t != RoleBase(role)) {
      names.push_back(SimpleName(t));
      names.push_back(Registry::FullName(t));
    }
  return names;
}

rttr::type ContentTypes::Resolve(std::string_view name, Role role, const std::string& file,
                                 const std::string& pointer, ContentReport& report) {
  const rttr::type invalid = rttr::type::get_by_name("");
  std::vector<std::string> ambiguous;
  rttr::type type = Registry::FindType(name, &ambiguous);
  if (!type.is_valid()) {
    if (ambiguous.size() > 1) {
      std::string list;
      // Joins the candidates as a sentence would: three names give "A, B and C", two give "A and
      // B".
      for (std::size_t i = 0; i < ambiguous.size(); ++i)
        list += (i == 0 ? "" : i + 1 == ambiguous.size() ? " and " : ", ") + ambiguous[i];
      report.Add(file, pointer,
                 "ambiguous type name " + ContentError::Quote(name) + ": it could be " + list +
                     " (write the full name)");
    } else {
      report.Add(file, pointer,
                 std::string("unknown ") + RoleWord(role) + " type " + ContentError::Quote(name) +
                     NameSuggestion::DidYouMean(name, NamesOf(role)));
    }
    return invalid;
  }
  // A name can be registered and still be wrong here, such as an asset type named where a
  // component is expected.
  if (!Registry::DerivesFrom(type, RoleBase(role))) {
    report.Add(file, pointer,
               "type " + ContentError::Quote(name) + " is not " + (role == Role::Component ? "a " : "an ") +
                   RoleWord(role) + " type");
    return invalid;
  }
  return type;
}

std::string ContentTypes::NotCreatable(std::string_view name, Role role) {
  return std::string(RoleWord(role)) + " type " + ContentError::Quote(name) +
         " cannot be created from content (it is abstract or has no default constructor); name a concrete "
         "type";
}

std::string ContentTypes::SimpleName(const rttr::type& type) {
  std::string full = Registry::FullName(type);
  // Cuts after the last dot or colon, so "engine::GameManager" becomes "GameManager"; a name with
  // neither is returned whole.
  std::size_t cut = full.find_last_of(".:");
  return cut == std::string::npos ? full : full.substr(cut + 1);
}

std::string ContentTypes::Label(const rttr::type& type) {
  if (type == rttr::type::get<bool>()) return "bool";
  if (type == rttr::type::get<int>()) return "int";
  // char and std::int8_t (a signed char) are distinct C++ types, so both are tested.
  if (type == rttr::type::get<std::int8_t>() || type == rttr::type::get<char>()) return "int8";
  if (type == rttr::type::get<std::uint8_t>()) return "uint8";
  if (type == rttr::type::get<std::int16_t>()) return "int16";
  if (type == rttr::type::get<std::uint16_t>()) return "uint16";
  if (type == rttr::type::get<std::uint32_t>()) return "uint32";
  // long and long long are distinct types even where their width is equal, and the platform
  // decides which one std::int64_t names. Testing only one would let the other fall through to its
  // C++ name.
  if (type == rttr::type::get<long>() || type == rttr::type::get<long long>()) return "int64";
  if (type == rttr::type::get<unsigned long>() || type == rttr::type::get<unsigned long long>())
    return "uint64";
  if (type == rttr::type::get<float>()) return "float";
  if (type == rttr::type::get<double>()) return "double";
  if (type == rttr::type::get<std::string>()) return "string";
  if (type == rttr::type::get<std::shared_ptr<const Node>>()) return "template";
  // The element is labelled by the same function, so nested types read naturally: a list of lists
  // of int gives "list of list of int".
  if (const auto* list = Registry::ListOf(type)) return "list of " + Label(list->element);
  if (const auto* ref = Registry::ReferenceOf(type)) return "reference to " + SimpleName(ref->target);
  if (const auto* calls = Registry::CallbackListOf(type)) {
    if (calls->arguments.empty()) return "callback list";
    // Only the first argument is named, even when the callback takes more.
    return "callback list of " + Label(calls->arguments.front());
  }
  if (type.is_arithmetic()) return std::string(type.get_name());
  return SimpleName(type);
}

Component* ContentTypes::FirstComponent(const Node& node, const rttr::type& type) {
  // Components are tried in the node's own order, so with two matches the earlier one wins. The
  // pointer stays owned by the node.
  for (const auto& c : node.components())
    if (Registry::IsA(*c, type)) return c.get();
  return nullptr;
}

}  // namespace engine::content
