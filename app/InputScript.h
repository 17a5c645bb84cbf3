#pragma once
// InputScript: one line of an input timeline (--input, --record), read and written. The format is
// described for people in docs/INPUT-SCRIPTS.md; in short, each line is
//
//   <frame> <event> <arguments...>     # a comment
//
// with frame 1 the run's first frame, pointer positions in pixels from the picture's top-left
// corner (y grows downwards, as in a screenshot), keys, pad axes and pad buttons by their Input.h
// names, and a text in double quotes. Blank lines and comments carry nothing.
//
//   std::string error;
//   std::optional<ScriptedEvent> e = InputScript::ParseLine("12 down 640 360", error);
//   InputScript::FormatLine(12, e->event, 720) == "12 down 640 360"   // 720: the picture's height
//
// Input's own coordinates have their origin at the lower left, so a position needs the picture's
// height to cross over. The flip is done in double precision, where it is exact for every float
// position Input keeps (within ±1e6 pixels) except fractions below 1/512 of a pixel, so a written
// line reads back as the same event.
//
// Threading: any thread (no state).

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Input.h"

struct ScriptedEvent {
  long long frame = 0;  // 1..: the frame whose input phase applies the event
  // What Input is given. For pointer events position.x is set (pixels from the left edge) and
  // position.y is not: the script's y is in yFromTop, flipped when the event is played.
  engine::InputEvent event;
  double yFromTop = 0;  // pixels from the picture's top edge (pointer events only)
  bool quit = false;    // a "quit" line: the player leaves before this frame; event is unused
};

class InputScript {
 public:
  // nullopt with error empty for a blank or comment line; nullopt with error set (what is wrong
  // and how to write it, without the file and line) for a line that is not one of the events.
  // Numbers must be finite; frame numbers are whole numbers from 1 up.
  static std::optional<ScriptedEvent> ParseLine(std::string_view line, std::string& error);

  // The line (without a newline) that ParseLine reads back as this event at frame, for a picture
  // pictureHeight pixels high. Empty for what the format does not record: virtual pointers (the
  // desktop joystick's, derived again from the keys on replay), unnamed keys (Input ignores them),
  // non-finite numbers and values outside their enumerations.
  static std::string FormatLine(long long frame, const engine::InputEvent& event, int pictureHeight);
  static std::string QuitLine(long long frame);

  // Input's lower-left y for a script's top-left y and back.
  static float FlipToInput(double yFromTop, int pictureHeight);
  static double FlipToScript(float y, int pictureHeight);
};
