// The program's picture options: --screenshot, --width and --height, run offscreen (no display).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "CommandLine.h"
#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;

using app_test::RunResult;
using app_test::TempDir;

RunResult SpinforgeOffscreen(const std::string& args) {
  return app_test::Spinforge(args, "env -u DISPLAY -u WAYLAND_DISPLAY");
}

std::uint32_t BigEndian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

TEST(Screenshot, OffscreenRunWritesAPngOfTheAskedSizeAndPrintsItsPath) {
  fs::path dir = TempDir("ok");
  fs::path shot = dir / "frame.png";
  RunResult r = SpinforgeOffscreen("--frames 3 --width 96 --height 54 --screenshot " + shot.string() +
                                   " --prefs " + (dir / "save.sqlite3").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("screenshot of frame 3 written to " + shot.string()), std::string::npos)
      << r.output;
  std::ifstream in(shot, std::ios::binary);
  std::array<unsigned char, 24> header{};
  in.read(reinterpret_cast<char*>(header.data()), header.size());
  ASSERT_TRUE(in) << "no PNG at " << shot;
  EXPECT_EQ(header[1], 'P');
  EXPECT_EQ(header[2], 'N');
  EXPECT_EQ(header[3], 'G');
  EXPECT_EQ(BigEndian(&header[16]), 96u);
  EXPECT_EQ(BigEndian(&header[20]), 54u);
  fs::remove_all(dir);
}

TEST(Screenshot, BadPictureOptionsGetOneLineAndExitCode2) {
  struct Case {
    const char* args;
    const char* named;
  };
  for (Case c :
       {Case{"--screenshot /no/such/folder/a.png", "'/no/such/folder' of"},
        Case{"--screenshot shot.jpg", "does not end in .png"},
        Case{"--screenshot /tmp", "does not end in .png"},
        Case{"--headless --screenshot a.png", "drop --headless"},
        Case{"--screenshot a.png --frames 0", "at least one frame"}, Case{"--width 0", "--width: '0'"},
        Case{"--height 99999", "--height: '99999'"}, Case{"--width", "--width needs a value"}}) {
    RunResult r = SpinforgeOffscreen(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args << " -> " << r.output;
    EXPECT_NE(r.output.find(c.named), std::string::npos) << c.args << " -> " << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  }
}

TEST(Screenshot, ParserKeepsSizesAndPath) {
  ParseResult r = ParseCommandLine({"--width", "640", "--height", "360", "--screenshot", "out/x.png"});
  ASSERT_TRUE(r.error.empty()) << r.error;
  EXPECT_EQ(r.options.width, 640);
  EXPECT_EQ(r.options.height, 360);
  EXPECT_EQ(r.options.screenshotPath, "out/x.png");
  EXPECT_FALSE(r.options.frames.has_value());
}

}  // namespace
