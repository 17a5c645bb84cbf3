#pragma once
// DebuggableActionAttribute: marks a public method as a button of the live debug panel, at most one
// per method. The method must take no arguments: the console calls it with none and drops its
// result. A marked method with parameters is still listed, but pressing its button only logs an
// error naming it.
//
//   .method("Snapshot", &CreativeCamera::Snapshot)(Markers(DebuggableActionAttribute("CreativeCamera")))
//
// Put it on methods only: the discovery ignores it on fields and properties.

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "console/attributes/DebuggableAttribute.h"

namespace ZelvoGames::ZelvoConsole::Core::Attributes {

class DebuggableActionAttribute : public DebuggableAttribute {
 public:
  // The unnamed group "".
  DebuggableActionAttribute() = default;

  // Any number of group names, kept in the order given.
  template <class First, class... More>
  requires(std::is_convertible_v<const First&, std::string_view> &&
           (std::is_convertible_v<const More&, std::string_view> &&
            ...)) explicit DebuggableActionAttribute(const First& first, const More&... more)
      : DebuggableAttribute(std::vector<std::string>{std::string(std::string_view(first)),
                                                     std::string(std::string_view(more))...}) {}
};

}  // namespace ZelvoGames::ZelvoConsole::Core::Attributes
