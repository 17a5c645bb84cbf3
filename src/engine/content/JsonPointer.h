#pragma once
// JsonPointer: builds the JSON pointers (RFC 6901) that content messages use to say where in a
// file a problem is: "/nodes/0/components/1/type".

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::content {

class JsonPointer {
 public:
  JsonPointer() = delete;
  // The pointer to a key of the object at parent; '~' and '/' in the key are escaped.
  static std::string Child(const std::string& parent, std::string_view key);
  // The pointer to an item of the array at parent.
  static std::string Child(const std::string& parent, std::size_t index);
};

}  // namespace engine::content
