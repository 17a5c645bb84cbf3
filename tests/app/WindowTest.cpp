// The windowed path: a real SDL window with a GL context on a virtual X display (Xvfb), driven for
// a few frames. Skipped where xvfb-run is not installed (scripts/install-deps.sh installs it).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(Window, OpensOnAVirtualDisplayRunsFramesAndWritesAScreenshot) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  fs::path dir = fs::temp_directory_path() / ("spinforge-window-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path shot = dir / "window.png";
  // Leak checking is off for this one child: the X11, D-Bus and GL driver libraries a window
  // loads keep start-up allocations whose stacks the sanitizer cannot name (they are unloaded by
  // exit). Our own code's leaks are checked by the offscreen program tests.
  const std::string command =
      "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" xvfb-run -a -s '-screen 0 640x480x24' " +
      std::string(SPINFORGE_BINARY) + " --frames 20 --width 320 --height 240 --screenshot " + shot.string() +
      " --prefs " + (dir / "save.sqlite3").string() + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 512> buffer;
  while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  ASSERT_EQ(WEXITSTATUS(status), 0) << output;
  // A windowed run reports real time and its frame rate; an offscreen fallback would not.
  EXPECT_NE(output.find("frames per second"), std::string::npos) << output;
  EXPECT_EQ(output.find("drawing offscreen instead"), std::string::npos) << output;
  EXPECT_TRUE(fs::exists(shot)) << output;
  EXPECT_GT(fs::file_size(shot), 100u);
  fs::remove_all(dir);
}

}  // namespace
