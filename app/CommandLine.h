#pragma once
// The program's options. Parse never exits: it returns the options or one error line that names
// the option and says what it expects.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
  bool help = false;
  bool headless = false;
  // Frames to run: headless and offscreen runs default to 600 (10 s), or 60 with --screenshot, or
  // until its "quit" line with an --input script that has one, or until --levels have ended; a
  // window runs until closed.
  std::optional<long long> frames;
  std::optional<std::uint64_t> seed;
  std::string prefsPath;   // empty: the default location
  std::string contentDir;  // empty: the default content directory
  int width = 1280;        // pixels of the picture (window size in points), 1..16384
  int height = 720;
  std::string screenshotPath;  // empty: none; otherwise a .png written after the last frame
  std::string inputPath;       // empty: none; otherwise an input script played from frame 1
  std::string recordPath;      // empty: none; otherwise every input event is written there
  bool autopilot = false;      // the game plays itself through touches (not with --input)
  // Stop once this many levels have ended (a win or a loss each), 1 or more; without --frames the
  // run is then unbounded until they have.
  std::optional<int> levels;
  bool checkContent = false;    // validate content files and exit
  std::string checkContentDir;  // empty: the content directory in use
};

struct ParseResult {
  Options options;
  std::string error;  // empty on success
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
