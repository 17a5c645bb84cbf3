// The windowed path: a real SDL window with a GL context on a virtual X display (Xvfb), driven for
// a few frames. Skipped where xvfb-run is not installed (scripts/install-deps.sh installs it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;

TEST(Window, OpensOnAVirtualDisplayRunsFramesAndWritesAScreenshot) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path dir = app_test::TempDir("window");
  const fs::path shot = dir / "window.png";
  // Leak checking is off for this one child: the X11, D-Bus and GL driver libraries a window
  // loads keep start-up allocations whose stacks the sanitizer cannot name (they are unloaded by
  // exit). Our own code's leaks are checked by the offscreen program tests.
  const app_test::RunResult r = app_test::Spinforge(
      "--frames 20 --width 320 --height 240 --screenshot " + shot.string() + " --prefs " +
          (dir / "save.sqlite3").string(),
      "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" xvfb-run -a -s '-screen 0 640x480x24'");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // A windowed run reports real time and its frame rate; an offscreen fallback would not.
  EXPECT_NE(r.output.find("frames per second"), std::string::npos) << r.output;
  EXPECT_TRUE(std::regex_search(r.output, std::regex(R"(frames per second\)[^\n]*, state [0-9a-f]{16}\n)")))
      << "the summary line ends with the state hash: " << r.output;
  EXPECT_EQ(r.output.find("drawing offscreen instead"), std::string::npos) << r.output;
  EXPECT_TRUE(fs::exists(shot)) << r.output;
  EXPECT_GT(fs::file_size(shot), 100u);
  fs::remove_all(dir);
}

}  // namespace
