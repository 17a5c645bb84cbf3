#pragma once
// Text names of the input enumerations, as they are spelt in Input.h (Key::W is "W", Key::Digit1
// "Digit1", GamepadAxis::LeftX "LeftX", GamepadButton::South "South"), for files people write and
// read: input scripts, recordings, key bindings. Lookups are exact (case-sensitive); an unknown
// name or a value outside its enumeration gives nullopt or an empty name.
//
//   if (auto key = engine::KeyFromName("Escape")) ...       // Key::Escape
//   engine::KeyName(engine::Key::Up)                       // "Up"
//
// Threading: any thread (the tables are constant).

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Input.h"

namespace engine {

// Empty for Key::Unknown and values outside the enumeration.
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);  // never Key::Unknown
std::string_view GamepadAxisName(GamepadAxis axis);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);
std::string_view GamepadButtonName(GamepadButton button);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);

// Every name of the enumeration in its order, separated by ", " (for error messages that list
// what is allowed).
std::string KeyNameList();
std::string GamepadAxisNameList();
std::string GamepadButtonNameList();

}  // namespace engine
