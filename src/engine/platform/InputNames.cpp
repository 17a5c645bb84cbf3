/*
 * Converts input enumeration values to text and back through one constant table per enumeration,
 * in which an enumerator's numeric value is the index of its name. The public functions only
 * choose a table; three templates do the work by indexing it, scanning it or joining it.
 * Reordering an enumeration therefore means reordering its table in the same way.
 */
#include "engine/platform/InputNames.h"

#include <array>
#include <cstddef>

namespace engine {
namespace {

// In enumeration order; a static_assert below keeps each table as long as its enumeration.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeys = {
    "",        "A",         "B",         "C",          "D",           "E",
    "F",       "G",         "H",         "I",          "J",           "K",
    "L",       "M",         "N",         "O",          "P",           "Q",
    "R",       "S",         "T",         "U",          "V",           "W",
    "X",       "Y",         "Z",         "Digit0",     "Digit1",      "Digit2",
    "Digit3",  "Digit4",    "Digit5",    "Digit6",     "Digit7",      "Digit8",
    "Digit9",  "Up",        "Down",      "Left",       "Right",       "Escape",
    "Enter",   "Space",     "Tab",       "Backspace",  "Delete",      "Home",
    "End",     "BackQuote", "F1",        "F2",         "F3",          "F4",
    "F5",      "F6",        "F7",        "F8",         "F9",          "F10",
    "F11",     "F12",       "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt"};
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadAxis::Count)> kAxes = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadButton::Count)> kButtons = {
    "South",         "East",      "West",       "North",  "Back",     "Start",    "LeftShoulder",
    "RightShoulder", "LeftStick", "RightStick", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};

// A table with too few names still compiles, because the missing tail is filled with empty views,
// so checking that the last entry is "RightAlt" catches a shortfall. The other checks pin the
// start of later groups, where a name added or lost further up would shift them.
static_assert(kKeys.back() == "RightAlt" && kKeys[static_cast<std::size_t>(Key::Escape)] == "Escape" &&
              kKeys[static_cast<std::size_t>(Key::BackQuote)] == "BackQuote" &&
              kKeys[static_cast<std::size_t>(Key::F1)] == "F1");
static_assert(kButtons.back() == "DpadRight");

// A negative value wraps to a huge index in the unsigned cast, so the single test against N
// rejects both ends. The returned view points at a string literal and stays valid for the whole
// run.
template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
  const auto i = static_cast<std::size_t>(value);
  return i < N ? names[i] : std::string_view();
}

// E comes first because callers must name it, while N is deduced from the table. The index of the
// match is cast straight to the enumeration: "B" is found at index 2 of kKeys and becomes the key
// with value 2.
template <class E, std::size_t N>
std::optional<E> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
  // Without this test an empty name would match the blank first entry of kKeys and return a key.
  if (name.empty()) return std::nullopt;
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

template <std::size_t N>
std::string List(const std::array<std::string_view, N>& names) {
  std::string out;
  for (std::string_view name : names) {
    // Skipping the blank entry keeps the key list from gaining an empty item.
    if (name.empty()) continue;
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

}  // namespace

std::string_view KeyName(Key key) {
  return NameOf(kKeys, key);
}
std::optional<Key> KeyFromName(std::string_view name) {
  return FromName<Key>(kKeys, name);
}
std::string_view GamepadAxisName(GamepadAxis axis) {
  return NameOf(kAxes, axis);
}
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
  return FromName<GamepadAxis>(kAxes, name);
}
std::string_view GamepadButtonName(GamepadButton button) {
  return NameOf(kButtons, button);
}
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
  return FromName<GamepadButton>(kButtons, name);
}

std::string KeyNameList() {
  return List(kKeys);
}
std::string GamepadAxisNameList() {
  return List(kAxes);
}
std::string GamepadButtonNameList() {
  return List(kButtons);
}

}  // namespace engine
