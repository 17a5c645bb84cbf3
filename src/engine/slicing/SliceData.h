#pragma once
// What a cut needs (SliceData) and what it hands back (SliceResult). See Sliceable.h for the order
// in which they are made and used.
//
// SliceUserData is a sliceable's own per-cut record: made in PrepareData, carried to the worker
// (OnSliceFinishedWorkerThread may touch it, and nothing else) and back to OnSliceFinished. A
// subclass derives from it for its own fields (a timer, an id).

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Plane.h"
#include "engine/slicing/CharacterComponentManager.h"
#include "engine/slicing/MeshCut.h"

namespace engine {

class Node;
class Renderer;

struct SliceUserData {
  virtual ~SliceUserData() = default;
};

struct SliceData {
  std::shared_ptr<CharacterComponentManager> componentManager;  // required
  Plane plane;                                                  // world space
  std::shared_ptr<SliceUserData> addData;                       // may be null
};

// One cut renderer: its loops on each side and the renderer drawing that side.
struct SliceResultItem {
  std::vector<CutEdge> negativeEdges;
  Handle<Renderer> negativeRenderer;  // on the negative half (the original object)
  std::vector<CutEdge> positiveEdges;
  Handle<Renderer> positiveRenderer;  // on the positive half (the copy)
};

struct SliceResult {
  bool sliced = false;  // false: nothing was changed, the halves below are empty
  std::shared_ptr<SliceUserData> addData;
  Handle<Node> negative;  // the original object: the part on the plane's negative side
  Handle<Node> positive;  // a copy made for the cut: the part on the positive side
  std::vector<SliceResultItem> items;
};

}  // namespace engine
