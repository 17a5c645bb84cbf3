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

// A display variable that leads to no display: SDL would "open" an invisible window and the run
// would go on for ever; the program must notice and draw offscreen, as with no display at all.
TEST(Screenshot, ADisplayThatCannotBeReachedFallsBackToOffscreen) {
  fs::path dir = TempDir("no-x-server");
  fs::path shot = dir / "frame.png";
  RunResult r = app_test::Spinforge("--frames 3 --width 64 --height 32 --screenshot " + shot.string() +
                                        " --prefs " + (dir / "save.sqlite3").string(),
                                    // SDL's video start-up through the X11 and D-Bus stacks leaves
                                    // allocations of libraries it unloads again, which the leak
                                    // checker cannot attribute; as in the windowed test, it is
                                    // off for this child only.
                                    "env -u WAYLAND_DISPLAY DISPLAY=:4321 "
                                    "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\"");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("the display (DISPLAY=:4321) cannot be reached"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("drawing offscreen instead"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("3 frames, 0.05 simulated seconds"), std::string::npos) << r.output;
  EXPECT_TRUE(fs::exists(shot)) << r.output;
  fs::remove_all(dir);
}

// What the system said, not a guess: the write is refused or the disk is full.
TEST(Screenshot, AFailedWriteSaysWhyAndExitsWith1) {
  struct Case {
    const char* name;
    const char* target;  // where the screenshot's name leads
    const char* reason;
  };
  for (Case c : {Case{"full", "/dev/full", "No space left on device"},
                 Case{"gone", "/no/such/folder/shot.png", "No such file or directory"}}) {
    fs::path dir = TempDir(std::string("write-") + c.name);
    fs::path shot = dir / "shot.png";
    fs::create_symlink(c.target, shot);
    RunResult r = SpinforgeOffscreen("--frames 1 --width 32 --height 16 --screenshot " + shot.string() +
                                     " --prefs " + (dir / "save.sqlite3").string());
    EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.output;
    EXPECT_NE(r.output.find(c.reason), std::string::npos) << c.name << ": " << r.output;
    EXPECT_EQ(r.output.find("is the disk full?"), std::string::npos) << c.name << ": " << r.output;
    EXPECT_EQ(r.output.find("written to"), std::string::npos) << c.name << ": " << r.output;
    fs::remove_all(dir);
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
