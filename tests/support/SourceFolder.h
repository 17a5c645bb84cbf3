#pragma once
// The folder of a test's source file, for fixtures kept beside it:
//
//   std::filesystem::path root = testing_support::SourceFolderOf(__FILE__) / "fixtures";
//
// A compiler cache that rewrites paths to be relative (ccache's base_dir) leaves __FILE__ relative
// to the build folder, which holds the test binary's folder (tests/), while ctest runs each test
// from that folder: a relative path is resolved from the binary's place instead.

#include <filesystem>
#include <system_error>

namespace testing_support {

inline std::filesystem::path SourceFolderOf(const char* file) {
  std::filesystem::path here = std::filesystem::path(file).parent_path();
  if (here.is_relative()) {
    std::error_code ec;
    std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) here = (binary.parent_path().parent_path() / here).lexically_normal();
  }
  return here;
}

}  // namespace testing_support
