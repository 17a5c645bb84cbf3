/*
 * Turns one line of an input script into a ScriptedEvent, and an InputEvent back into a line. Both
 * directions look events up in kVerbs, whose Args value decides how many words follow and how they
 * are read or written. ParseLine splits the line, checks the frame, the event's name and the
 * argument count, and only then reads the arguments; a failure leaves a message in error.
 * FormatLine returns an empty string for what it cannot express. No state is kept between calls.
 */
#include "InputScript.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "engine/platform/InputNames.h"

namespace {

using engine::InputEvent;
using engine::PointerKind;
using Type = InputEvent::Type;

// The events a line can hold, with the arguments each takes (as the error messages show them).
enum class Args { Position, FingerPosition, Lines, KeyName, Text, Pad, PadAxis, PadButton, None };

// One row ties a script word to an event type. In pointer rows kind tells the mouse from a finger;
// in the others it is a filler that FormatLine does not compare.
struct Verb {
  std::string_view name;
  Type type;
  PointerKind kind;
  Args args;
};

// Names must differ, and so must types (type and kind together for pointers), as both lookups run
// to the end and keep the last match. A new Args value also needs a case in Usage, ArgumentCount,
// ParseLine and FormatLine.
constexpr std::array kVerbs = {
    Verb{"down", Type::PointerDown, PointerKind::Mouse, Args::Position},
    Verb{"move", Type::PointerMove, PointerKind::Mouse, Args::Position},
    Verb{"up", Type::PointerUp, PointerKind::Mouse, Args::Position},
    Verb{"cancel", Type::PointerCancel, PointerKind::Mouse, Args::Position},
    Verb{"touch-down", Type::PointerDown, PointerKind::Touch, Args::FingerPosition},
    Verb{"touch-move", Type::PointerMove, PointerKind::Touch, Args::FingerPosition},
    Verb{"touch-up", Type::PointerUp, PointerKind::Touch, Args::FingerPosition},
    Verb{"touch-cancel", Type::PointerCancel, PointerKind::Touch, Args::FingerPosition},
    Verb{"wheel", Type::MouseWheel, PointerKind::Mouse, Args::Lines},
    Verb{"key-down", Type::KeyDown, PointerKind::Mouse, Args::KeyName},
    Verb{"key-up", Type::KeyUp, PointerKind::Mouse, Args::KeyName},
    Verb{"text", Type::Text, PointerKind::Mouse, Args::Text},
    Verb{"pad-added", Type::GamepadAdded, PointerKind::Mouse, Args::Pad},
    Verb{"pad-removed", Type::GamepadRemoved, PointerKind::Mouse, Args::Pad},
    Verb{"pad-axis", Type::GamepadAxisMoved, PointerKind::Mouse, Args::PadAxis},
    Verb{"pad-down", Type::GamepadButtonDown, PointerKind::Mouse, Args::PadButton},
    Verb{"pad-up", Type::GamepadButtonUp, PointerKind::Mouse, Args::PadButton},
    Verb{"release-all", Type::ReleaseAll, PointerKind::Mouse, Args::None},
};
constexpr std::string_view kQuit = "quit";

const char* Usage(Args args) {
  switch (args) {
    case Args::Position:
      return "X Y (pixels from the top-left corner), e.g. 'down 640 360'";
    case Args::FingerPosition:
      return "FINGER X Y (a whole number naming the finger, then pixels from the top-left corner), e.g. "
             "'touch-down 1 200 300'";
    case Args::Lines:
      return "DX DY (lines; DY > 0 scrolls up), e.g. 'wheel 0 1'";
    case Args::KeyName:
      return "a key named as in engine::Key, e.g. 'key-down W'";
    case Args::Text:
      return "a text in double quotes, e.g. 'text \"hi\"'";
    case Args::Pad:
      return "PAD (a whole number), e.g. 'pad-added 0'";
    case Args::PadAxis:
      return "PAD AXIS VALUE (sticks -1 to 1, y > 0 up; triggers 0 to 1), e.g. 'pad-axis 0 LeftX 0.8'";
    case Args::PadButton:
      return "PAD BUTTON, e.g. 'pad-down 0 South'";
    case Args::None:
      return "nothing more";
  }
  return "";
}

// ParseLine indexes its arguments on the strength of this count, so it must match what the cases
// there read: 'touch-down 1 200 300' has 3.
std::size_t ArgumentCount(Args args) {
  switch (args) {
    case Args::None:
      return 0;
    case Args::KeyName:
    case Args::Text:
    case Args::Pad:
      return 1;
    case Args::Position:
    case Args::Lines:
    case Args::PadButton:
      return 2;
    case Args::FingerPosition:
    case Args::PadAxis:
      return 3;
  }
  return 0;
}

std::string VerbList() {
  std::string out;
  for (const Verb& v : kVerbs) out += std::string(v.name) + ", ";
  return out + std::string(kQuit);
}

// Splits a line into words at blanks; a word that starts with a double quote runs to the closing
// quote (its escapes are kept for ParseText). A '#' outside quotes starts a comment.
bool Split(std::string_view line, std::vector<std::string_view>& words, std::string& error) {
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      // A backslash skips the byte after it, so in "a\"b" the scan passes the middle quote and
      // stops at the last one. A backslash that ends the line carries end one past the size, hence
      // the >= below.
      std::size_t end = i + 1;
      while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2 : 1;
      if (end >= line.size()) {
        error = "the text has no closing double quote";
        return false;
      }
      // The word keeps both its quotes, which ParseText checks for, so a text written without them
      // is refused there.
      words.push_back(line.substr(i, end + 1 - i));
      i = end + 1;
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
        error = "put a blank after the text's closing quote";
        return false;
      }
    } else {
      // A '#' ends a plain word even with no blank before it: '5#x' gives the word 5 and a
      // comment.
      std::size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' &&
             line[end] != '#')
        ++end;
      words.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return true;
}

// A leading '+' is allowed ("+0.5" reads as a person means it); from_chars takes only '-'.
bool DropPlus(std::string_view& word) {
  if (!word.empty() && word.front() == '+') {
    word.remove_prefix(1);
    // '+-5' would otherwise lose its plus and read as -5.
    if (!word.empty() && word.front() == '-') return false;
  }
  return !word.empty();
}

template <class T>
bool ParseWhole(std::string_view word, T& out) {
  if (!DropPlus(word)) return false;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  // The whole word must be used up: '12a' and '1.5' stop early and fail, and a number too large
  // for T fails through ec.
  return ec == std::errc() && end == word.data() + word.size();
}

// A finite number (from_chars reads "nan" and "inf" as numbers; a script means neither).
template <class T>
bool ParseFinite(std::string_view word, T& out) {
  if (!DropPlus(word)) return false;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out, std::chars_format::general);
  // '1e3' reads as 1000, while '0x10' stops after the 0 and is refused, as is '1e999', which
  // overflows.
  return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A quoted word: \" \\ and \xHH are escapes, every other byte stands for itself.
bool ParseText(std::string_view word, std::string& out, std::string& error) {
  if (word.size() < 2 || word.front() != '"' || word.back() != '"') {
    error = "the text must be in double quotes, e.g. 'text \"hi\"'";
    return false;
  }
  word = word.substr(1, word.size() - 2);
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '\\') {
      out += word[i];
      continue;
    }
    // A backslash at the very end of the text gets a NUL as its next byte and so ends up as an
    // unknown escape.
    const char next = i + 1 < word.size() ? word[i + 1] : '\0';
    if (next == '"' || next == '\\') {
      out += next;
      ++i;
    } else if (next == 'x' && i + 3 < word.size() && HexDigit(word[i + 2]) >= 0 &&
               HexDigit(word[i + 3]) >= 0) {
      // \x41 gives 4 * 16 + 1 = 65, the byte 'A'. Adding 3 here and 1 in the loop steps over all
      // four characters.
      out += static_cast<char>(HexDigit(word[i + 2]) * 16 + HexDigit(word[i + 3]));
      i += 3;
    } else {
      error =
          "unknown escape in the text; write \\\" for a quote, \\\\ for a backslash and \\xHH for any byte";
      return false;
    }
  }
  return true;
}

// Without a precision, to_chars gives the shortest digits that read back as the same double; 32
// bytes are enough for the longest of them.
std::string Number(double value) {
  std::array<char, 32> buffer;
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return ec == std::errc() ? std::string(buffer.data(), end) : std::string();
}

// A float needs its own overload: 0.1f gives 0.1 here, but widened to double it would be written
// as 0.10000000149011612.
std::string Number(float value) {
  std::array<char, 32> buffer;
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return ec == std::errc() ? std::string(buffer.data(), end) : std::string();
}

std::string QuotedText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (char c : text) {
    // The shift below needs an unsigned byte: where char is signed, 0xC3 would be negative and
    // index kHex out of range. A newline in the text becomes \x0A, so it cannot break the script
    // line in two.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      // Kept as escapes so a recording stays plain ASCII, whatever the typed bytes were.
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

// Height 720 and 100.5 from the top give 619.5 from the bottom. The subtraction is done in double
// and rounded to float only once, at the end.
float InputScript::FlipToInput(double yFromTop, int pictureHeight) {
  return static_cast<float>(static_cast<double>(pictureHeight) - yFromTop);
}

double InputScript::FlipToScript(float y, int pictureHeight) {
  return static_cast<double>(pictureHeight) - static_cast<double>(y);
}

std::optional<ScriptedEvent> InputScript::ParseLine(std::string_view line, std::string& error) {
  // Cleared first, because an empty error is how the caller tells a blank line from a bad one.
  error.clear();
  // The words are views into line and copy nothing; the messages below make their own strings of
  // what they quote.
  std::vector<std::string_view> words;
  if (!Split(line, words, error)) return std::nullopt;
  if (words.empty()) return std::nullopt;

  ScriptedEvent out;
  if (!ParseWhole(words[0], out.frame) || out.frame < 1) {
    error = "'" + std::string(words[0]) +
            "' is not a frame number; a line starts with a whole number from 1 (the first frame) up";
    return std::nullopt;
  }
  if (words.size() < 2) {
    error = "frame " + std::to_string(out.frame) + " names no event; follow it with one of " + VerbList();
    return std::nullopt;
  }
  const std::string_view name = words[1];
  if (name == kQuit) {
    if (words.size() > 2) {
      error = "'quit' takes nothing more; found '" + std::string(words[2]) + "'";
      return std::nullopt;
    }
    out.quit = true;
    return out;
  }
  const Verb* verb = nullptr;
  for (const Verb& v : kVerbs)
    if (v.name == name) verb = &v;
  if (!verb) {
    error = "unknown event '" + std::string(name) + "'; the events are " + VerbList();
    return std::nullopt;
  }

  const std::size_t wanted = ArgumentCount(verb->args);
  const std::string what = "'" + std::string(verb->name) + "'";
  // 'down 640' gives 1 argument where 2 are wanted. Past this check every argument the cases below
  // index is known to exist.
  if (words.size() - 2 != wanted) {
    error = what + " takes " + Usage(verb->args) + "; this line gives " + std::to_string(words.size() - 2) +
            " argument" + (words.size() - 2 == 1 ? "" : "s");
    return std::nullopt;
  }
  const std::string_view* args = words.data() + 2;
  auto notFinite = [&](std::string_view word, const char* role) {
    error = "'" + std::string(word) + "' is not a finite number (" + role + " of " + what + "); " + what +
            " takes " + Usage(verb->args);
    return std::nullopt;
  };
  auto notWhole = [&](std::string_view word, const char* role) {
    error = "'" + std::string(word) + "' is not a whole number (" + role + " of " + what + "); " + what +
            " takes " + Usage(verb->args);
    return std::nullopt;
  };

  InputEvent& e = out.event;
  e.type = verb->type;
  e.kind = verb->kind;
  switch (verb->args) {
    case Args::FingerPosition:
      if (!ParseWhole(args[0], e.pointerId)) return notWhole(args[0], "the finger");
      // Stepping past the finger puts X and Y at args[0] and args[1], so touches can share the
      // mouse's code below.
      ++args;
      [[fallthrough]];
    case Args::Position:
      if (!ParseFinite(args[0], e.position.x)) return notFinite(args[0], "X");
      // Y stays measured from the top, since the flip needs the picture's height, which is first
      // given when the event is played.
      if (!ParseFinite(args[1], out.yFromTop)) return notFinite(args[1], "Y");
      // A touch keeps the number read above; mouse lines carry none and get Input's fixed id.
      if (verb->kind == PointerKind::Mouse) e.pointerId = engine::kMousePointerId;
      return out;
    case Args::Lines:
      if (!ParseFinite(args[0], e.wheel.x)) return notFinite(args[0], "DX");
      if (!ParseFinite(args[1], e.wheel.y)) return notFinite(args[1], "DY");
      return out;
    case Args::KeyName: {
      std::optional<engine::Key> key = engine::KeyFromName(args[0]);
      if (!key) {
        error = "unknown key '" + std::string(args[0]) + "'; the keys are " + engine::KeyNameList();
        return std::nullopt;
      }
      e.key = *key;
      return out;
    }
    case Args::Text:
      if (!ParseText(args[0], e.text, error)) return std::nullopt;
      return out;
    case Args::Pad:
    case Args::PadAxis:
    case Args::PadButton:
      // All three pad forms start with the pad's number; 'pad-added 0' is then complete, while the
      // other two go on to a name in args[1].
      if (!ParseWhole(args[0], e.gamepad)) return notWhole(args[0], "the pad");
      if (verb->args == Args::PadAxis) {
        std::optional<engine::GamepadAxis> axis = engine::GamepadAxisFromName(args[1]);
        if (!axis) {
          error = "unknown pad axis '" + std::string(args[1]) + "'; the axes are " +
                  engine::GamepadAxisNameList();
          return std::nullopt;
        }
        e.axis = *axis;
        if (!ParseFinite(args[2], e.value)) return notFinite(args[2], "the value");
      } else if (verb->args == Args::PadButton) {
        std::optional<engine::GamepadButton> button = engine::GamepadButtonFromName(args[1]);
        if (!button) {
          error = "unknown pad button '" + std::string(args[1]) + "'; the buttons are " +
                  engine::GamepadButtonNameList();
          return std::nullopt;
        }
        e.button = *button;
      }
      return out;
    case Args::None:
      return out;
  }
  return out;
}

std::string InputScript::FormatLine(long long frame, const InputEvent& e, int pictureHeight) {
  const Verb* verb = nullptr;
  for (const Verb& v : kVerbs) {
    const bool pointer = v.args == Args::Position || v.args == Args::FingerPosition;
    // The kind counts only for pointers, so a key event is matched whatever its kind, while a
    // pointer event needs a row for its own kind.
    if (v.type == e.type && (!pointer || v.kind == e.kind)) verb = &v;
  }
  if (!verb) return {};  // virtual pointers, unknown kinds and types
  std::string line = std::to_string(frame) + " " + std::string(verb->name);
  switch (verb->args) {
    case Args::FingerPosition:
      line += " " + std::to_string(e.pointerId);
      [[fallthrough]];
    case Args::Position:
      // ParseLine refuses nan and inf, so a line holding them could not be played back; the same
      // holds for the wheel and the axis value below.
      if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) return {};
      // An event at x 640, y 620 in a picture 720 high ends in '640 100'.
      return line + " " + Number(e.position.x) + " " + Number(FlipToScript(e.position.y, pictureHeight));
    case Args::Lines:
      if (!std::isfinite(e.wheel.x) || !std::isfinite(e.wheel.y)) return {};
      return line + " " + Number(e.wheel.x) + " " + Number(e.wheel.y);
    case Args::KeyName: {
      const std::string_view name = engine::KeyName(e.key);
      // A key without a name yields no line at all, rather than one that ends after the verb,
      // which ParseLine would refuse.
      return name.empty() ? std::string() : line + " " + std::string(name);
    }
    case Args::Text:
      return line + " " + QuotedText(e.text);
    case Args::Pad:
      return line + " " + std::to_string(e.gamepad);
    case Args::PadAxis: {
      const std::string_view name = engine::GamepadAxisName(e.axis);
      if (name.empty() || !std::isfinite(e.value)) return {};
      return line + " " + std::to_string(e.gamepad) + " " + std::string(name) + " " + Number(e.value);
    }
    case Args::PadButton: {
      const std::string_view name = engine::GamepadButtonName(e.button);
      if (name.empty()) return {};
      return line + " " + std::to_string(e.gamepad) + " " + std::string(name);
    }
    case Args::None:
      return line;
  }
  return {};
}

std::string InputScript::QuitLine(long long frame) {
  return std::to_string(frame) + " " + std::string(kQuit);
}
