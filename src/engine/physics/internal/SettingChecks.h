#pragma once
// Internal to engine/physics (no Bullet): how the physics components name themselves in messages,
// and the checks their setters run on values that come from content files and the console.
//
// Such a value is data: one that breaks its setting's rule (not a number, not above 0) is logged,
// once per component, setting and value, and the setting keeps its value (see Rigidbody.h). A NaN that
// reached Bullet would spread through every body it touches. Threading: main thread only.

#include <string>
#include <string_view>

#include "engine/core/Vector.h"

namespace engine {

class Component;

namespace detail {

// "Rigidbody on 'Hips'" ("Rigidbody" for a component on no node), for messages.
std::string NameOf(const Component& c);

// True when value is finite; otherwise logs "<component>: <setting> <value> is not a finite number;
// it stays <kept>".
bool CheckFinite(const Component& c, std::string_view setting, float value, float kept);
bool CheckFinite(const Component& c, std::string_view setting, Vec3 value, Vec3 kept);
// True when value is above 0 (infinity included); otherwise logs that it must be.
bool CheckPositive(const Component& c, std::string_view setting, float value, float kept);

}  // namespace detail
}  // namespace engine
