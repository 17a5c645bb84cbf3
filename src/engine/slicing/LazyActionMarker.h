#pragma once
// LazyActionMarker: marks an object whose cut is still being worked out or applied. While it is
// on a node, sliceables there refuse new cuts (Sliceable::Slice returns false); the slicer puts it
// on when a cut starts and takes it off when the cut has been applied or dropped. Content or game
// code may place one to keep an object whole.
//
// Threading: main thread only.

#include "engine/core/Component.h"

namespace engine {

class LazyActionMarker final : public Component {
  SPINFORGE_COMPONENT_FULL(LazyActionMarker, "Engine.LazyActionMarker")
};

}  // namespace engine
