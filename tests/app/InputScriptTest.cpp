// One line of an input script, both ways: every event a line can hold reads as the event Input
// is given (positions flipped from the top-left origin) and is written back as the same line, and
// positions a window gives survive the trip bit for bit.
#include "InputScript.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <string>

#include "support/CaseName.h"

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::InputEvent;
using engine::Key;
using engine::PointerKind;
using Type = InputEvent::Type;

// Drives InputScript through ParseLine, FormatLine and FlipToInput, without an engine or a file.
// The good lines go both ways: a line is parsed and compared with a hand-built event, then that
// event is formatted and compared with the line. Script positions count y from the top and Input's
// from the bottom, so ParseLine hands back yFromTop and the tests flip it once a height is known.
// Other tests cover exact float and byte round trips, events that format to an empty string, and
// bad lines, which give no value and an error text.
constexpr int kHeight = 720;  // the picture's height for every case

// One row serves three uses: the text to parse, the exact text FormatLine must return, and the
// source of the test's name. A spelling that merely parses, such as "+12 down +640 360", cannot go
// here, because the write-back check compares whole strings; such spellings are tested separately.
struct LineCase {
  const char* line;  // as written by FormatLine, so it must read back the same
  InputEvent expected;
};
// GoogleTest finds this overload by argument type and prints the script line when a case fails,
// instead of the bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.line;
}

// The position is in Input's coordinates, with y counted from the bottom, not as the script writes
// it. Fields not set here keep InputEvent's defaults, as in the other builders, so a
// field-by-field comparison also notices a parser that fills in a field the line does not mention.
InputEvent Pointer(Type type, PointerKind kind, int id, float x, float y) {
  InputEvent e;
  e.type = type;
  e.kind = kind;
  e.pointerId = id;
  e.position = {x, y};
  return e;
}
InputEvent KeyEvent(Type type, Key key) {
  InputEvent e;
  e.type = type;
  e.key = key;
  return e;
}
InputEvent Pad(Type type, int pad) {
  InputEvent e;
  e.type = type;
  e.gamepad = pad;
  return e;
}
// The value goes in exactly as given, NaN included, since one test needs an axis event that cannot
// be written.
InputEvent Axis(int pad, GamepadAxis axis, float value) {
  InputEvent e = Pad(Type::GamepadAxisMoved, pad);
  e.axis = axis;
  e.value = value;
  return e;
}
InputEvent Button(Type type, int pad, GamepadButton button) {
  InputEvent e = Pad(type, pad);
  e.button = button;
  return e;
}
InputEvent Wheel(float x, float y) {
  InputEvent e;
  e.type = Type::MouseWheel;
  e.wheel = {x, y};
  return e;
}
// Takes a std::string rather than a C string so that text with a NUL byte inside arrives whole;
// the test of all 256 byte values depends on it.
InputEvent Text(std::string text) {
  InputEvent e;
  e.type = Type::Text;
  e.text = std::move(text);
  return e;
}
InputEvent ReleaseAll() {
  InputEvent e;
  e.type = Type::ReleaseAll;
  return e;
}

// The mouse lines name no pointer, unlike the touch lines with their finger number, so the
// expected events must carry the engine's own mouse id.
constexpr int kMouse = engine::kMousePointerId;

// Input's y is the picture's height minus the script's: 720 - 360 = 360, 720 - 300 = 420.
const LineCase kLines[] = {
    {"12 down 640 360", Pointer(Type::PointerDown, PointerKind::Mouse, kMouse, 640, 360)},
    {"14 move 700.5 0", Pointer(Type::PointerMove, PointerKind::Mouse, kMouse, 700.5f, 720)},
    {"20 up 700 720", Pointer(Type::PointerUp, PointerKind::Mouse, kMouse, 700, 0)},
    {"21 cancel -5 800", Pointer(Type::PointerCancel, PointerKind::Mouse, kMouse, -5, -80)},
    {"30 touch-down 1 200 300", Pointer(Type::PointerDown, PointerKind::Touch, 1, 200, 420)},
    {"31 touch-move 1 210 290", Pointer(Type::PointerMove, PointerKind::Touch, 1, 210, 430)},
    {"32 touch-up 7 210 290", Pointer(Type::PointerUp, PointerKind::Touch, 7, 210, 430)},
    {"33 touch-cancel -2 0 0", Pointer(Type::PointerCancel, PointerKind::Touch, -2, 0, 720)},
    {"34 wheel 0 -1.5", Wheel(0, -1.5f)},
    {"40 key-down W", KeyEvent(Type::KeyDown, Key::W)},
    {"90 key-up BackQuote", KeyEvent(Type::KeyUp, Key::BackQuote)},
    {"91 key-down Digit0", KeyEvent(Type::KeyDown, Key::Digit0)},
    {"92 text \"hi there\"", Text("hi there")},
    {"93 text \"\\\" \\\\ \\xC3\\xA9\\x0A\"", Text("\" \\ \xC3\xA9\n")},
    {"50 pad-added 0", Pad(Type::GamepadAdded, 0)},
    {"50 pad-axis 0 LeftX 0.8", Axis(0, GamepadAxis::LeftX, 0.8f)},
    {"51 pad-axis 3 RightTrigger 1", Axis(3, GamepadAxis::RightTrigger, 1)},
    {"52 pad-down 0 South", Button(Type::GamepadButtonDown, 0, GamepadButton::South)},
    {"53 pad-up 0 DpadLeft", Button(Type::GamepadButtonUp, 0, GamepadButton::DpadLeft)},
    {"54 pad-removed 0", Pad(Type::GamepadRemoved, 0)},
    {"60 release-all", ReleaseAll()},
};

class InputScriptLine : public testing::TestWithParam<LineCase> {};

// Reading and writing are checked independently. FormatLine is given the hand-built event, not the
// parsed one, so a mistake in the parser cannot be cancelled out by a matching mistake in the
// formatter.
TEST_P(InputScriptLine, ReadsAsItsEventAndIsWrittenBackTheSame) {
  const LineCase& c = GetParam();
  std::string error;
  // The result is empty both for a line with nothing to play and for a bad line; the error text
  // tells the two apart. Here there must be a value and no error.
  std::optional<ScriptedEvent> read = InputScript::ParseLine(c.line, error);
  ASSERT_TRUE(read) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_FALSE(read->quit);
  InputEvent e = read->event;
  const InputEvent& want = c.expected;
  const bool pointer = want.type == Type::PointerDown || want.type == Type::PointerMove ||
                       want.type == Type::PointerUp || want.type == Type::PointerCancel;
  // ParseLine is not told the picture's height, so y has to be filled in before positions are
  // compared. For "30 touch-down 1 200 300" yFromTop is 300 and the flip gives 720 - 300 = 420.
  // Other kinds of event skip this, as their position must stay at its default.
  if (pointer) e.position.y = InputScript::FlipToInput(read->yFromTop, kHeight);
  EXPECT_EQ(e.type, want.type);
  EXPECT_EQ(e.kind, want.kind);
  EXPECT_EQ(e.pointerId, want.pointerId);
  EXPECT_EQ(e.position, want.position);
  EXPECT_EQ(e.wheel, want.wheel);
  EXPECT_EQ(e.key, want.key);
  EXPECT_EQ(e.text, want.text);
  EXPECT_EQ(e.gamepad, want.gamepad);
  EXPECT_EQ(e.axis, want.axis);
  EXPECT_EQ(e.button, want.button);
  EXPECT_EQ(e.value, want.value);
  // A negative time marks an event that has no time yet, so parsing must leave it below zero.
  EXPECT_LT(e.time, 0) << "stamped by Input when played";

  const std::string line = c.line;
  // The expected frame is taken from the line itself, up to its first blank: "12 down 640 360"
  // gives 12. This keeps the frame out of the table, but requires each line in it to start with
  // its frame number.
  const long long frame = std::stoll(line.substr(0, line.find(' ')));
  EXPECT_EQ(read->frame, frame);
  EXPECT_EQ(InputScript::FormatLine(frame, want, kHeight), line);
}

// Names are derived from the script lines, so two rows with the same line would ask for the same
// test name, which GoogleTest does not accept.
INSTANTIATE_TEST_SUITE_P(Events, InputScriptLine, testing::ValuesIn(kLines),
                         [](const auto& tc) { return testing_support::CaseName(tc.param.line); });

// Checks the looser forms a person may type. A line with nothing on it is not an error: it gives
// no event and leaves the error empty. The rows that do hold an event all spell the same one,
// frame 12 at 640 360, which is why a single set of checks serves them all.
TEST(InputScript, BlankLinesCommentsBlanksAndSignsAreForPeople) {
  struct Case {
    const char* line;
    bool event;
  };
  for (Case c : {Case{"", false}, Case{"   \t ", false}, Case{"# a comment", false}, Case{"\r", false},
                 Case{"  12\tdown  640 360   # the tap", true}, Case{"12 down 640 360\r", true},
                 Case{"+12 down +640 360", true}, Case{"12 down 640 360#close", true}}) {
    std::string error;
    std::optional<ScriptedEvent> read = InputScript::ParseLine(c.line, error);
    EXPECT_EQ(read.has_value(), c.event) << '"' << c.line << "\": " << error;
    EXPECT_TRUE(error.empty()) << '"' << c.line << "\": " << error;
    if (read) {
      EXPECT_EQ(read->frame, 12);
      EXPECT_EQ(read->event.position.x, 640);
      // The y stays as typed, 360 from the top, because no flip has been applied.
      EXPECT_EQ(read->yFromTop, 360);
    }
  }
  std::string error;
  // Comment stripping has to respect quotes: the first '#' belongs to the text and the second
  // starts the comment. Cutting at the first one would leave a text without its closing quote.
  std::optional<ScriptedEvent> text = InputScript::ParseLine("5 text \"a # b\" # not text", error);
  ASSERT_TRUE(text) << error;
  EXPECT_EQ(text->event.text, "a # b") << "a '#' inside quotes is text";
  // Quit is reported through its own flag beside the frame, and QuitLine writes it, since
  // FormatLine takes an InputEvent.
  std::optional<ScriptedEvent> quit = InputScript::ParseLine("70 quit", error);
  ASSERT_TRUE(quit) << error;
  EXPECT_TRUE(quit->quit);
  EXPECT_EQ(quit->frame, 70);
  EXPECT_EQ(InputScript::QuitLine(70), "70 quit");
}

// Compares bit patterns because == on floats treats -0 and +0 as equal. The tall picture is the
// hard case: 0.3127 * 1440 is about 450.29, where floats lie 2^-15 apart, but flipped in a height
// of 16384 it becomes about 15933.71, where they lie 2^-10 apart. A flipped y rounded to float
// could therefore not be turned back exactly.
TEST(InputScript, PositionsAndValuesFromAWindowSurviveTheTripBitForBit) {
  // Mouse pixel centres on a high-DPI screen, finger fractions times the drawable size, the edges of
  // Input's clamp, the smallest fraction the flip keeps, and a negative zero.
  const float ys[] = {0.3127f * 1440, (719 + 0.5f) * 1.5f, 0.5f, 1.0f / 512, 1.0e6f, -1.0e6f, -0.0f,
                      1439.99f};
  for (int height : {720, 1440, 16384}) {
    for (float y : ys) {
      InputEvent e = Pointer(Type::PointerMove, PointerKind::Touch, 3, 0.1f, y);
      const std::string line = InputScript::FormatLine(9, e, height);
      std::string error;
      std::optional<ScriptedEvent> read = InputScript::ParseLine(line, error);
      ASSERT_TRUE(read) << line << ": " << error;
      // x is not flipped, so this checks only how the number is written and read: the text must
      // lead back to the very same float as 0.1f.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(read->event.position.x), std::bit_cast<std::uint32_t>(0.1f))
          << line;
      const float back = InputScript::FlipToInput(read->yFromTop, height);
      // -0 reads back as +0 (720 - 720): the same place, and Input does not tell them apart.
      const float expected = y == 0 ? 0.0f : y;
      EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(expected)) << line;
    }
  }
  // Axis values have no flip, so only the digits matter. 0.12000001f is a different float from
  // 0.12f, so a formatter that drops late digits fails here, and 1.0e-7f fails if small values are
  // written with a fixed number of decimals such as six.
  for (float v : {0.8f, -0.333333343f, 1.0e-7f, 0.12000001f}) {
    const std::string line = InputScript::FormatLine(1, Axis(0, GamepadAxis::LeftY, v), kHeight);
    std::string error;
    std::optional<ScriptedEvent> read = InputScript::ParseLine(line, error);
    ASSERT_TRUE(read) << line << ": " << error;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read->event.value), std::bit_cast<std::uint32_t>(v)) << line;
  }
  EXPECT_EQ(InputScript::FormatLine(1, Axis(0, GamepadAxis::LeftX, 0.8f), kHeight), "1 pad-axis 0 LeftX 0.8")
      << "the shortest form that reads back, not 0.800000011920929";
}

// Quotes, backslashes, line ends, NUL and bytes from 0x7F up must all be escaped for the line to
// stay within 0x20 to 0x7E. Without that, a newline inside a text would split one event over two
// lines of the script.
TEST(InputScript, EveryByteOfATextSurvivesAndTheLineStaysPlainAscii) {
  std::string all;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
  // never end.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string line = InputScript::FormatLine(3, Text(all), kHeight);
  for (char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << static_cast<int>(static_cast<unsigned char>(c));
  std::string error;
  std::optional<ScriptedEvent> read = InputScript::ParseLine(line, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->event.text, all);
}

// FormatLine reports "nothing to write" with an empty string, so a caller has to test for it
// before adding a line. The rows cover virtual pointers, numbers that are not finite, an unknown
// key, and enum values outside the named ones, which have no word in the script.
TEST(InputScript, WhatAReplayDerivesOrInputIgnoresIsNotWritten) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const InputEvent unwritten[] = {
      Pointer(Type::PointerDown, PointerKind::Virtual, engine::kFirstVirtualPointerId, 10, 10),
      Pointer(Type::PointerMove, PointerKind::Mouse, kMouse, nan, 10),
      Pointer(Type::PointerDown, static_cast<PointerKind>(9), 0, 1, 1),
      KeyEvent(Type::KeyDown, Key::Unknown),
      KeyEvent(Type::KeyUp, static_cast<Key>(999)),
      Axis(0, GamepadAxis::LeftX, nan),
      Axis(0, static_cast<GamepadAxis>(40), 1),
      Button(Type::GamepadButtonDown, 0, static_cast<GamepadButton>(40)),
      Wheel(0, std::numeric_limits<float>::infinity()),
  };
  for (const InputEvent& e : unwritten)
    EXPECT_EQ(InputScript::FormatLine(1, e, kHeight), "") << static_cast<int>(e.type);
}

// The message is searched for inside the error, not compared whole, so a row can give just the
// telling part, such as the start of the list of known keys.
struct BadLine {
  const char* what;
  const char* line;
  const char* message;  // a part of the error
};
void PrintTo(const BadLine& c, std::ostream* os) {
  *os << c.what;
}

// The rows follow a line from left to right: the frame, the event's name, then its arguments.
// Number errors quote the word as typed, so 'NaN' and 'nan' stay different. 1e999 is well formed
// but too large for a double, and gets the same "not a finite number" message as a NaN or an
// infinity.
const BadLine kBadLines[] = {
    {"an unknown event", "1 dwn 3 4", "unknown event 'dwn'; the events are down, move, up"},
    {"frame zero", "0 down 1 2", "'0' is not a frame number"},
    {"a negative frame", "-4 key-down W", "'-4' is not a frame number"},
    {"a frame that is not a number", "x down 1 2", "'x' is not a frame number"},
    {"a fractional frame", "1.5 down 1 2", "'1.5' is not a frame number"},
    {"a frame without an event", "5", "frame 5 names no event"},
    {"a NaN position", "5 down 1 nan", "'nan' is not a finite number (Y of 'down')"},
    {"an infinite position", "5 move inf 2", "'inf' is not a finite number (X of 'move')"},
    {"a position out of range", "5 down 1 1e999", "'1e999' is not a finite number"},
    {"a word for a number", "5 wheel up 1", "'up' is not a finite number (DX of 'wheel')"},
    {"a plus and a minus", "5 down +-1 2", "'+-1' is not a finite number"},
    {"too few arguments", "5 down 1", "'down' takes X Y (pixels from the top-left corner)"},
    {"too many arguments", "5 key-down W S", "'key-down' takes a key named as in engine::Key"},
    {"an unknown key", "5 key-down Foo", "unknown key 'Foo'; the keys are A, B, C"},
    {"a key in lower case", "5 key-up w", "unknown key 'w'"},
    {"a fractional finger", "5 touch-down 1.5 3 4",
     "'1.5' is not a whole number (the finger of 'touch-down')"},
    {"a pad that is not a number", "5 pad-added first",
     "'first' is not a whole number (the pad of 'pad-added')"},
    {"an unknown axis", "5 pad-axis 0 LeftZ 1", "unknown pad axis 'LeftZ'; the axes are LeftX"},
    {"a NaN axis value", "5 pad-axis 0 LeftX NaN", "'NaN' is not a finite number (the value of 'pad-axis')"},
    {"an unknown button", "5 pad-down 0 A", "unknown pad button 'A'; the buttons are South"},
    {"an unclosed text", "5 text \"abc", "the text has no closing double quote"},
    {"an unquoted text", "5 text abc", "the text must be in double quotes"},
    {"a bad escape", "5 text \"a\\q\"", "unknown escape in the text"},
    {"a short hex escape", "5 text \"\\x4\"", "unknown escape in the text"},
    {"words glued to a text", "5 text \"a\"b", "put a blank after the text's closing quote"},
    {"quit with more", "5 quit now", "'quit' takes nothing more; found 'now'"},
    {"release-all with more", "5 release-all 1", "'release-all' takes nothing more"},
};

class InputScriptBadLine : public testing::TestWithParam<BadLine> {};

// A refusal needs both halves: no value and an explanation. No value alone would look like a blank
// line, and a caller would skip the mistake silently.
TEST_P(InputScriptBadLine, IsRefusedSayingWhatIsWrongAndHowToWriteIt) {
  std::string error;
  EXPECT_FALSE(InputScript::ParseLine(GetParam().line, error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, InputScriptBadLine, testing::ValuesIn(kBadLines),
                         testing_support::NamedBy<&BadLine::what>());

}  // namespace
