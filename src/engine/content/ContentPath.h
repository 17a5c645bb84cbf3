#pragma once
// ContentPath: paths written inside content files. They are outside input: a path must name a
// file under the content root and never reach outside it, whatever the file says.
//
// A valid path is relative to the content root, uses forward slashes, and has no empty, "." or
// ".." parts ("templates/Hit.template.json"). Absolute paths, drive letters, backslashes and NUL
// characters are refused. A path that passes these rules but leads outside the root through a
// symbolic link is refused when it is resolved.
//
// Threading: no shared state; any thread.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::content {

class ContentPath {
 public:
  ContentPath() = delete;

  // What is wrong with a written path, as a message; empty when the path is acceptable.
  static std::string Problem(std::string_view written);
  // True when root/relative (which must be free of Problem) stays inside root once symbolic links
  // are followed. A file that does not exist stays inside when its existing parents do.
  static bool StaysInside(const std::filesystem::path& root, std::string_view relative);
  // The file on disk for an acceptable path.
  static std::filesystem::path Resolve(const std::filesystem::path& root, std::string_view relative);
  // The path of a file under root as content files write it (forward slashes).
  static std::string Relative(const std::filesystem::path& root, const std::filesystem::path& file);
  // The resource folder a path belongs to: its first part ("data" for "data/sub/x.json"); empty for
  // a file directly in the root.
  static std::string FolderOf(std::string_view relative);
};

}  // namespace engine::content
