// Names of keys, pad axes and pad buttons: every value has its Input.h spelling and reads back.
#include <gtest/gtest.h>

#include "engine/platform/InputNames.h"

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;

// Walks the values from 0 up to but not including count, so it relies on the enumeration being
// numbered without gaps and ending in Count. The lookup returns an optional, so a name that is not
// found compares unequal to the value and fails the check.
template <class E, class ToName, class FromName>
void ExpectEveryValueRoundTrips(E count, ToName toName, FromName fromName) {
  for (int i = 0; i < static_cast<int>(count); ++i) {
    const E value = static_cast<E>(i);
    const std::string_view name = toName(value);
    if (name.empty()) continue;  // Key::Unknown
    EXPECT_EQ(fromName(name), value) << name;
  }
}

TEST(InputNames, EveryValueHasItsSourceSpellingAndReadsBack) {
  ExpectEveryValueRoundTrips(Key::Count, engine::KeyName, engine::KeyFromName);
  ExpectEveryValueRoundTrips(GamepadAxis::Count, engine::GamepadAxisName, engine::GamepadAxisFromName);
  ExpectEveryValueRoundTrips(GamepadButton::Count, engine::GamepadButtonName, engine::GamepadButtonFromName);
  // Spot checks against the enumerations' spelling (a shifted table would still round-trip).
  EXPECT_EQ(engine::KeyName(Key::W), "W");
  EXPECT_EQ(engine::KeyName(Key::Digit0), "Digit0");
  EXPECT_EQ(engine::KeyName(Key::Up), "Up");
  EXPECT_EQ(engine::KeyName(Key::F12), "F12");
  EXPECT_EQ(engine::KeyName(Key::LeftShift), "LeftShift");
  EXPECT_EQ(engine::GamepadAxisName(GamepadAxis::RightTrigger), "RightTrigger");
  EXPECT_EQ(engine::GamepadButtonName(GamepadButton::DpadLeft), "DpadLeft");
}

TEST(InputNames, UnknownNamesAndValuesGiveNothing) {
  // Lookup is exact: case matters, a trailing space is not trimmed, and the enumerators Unknown
  // and Count are not accepted as names.
  for (const char* name : {"", "w", "Unknown", "Count", "Escape ", "F13"})
    EXPECT_EQ(engine::KeyFromName(name), std::nullopt) << '"' << name << '"';
  EXPECT_EQ(engine::GamepadAxisFromName("leftx"), std::nullopt);
  // "A" is the name of a key, but the pad's face buttons are named by position, such as South and
  // East.
  EXPECT_EQ(engine::GamepadButtonFromName("A"), std::nullopt);
  // Unknown gives the empty string, and the empty string reads back as nothing, which is why the
  // round trip has to skip it.
  EXPECT_EQ(engine::KeyName(Key::Unknown), "");
  EXPECT_EQ(engine::KeyName(Key::Count), "");
  // A value past the end of the enumeration gives an empty name too.
  EXPECT_EQ(engine::GamepadButtonName(static_cast<GamepadButton>(200)), "");
  EXPECT_EQ(engine::KeyNameList().substr(0, 7), "A, B, C");
}

}  // namespace
