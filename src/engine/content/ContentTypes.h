#pragma once
// ContentTypes: how content files name reflected types, and how messages name them back.
// Internal to the content loader.
//
// A file names a component or asset type by its full registered name or, when unique, by its
// simple name ("GameManager"). Messages name value types in the words an author uses: int,
// float, string, Vec3, list of int, reference to GameManager, template, callback list.

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentReport.h"
#include "engine/reflection/Reflection.h"

namespace engine {
class Component;
class Node;
}  // namespace engine

namespace engine::content {

class ContentTypes {
 public:
  enum class Role { Component, Asset };

  ContentTypes() = delete;

  // The type a file names for the role, or an invalid type after reporting why: unknown (with a
  // suggestion), ambiguous (listing the full names), or not of the role. Abstract types resolve
  // (a reference may name one); creating reports NotCreatable itself.
  static rttr::type Resolve(std::string_view name, Role role, const std::string& file,
                            const std::string& pointer, ContentReport& report);
  static std::string NotCreatable(std::string_view name, Role role);
  // The author's word for a value type.
  static std::string Label(const rttr::type& type);
  // The type's registered simple name ("GameManager"), for labels like "GameManager.OnLevelWin".
  static std::string SimpleName(const rttr::type& type);
  // The first component of type (or derived from it) on node; null when there is none.
  static Component* FirstComponent(const Node& node, const rttr::type& type);
  // The registered names of the role's concrete types, for suggestions.
  static std::vector<std::string> NamesOf(Role role);
};

}  // namespace engine::content
