#pragma once
// DebuggableAttribute: the base of the console's debuggable markers. A marker is a plain value
// attached to a member when the member is registered for reflection; the console's discovery reads
// it back and lists the member in the live debug panel under each of the marker's groups.
//
// This folder depends on nothing but the standard library, so code that marks members needs
// nothing else of the console. Markers are copyable values (they travel inside rttr::variant).
//
// Groups: the group names, in the order given; an empty list means the unnamed group "". Only the
// derived markers' constructors set them. There is no code stripping in this build, so unlike a
// "keep" marker nothing more is needed to keep a marked member alive: the library that declares it
// registers it through an explicit call.
//
// Threading: immutable once made; safe to read from any thread.

#include <string>
#include <vector>

namespace ZelvoGames::ZelvoConsole::Core::Attributes {

class DebuggableAttribute {
 public:
  DebuggableAttribute() = default;

  const std::vector<std::string>& Groups() const { return m_groups; }

 protected:
  explicit DebuggableAttribute(std::vector<std::string> groups);
  void SetGroups(std::vector<std::string> groups);

 private:
  std::vector<std::string> m_groups;
};

}  // namespace ZelvoGames::ZelvoConsole::Core::Attributes
