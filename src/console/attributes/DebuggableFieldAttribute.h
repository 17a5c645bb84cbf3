#pragma once
// DebuggableFieldAttribute: marks a public field or property for the live debug panel. A member
// may carry several; each is registered on its own, once per group.
//
//   .property("fieldOfView", &CreativeCamera::fieldOfView)(
//       FieldKind(), Markers(DebuggableFieldAttribute("CreativeCamera")))
//
// Put it on fields and properties only: the discovery looks for it there and ignores it on
// methods (use DebuggableActionAttribute for those).

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "console/attributes/DebuggableAttribute.h"

namespace ZelvoGames::ZelvoConsole::Core::Attributes {

class DebuggableFieldAttribute : public DebuggableAttribute {
 public:
  // The unnamed group "".
  DebuggableFieldAttribute() = default;

  // Any number of group names, kept in the order given.
  template <class First, class... More>
  requires(std::is_convertible_v<const First&, std::string_view> &&
           (std::is_convertible_v<const More&, std::string_view> &&
            ...)) explicit DebuggableFieldAttribute(const First& first, const More&... more)
      : DebuggableAttribute(std::vector<std::string>{std::string(std::string_view(first)),
                                                     std::string(std::string_view(more))...}) {}
};

}  // namespace ZelvoGames::ZelvoConsole::Core::Attributes
