// Bad data and wild pointers never reach the stored joystick: whatever the authored radius, the
// driver's coordinates or another writer leave behind, the output stays finite and at most 1 long,
// and authored mistakes are told once per object.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "JoystickFixture.h"
#include "input/SingleAxisGestureDetection.h"
#include "input/TwoAxisGestureDetection.h"
#include "input/UIJoystick.h"
#include "support/CaseName.h"
#include "support/LogCapture.h"

namespace input_test {
namespace {

using ::testing::HasSubstr;
using ZelvoGames::Internal::VirtualInput::JoystickGestureDetection;
using ZelvoGames::Internal::VirtualInput::SingleAxisGestureDetection;
using ZelvoGames::Internal::VirtualInput::TwoAxisGestureDetection;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// NaN and infinity are rejected first. The slack of 1e-6 on the squared length allows for
// rounding, since a vector scaled to length 1 can come out slightly longer.
bool InRange(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && v.SqrLength() <= 1 + 1e-6f;
}

// Counts lines and not occurrences: each comparison adds 0 or 1, so a line holding the text twice
// still counts once.
int Count(const testing_support::LogCapture& log, const std::string& text) {
  int n = 0;
  for (const auto& line : log.lines) n += line.find(text) != std::string::npos;
  return n;
}

struct BadRadius {
  const char* name;
  float radius;
  bool singleAxis;
  bool useDelta;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const BadRadius& c, std::ostream* os) {
  *os << c.name;
}

// NaN and infinity need their own rows because simple checks miss them: NaN <= 0 is false, and
// infinity is greater than 0. The use delta rows cover the other path, where each drag is divided
// by the radius.
const BadRadius kBadRadii[] = {
    {"two axis radius 0", 0, false, false},          {"two axis negative radius", -5, false, false},
    {"two axis NaN radius", kNaN, false, false},     {"two axis infinite radius", kInfinity, false, false},
    {"two axis use delta radius 0", 0, false, true}, {"single axis radius 0", 0, true, false},
    {"single axis NaN radius", kNaN, true, false},   {"single axis use delta radius 0", 0, true, true},
};

class BadRadii : public JoystickTest, public ::testing::WithParamInterface<BadRadius> {};

TEST_P(BadRadii, LeaveTheJoystickAtRestAndAreToldOncePerArea) {
  const BadRadius& c = GetParam();
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  Author(Authored(c.radius));
  // The lambda takes the detectors' common base, so it configures either variant.
  auto configure = [&c](JoystickGestureDetection& d) { d.useDelta = c.useDelta; };
  if (c.singleAxis)
    AddArea<SingleAxisGestureDetection>(configure);
  else
    AddArea<TwoAxisGestureDetection>(configure);
  // The second gesture would bring a second warning if the area did not remember having given one.
  for (int gesture = 0; gesture < 2; ++gesture) {
    Down({50, 0});
    // This point is 500 from the centre, so a usable radius of 100 would give (0.6, 0.8). With a
    // bad radius the output stays at zero, yet the press still counts as active.
    Move({300, 400});
    EXPECT_TRUE(Near(Stored().joystick, {0, 0})) << Stored().joystick.ToString();
    EXPECT_TRUE(Stored().active);
    Up({300, 400});
  }
  EXPECT_EQ(Count(log, "must be a positive number of UI units"), 1) << log.All();
  EXPECT_THAT(log.All(),
              HasSubstr("joystick touch area 'TouchArea': the joystick data 'Joystick' has radius"));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadRadii, ::testing::ValuesIn(kBadRadii),
                         testing_support::NamedBy<&BadRadius::name>());

// The two areas and the picture share one bad asset, but each names itself in its own message, so
// the memory of having warned belongs to the object and not to the data.
TEST_F(JoystickTest, EachAreaWithBadDataIsToldOnceAndThePictureToo) {
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  Author(Authored(0));
  AddArea({}, {0, 0}, {0.5f, 1}, "LeftArea");
  AddArea({}, {0.5f, 0}, {1, 1}, "RightArea");
  engine::Node& pictureNode = t.world().CreateNode("Picture", canvasNode);
  // The node is inactive while its component is added, so joystickData is already set when the
  // picture becomes active.
  pictureNode.SetActive(false);
  pictureNode.AddComponent<engine::RectTransform>();
  pictureNode.AddComponent<ZelvoGames::Internal::VirtualInput::UIJoystick>().joystickData = data.get();
  pictureNode.SetActive(true);
  for (int i = 0; i < 3; ++i) {
    // Positions are offsets from the screen's centre: -200 lands in the left half and 200 in the
    // right. Each area is pressed three times but may warn once.
    Down({-200, 0});
    Up({-200, 0});
    Down({200, 0});
    Up({200, 0});
  }
  EXPECT_EQ(Count(log, "'LeftArea': the joystick data 'Joystick' has radius 0"), 1) << log.All();
  EXPECT_EQ(Count(log, "'RightArea': the joystick data 'Joystick' has radius 0"), 1) << log.All();
  EXPECT_EQ(Count(log, "joystick picture 'Picture': the joystick's radius is 0"), 1) << log.All();
}

// (3, 4) is 5 long, which gives (0.6, 0.8). Dividing by the radius first would give about 3e30,
// whose square is beyond a float's range, so scaling that result to length 1 would fail.
TEST_F(JoystickTest, ATinyRadiusStillGivesAUnitDeflection) {
  Author(Authored(1e-30f));
  AddArea();
  Down({3, 4});
  EXPECT_TRUE(Near(Stored().joystick, {0.6f, 0.8f})) << Stored().joystick.ToString();
  Move({-30, 0});
  EXPECT_TRUE(Near(Stored().joystick, {-1, 0})) << Stored().joystick.ToString();
}

TEST_F(JoystickTest, WildPointerCoordinatesNeverReachTheStoredValue) {
  for (bool useDelta : {false, true}) {
    SCOPED_TRACE(useDelta ? "use delta" : "from the centre");
    auto& area = AddArea([&](TwoAxisGestureDetection& d) { d.useDelta = useDelta; });
    Down({10, 10});
    // Input drops a NaN or an infinity and clamps a huge position to ±1e6 pixels before any
    // handler sees it; what reaches the area is still far beyond any radius.
    Send(engine::InputEvent::Type::PointerMove, {kNaN, 300});
    // Both bad moves arrive in the same frame, each with one ordinary coordinate beside the bad
    // one.
    Send(engine::InputEvent::Type::PointerMove, {500, -kInfinity});
    t.Step();
    EXPECT_TRUE(InRange(Stored().joystick)) << Stored().joystick.ToString();
    Send(engine::InputEvent::Type::PointerMove, {1e30f, -1e30f});
    t.Step();
    EXPECT_TRUE(InRange(Stored().joystick)) << Stored().joystick.ToString();
    // The clamped position lies along the diagonal (1, -1), so each part is about 0.7071 in size.
    // The bound of 0.7 leaves room for the small offset of the press.
    EXPECT_GT(Stored().joystick.x, 0.7f);
    EXPECT_LT(Stored().joystick.y, -0.7f);
    Up({});
    // The old area must be gone before the next round adds another over the same screen; the step
    // lets the removal take effect.
    t.world().Destroy(area.node());
    t.Step();
  }
}

TEST_F(JoystickTest, AZeroSizeAreaStillMeasuresFromItsCentre) {
  // The area is a point at the screen's centre; its raycast target is a child that covers the
  // screen, whose presses bubble up to it.
  auto& area = AddArea({}, {0.5f, 0.5f}, {0.5f, 0.5f});
  // Confirms the premise: a size of zero, by which no coordinate could be divided.
  ASSERT_EQ(engine::RectTransform::Of(area.node())->size(), (Vec2{0, 0}));
  engine::Node& cover = t.world().CreateNode("Cover", &area.node());
  cover.AddComponent<engine::RectTransform>().SetSizeDelta({800, 600});
  cover.AddComponent<engine::Image>();
  // The offset over the radius of 100 gives (0.3, -0.4), as on an area of normal size.
  Down({30, -40});
  EXPECT_TRUE(Near(Stored().joystick, {0.3f, -0.4f})) << Stored().joystick.ToString();
}

TEST_F(JoystickTest, AnOutOfRangeValueLeftByAnotherWriterIsPutBackInRange) {
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  // Damping 1 moves the output 1 - 1 = 0 of the way to its target, so smoothing cannot hide what
  // the guard does.
  AddArea([](TwoAxisGestureDetection& d) { d.damping = 1; });  // frozen: only the guard moves it
  struct Case {
    const char* what;
    Vec2 written;
    Vec2 after;
  };
  // A value that is too long keeps its direction: (3, 4) / 5 = (0.6, 0.8). A NaN or infinite part
  // leaves no usable direction, so the whole vector becomes zero, including the valid 0.5.
  for (Case c : {Case{"too long", {3, 4}, {0.6f, 0.8f}}, Case{"NaN", {kNaN, 0.5f}, {0, 0}},
                 Case{"infinite", {kInfinity, 0}, {0, 0}}}) {
    SCOPED_TRACE(c.what);
    // Starting from a copy of the stored value changes the joystick alone and keeps the radius,
    // centre and other settings.
    JoystickInput v = Stored();
    v.joystick = c.written;
    data->SetValue(v);
    t.Step();
    EXPECT_TRUE(Near(Stored().joystick, c.after)) << Stored().joystick.ToString();
  }
  // Three bad values in a row on one area give a single warning, though each of them is corrected.
  EXPECT_EQ(Count(log, "it is put back in range"), 1) << log.All();
}

}  // namespace
}  // namespace input_test
