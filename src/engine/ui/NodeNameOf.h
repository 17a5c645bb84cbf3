#pragma once
// How log lines name the node a UI component sits on: the node's name, or "?" for a component
// that is on no node (a copy being built). Log lines name the bad object so that each one is
// reported, not only the first of its kind.
//
//   Log::WarningOnce("Slider on '{}': minValue {} is not a number", NodeNameOf(*this), v);

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace engine {

inline std::string_view NodeNameOf(const Component& component) {
  return component.attached() ? std::string_view(component.node().name()) : std::string_view("?");
}

}  // namespace engine
