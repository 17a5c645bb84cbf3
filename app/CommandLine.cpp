/*
 * Turns the argument list into Options in one pass from left to right, then checks the
 * combinations no single option can judge. The pass stops at the first mistake and puts its text
 * in the result's error, so a caller must look at error before options, which may be half filled.
 * Options with a value fetch it through one helper that also steps past it, and numbers go through
 * one strict parser. A value option given twice keeps the later value.
 */
#include "CommandLine.h"

#include <charconv>

namespace {

// The return value decides, not out: "12x" fails yet leaves 12 in out. Leading spaces and a plus
// sign fail too, since from_chars skips neither.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Both tests are needed: "600x" parses as 600 without an error but stops at the x, while a
  // number too large for T reaches the end of the text and shows only in ec.
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Nothing ties this text to ParseCommandLine: a new option or a changed limit, such as the 16384
// pixels, must be edited in both.
std::string UsageText() {
  return "usage: spinforge [options]\n"
         "\n"
         "  --headless        run without a window (simulated time, as fast as possible)\n"
         "  --frames N        stop after N frames (without a window: 600, ten seconds of play;\n"
         "                    60 with --screenshot; an --input script's 'quit' line; a window\n"
         "                    runs until closed)\n"
         "  --width W, --height H  size of the picture in pixels (default 1280x720, 1 to 16384)\n"
         "  --screenshot PATH write frame N (--frames) as a PNG file and stop; without a display the\n"
         "                    picture is drawn offscreen\n"
         "  --seed S          seed the shared random generator (a whole number)\n"
         "  --prefs PATH      keep saves in this file instead of the user's data folder\n"
         "  --input FILE      play the input script FILE (pointer, key and pad events by frame; see\n"
         "                    docs/INPUT-SCRIPTS.md); a bad line is named and nothing runs (exit 2)\n"
         "  --record FILE     write every input event of the run to FILE, as a script --input replays\n"
         "                    (a write that fails is said once; the run goes on and exits with 1)\n"
         "  --autopilot       the game plays itself: it shops, starts each fight, steers at the enemies\n"
         "                    and taps Continue or Retry, all through touches on the screen (recorded\n"
         "                    by --record like a player's); in a window your own input takes over\n"
         "                    while you use it. Not with --input\n"
         "  --levels N        stop once N levels (1 or more) have ended, won or lost; without --frames\n"
         "                    the run lasts until then. Each ended level prints a line\n"
         "  --content DIR     read content (scenes, data assets) from DIR\n"
         "  --check-content [DIR]  check every content file (of DIR, or the content in use), list\n"
         "                    every error, and exit (1 when there is one)\n"
         "  -h, --help        show this text\n"
         "\n"
         "In a window: WASD, the arrow keys or a pad's left stick steer (through the joystick\n"
         "area on the lower left), Esc leaves, F11 or Alt+Enter toggles fullscreen, F1 and the\n"
         "key left of 1 are kept for the developer console. The keys of an --input script steer\n"
         "the same way, with or without a window.\n"
         "\n"
         "The summary line ends with 'state' and 16 hex digits: a hash of the player's position,\n"
         "the saved keys and the purse, equal for runs that end the same.\n"
         "\n"
         "Saves live in $XDG_DATA_HOME/spinforge/prefs.sqlite3 (default ~/.local/share/spinforge/)\n"
         "unless --prefs names a file; progression reports go to events.jsonl beside it.\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  // Returns a copy of r with the message set, so a branch can report and leave in one statement;
  // options read before the mistake stay in it.
  auto fail = [&r](std::string message) {
    r.error = std::move(message);
    return r;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Null means the error is already written, so callers just return r. Otherwise the pointer
    // leads into args and no copy is made.
    auto value = [&](const char* what) -> const std::string* {
      // Only two leading dashes mark the next option. "--seed -5" therefore hands over "-5", which
      // the number check then refuses, and a path starting with "--" cannot be given.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        r.error = a + " needs a value (" + what + ")";
        return nullptr;
      }
      // An empty value (--prefs "") is a mistake of the caller's script, not a wish for the default.
      if (args[i + 1].empty()) {
        r.error = a + ": the value is empty; give " + what + ", or leave the option out";
        return nullptr;
      }
      // Moves the loop's own index, so the value is not read again as an option: with --width at
      // 0, i becomes 1 here and the loop goes on at 2.
      return &args[++i];
    };
    if (a == "--help" || a == "-h") {
      // The pass goes on after this, so a later mistake still sets error beside help.
      r.options.help = true;
    } else if (a == "--headless") {
      r.options.headless = true;
    } else if (a == "--frames") {
      const std::string* v = value("a whole number of frames, e.g. --frames 600");
      if (!v) return r;
      long long n = 0;
      if (!ParseNumber(*v, n) || n < 0)
        return fail("--frames: '" + *v + "' is not a whole number of frames (0 or more)");
      r.options.frames = n;
    } else if (a == "--width" || a == "--height") {
      const std::string* v = value("a whole number of pixels, e.g. --width 1280");
      if (!v) return r;
      int n = 0;
      // One branch serves both sizes; the option's own name picks the wording of the error and the
      // field written.
      if (!ParseNumber(*v, n) || n < 1 || n > 16384)
        return fail(a + ": '" + *v + "' is not a whole number of pixels from 1 to 16384");
      (a == "--width" ? r.options.width : r.options.height) = n;
    } else if (a == "--screenshot") {
      const std::string* v = value("the path of a .png file");
      if (!v) return r;
      const std::string& path = *v;
      // The length test comes first because size() - 4 would wrap round on a shorter path and make
      // substr throw.
      const std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
      if (ext != ".png" && ext != ".PNG")
        return fail("--screenshot: '" + path + "' does not end in .png; screenshots are PNG files");
      r.options.screenshotPath = path;
    } else if (a == "--seed") {
      const std::string* v = value("a whole number, e.g. --seed 42");
      if (!v) return r;
      std::uint64_t s = 0;
      // With an unsigned type from_chars takes no minus sign, so "-1" fails instead of wrapping to
      // a huge seed.
      if (!ParseNumber(*v, s))
        return fail("--seed: '" + *v + "' is not a whole number from 0 to 18446744073709551615");
      r.options.seed = s;
    } else if (a == "--prefs") {
      const std::string* v = value("the path of the save file");
      if (!v) return r;
      r.options.prefsPath = *v;
    } else if (a == "--input") {
      const std::string* v = value("the path of an input script");
      if (!v) return r;
      r.options.inputPath = *v;
    } else if (a == "--record") {
      const std::string* v = value("the path of the file to record into");
      if (!v) return r;
      r.options.recordPath = *v;
    } else if (a == "--autopilot") {
      r.options.autopilot = true;
    } else if (a == "--levels") {
      const std::string* v = value("a whole number of levels, e.g. --levels 5");
      if (!v) return r;
      int n = 0;
      if (!ParseNumber(*v, n) || n < 1)
        return fail("--levels: '" + *v + "' is not a whole number of levels from 1 to 2147483647");
      r.options.levels = n;
    } else if (a == "--content") {
      const std::string* v = value("the content directory");
      if (!v) return r;
      r.options.contentDir = *v;
    } else if (a == "--check-content") {
      r.options.checkContent = true;
      // The directory is optional, so this looks ahead before asking for it: "--check-content
      // --headless" leaves checkContentDir empty, and an empty argument is still an error.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
        const std::string* v = value("the content directory to check");
        if (!v) return r;
        r.options.checkContentDir = *v;
      }
    } else {
      // Bare words end here too, as does "--frames=600", since a value must be an argument of its
      // own.
      return fail("unknown option '" + a + "' (see --help)");
    }
  }
  // The combinations are checked after the loop, so the order in which the options were given
  // makes no difference.
  if (r.options.autopilot && !r.options.inputPath.empty())
    return fail("--autopilot plays by itself and --input plays a script; give one of them");
  if (r.options.headless && !r.options.screenshotPath.empty())
    return fail("--screenshot needs a picture, and --headless draws none; drop --headless");
  // Frames left unset pass; only an explicit 0 is refused.
  if (!r.options.screenshotPath.empty() && r.options.frames && *r.options.frames == 0)
    return fail("--screenshot needs at least one frame; use --frames 1 or more");
  return r;
}
