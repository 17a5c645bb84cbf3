/*
 * Checks and converts the paths that content files write. Problem judges the text alone and has to
 * come first; StaysInside then asks the disk where symbolic links lead. Resolve only joins the
 * path to the root and repeats neither check. Relative turns a file on disk back into the written
 * form.
 */
#include "engine/content/ContentPath.h"

#include <system_error>

#include "engine/content/ContentError.h"

namespace engine::content {

std::string ContentPath::Problem(std::string_view written) {
  const std::string quoted = "path " + ContentError::Quote(written);
  if (written.empty()) return "the path is empty; write a file path relative to the content root";
  if (written.find('\0') != std::string_view::npos) return "the path contains a NUL character";
  if (written.front() == '/' || written.find(':') != std::string_view::npos)
    return quoted +
           " is absolute; write it relative to the content root (e.g. \"templates/Hit.template.json\")";
  if (written.find('\\') != std::string_view::npos)
    return quoted + " uses backslashes; separate folders with \"/\"";
  std::size_t start = 0;
  // The bound is <= so that a trailing slash is still noticed: "data/" leaves start at 5, equal to
  // the size, and the empty last part is refused.
  while (start <= written.size()) {
    std::size_t slash = written.find('/', start);
    std::string_view part =
        written.substr(start, slash == std::string_view::npos ? written.npos : slash - start);
    if (part == "..")
      return quoted + " leaves the content directory; write it relative to the content root, without \"..\"";
    if (part.empty() || part == ".")
      return quoted + " has an empty or \".\" part; write it as folder/file, relative to the content root";
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return {};
}

bool ContentPath::StaysInside(const std::filesystem::path& root, std::string_view relative) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::weakly_canonical(root, ec);
  if (ec) return false;
  // weakly_canonical follows links in the part of the path that exists and only normalizes the
  // rest, so a missing file is no error here.
  std::filesystem::path target = std::filesystem::weakly_canonical(root / std::string(relative), ec);
  if (ec) return false;
  std::string b = base.generic_string(), t = target.generic_string();
  while (b.size() > 1 && b.back() == '/') b.pop_back();
  if (t == b) return true;
  // The character after the base must be a slash, or /content2/a would count as inside /content. A
  // base of just "/" already ends in one.
  return t.size() > b.size() && t.compare(0, b.size(), b) == 0 && (b.back() == '/' || t[b.size()] == '/');
}

std::filesystem::path ContentPath::Resolve(const std::filesystem::path& root, std::string_view relative) {
  return root / std::string(relative);
}

std::string ContentPath::Relative(const std::filesystem::path& root, const std::filesystem::path& file) {
  // This compares the text only, without the disk. It is empty when no relative form exists, and
  // then the file's own path is returned.
  std::filesystem::path rel = file.lexically_relative(root);
  if (rel.empty()) rel = file;
  return rel.generic_string();
}

std::string ContentPath::FolderOf(std::string_view relative) {
  std::size_t slash = relative.find('/');
  return slash == std::string_view::npos ? std::string() : std::string(relative.substr(0, slash));
}

}  // namespace engine::content
