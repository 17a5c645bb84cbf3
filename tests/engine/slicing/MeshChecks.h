#pragma once
// Checks on the output of a mesh cut, independent of how the cut is made: a side and its cap
// must form closed, consistently wound surfaces; areas and volumes must add up to the input's.

#include <gtest/gtest.h>

#include <vector>

#include "engine/slicing/MeshCut.h"

namespace slicing_test {

using engine::Vec3;

// Triangles as positions (mesh space), three per triangle.
struct Soup {
  std::vector<Vec3> corners;
};

Soup SoupOf(const std::vector<Vec3>& vertices, const std::vector<int>& triangles);
Soup SoupOf(const engine::SkinnedMeshData& mesh);
Soup SoupOf(const engine::Mesh& mesh);
// The side's triangles and its cap's (either may be missing).
Soup SideAndCap(const engine::MeshCutSide& side);
Soup CapOf(const engine::MeshCutSide& side);

// Vertices welded by exact position; every edge must be used as often in one direction as in the
// other: exactly once each way for one closed surface, more where closed pieces overlap along
// an edge or face (the art kit's characters stack primitives face to face). Triangles whose
// corners weld together are ignored (they have no area).
::testing::AssertionResult IsClosed(const Soup& soup);
double Area(const Soup& soup);
// Signed: positive for a closed surface whose front faces outwards.
double Volume(const Soup& soup);
// Every triangle of the soup faces along `facing` (within a small angle); needles (collinear
// corners) are not judged.
::testing::AssertionResult AllFace(const Soup& soup, Vec3 facing);
// Every vertex's weights (side, cap and loops) are non-negative, index bones below boneCount and
// sum to 1.
::testing::AssertionResult WeightsSumToOne(const engine::MeshCutSide& side, std::size_t boneCount);

}  // namespace slicing_test
