// Nearest-point and path queries over the baked level: what enemy groups and agents ask of it.
#include <gtest/gtest.h>

#include <cmath>

#include "NavTestLevel.h"
#include "support/CaseName.h"

namespace {

using engine::NavMesh;
using engine::NavMeshHit;
using engine::Vec3;
using nav_test::kSpawnMask;
using nav_test::kVoxel;

struct NearestCase {
  const char* what;
  Vec3 query;
  float maxDistance;
  int mask;
  bool found;
  Vec3 expected;  // when found; compared within tolerance
  float tolerance;
  int area;  // when found
};

void PrintTo(const NearestCase& c, std::ostream* os) {
  *os << c.what;
}

class NearestPoint : public nav_test::LevelTest, public ::testing::WithParamInterface<NearestCase> {};

TEST_P(NearestPoint, FindsTheNearestPointOfTheSelectedAreasWithinRange) {
  const NearestCase& c = GetParam();
  NavMeshHit hit;
  ASSERT_EQ(NavMesh::FindNearestPoint(c.query, c.maxDistance, c.mask, hit), c.found) << c.what;
  EXPECT_EQ(hit.hit, c.found);
  if (!c.found) {
    EXPECT_TRUE(std::isinf(hit.distance)) << "a miss leaves no stale result behind";
    return;
  }
  EXPECT_NEAR(hit.position.x, c.expected.x, c.tolerance) << c.what;
  EXPECT_NEAR(hit.position.y, c.expected.y, 0.15f) << c.what;
  EXPECT_NEAR(hit.position.z, c.expected.z, c.tolerance) << c.what;
  EXPECT_NEAR(hit.distance, engine::Distance(c.query, hit.position), 1e-4f);
  EXPECT_LE(hit.distance, c.maxDistance);
  EXPECT_EQ(hit.area, c.area) << c.what;
}

// Walls and drops come out within a voxel of where they should be; a boundary between areas within
// Recast's simplification error (1.3 voxels) of it.
const float kEdge = kVoxel;
const float kAreaEdge = 1.5f * kVoxel;
constexpr int kAll = NavMesh::kAllAreas;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Level, NearestPoint, ::testing::Values(
    //          what                                 query         range mask      found expected    tolerance area
    NearestCase{"on the ground",                     {10, 1, 3},    2, kAll,       true, {10, 0, 3},     0.01f,  0},
    NearestCase{"off the ground's edge, in range",   {45, 0, 0},    6, kAll,       true, {39.5f, 0, 0},  kEdge,  0},
    NearestCase{"off the ground's edge, too far",    {45, 0, 0},    4, kAll,       false, {}, 0, 0},
    NearestCase{"in the search box's corner only",   {45, 0, 45},   6, kAll,       false, {}, 0, 0},
    NearestCase{"on the spawn ring",                 {30, 0, 0},    1, kAll,       true, {30, 0, 0},     0.01f,  9},
    NearestCase{"spawn area only, inside the ring",  {23, 0, 0},    4, kSpawnMask, true, {26, 0, 0}, kAreaEdge,  9},
    NearestCase{"spawn area only, too far from it",  {10, 0, 0},    4, kSpawnMask, false, {}, 0, 0},
    NearestCase{"ground only, mid-ring",             {30, 0, 0},    3, 1 << 0,     false, {}, 0, 0},
    NearestCase{"ground only, beside the ring",      {0, 0, 29},    4, 1 << 0,     true, {0, 0, 26}, kAreaEdge,  0},
    NearestCase{"an empty mask",                     {10, 0, 0},    4, 0,          false, {}, 0, 0},
    NearestCase{"an area with no polygons",          {10, 0, 0},  100, 1 << 3,     false, {}, 0, 0},
    NearestCase{"inside the Forge",                  {0, 0, 0},     5, kAll,       false, {}, 0, 0},
    NearestCase{"on the Forge's roof",               {0, 6, 0},     2, kAll,       false, {}, 0, 0},
    NearestCase{"inside the Forge, out to its wall", {0, 0, 2},     5, kAll,       true, {0, 0, 5.5f},   kEdge,  0},
    NearestCase{"on the unreachable platform",       {-15, 3.2f, 15}, 0.5f, kAll,  true, {-15, 3, 15},   0.01f,  0},
    NearestCase{"the floor under the platform",      {-15, 0, 15},  2, kAll,       false, {}, 0, 0}),
                         testing_support::NamedBy<&NearestCase::what>());
// clang-format on

using AreaMask = nav_test::LevelTest;

TEST_F(AreaMask, MasksWithBitsAbove15AreRejectedWithOneClearMessage) {
  engine::Log::ForgetOnce();  // each distinct message is written once per process
  NavMeshHit hit;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(NavMesh::FindNearestPoint({30, 0, 0}, 1, 1 << 16, hit));
    // The low bits must not be used on their own: the caller asked for something that cannot exist.
    EXPECT_FALSE(NavMesh::FindNearestPoint({30, 0, 0}, 1, (1 << 20) | kSpawnMask, hit));
  }
  ASSERT_EQ(log.lines.size(), 2u) << "one line per bad mask, not per query:\n" << log.All();
  EXPECT_NE(log.lines[0].find("0x10000"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("0..15"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("-1 for every area"), std::string::npos) << log.lines[0];

  std::uint16_t flags = 0;
  EXPECT_TRUE(NavMesh::AreaMaskToFlags(NavMesh::kAllAreas, flags));
  EXPECT_EQ(flags, 0xFFFF);
  EXPECT_TRUE(NavMesh::AreaMaskToFlags(0xFFFF, flags));
  EXPECT_FALSE(NavMesh::AreaMaskToFlags(-2, flags)) << "only -1 means every area";
}

// Sampled points of the path's straight pieces; none may enter the Forge.
void ExpectClearOfForge(const engine::NavMeshPath& path) {
  for (std::size_t i = 1; i < path.corners.size(); ++i)
    for (int k = 0; k <= 20; ++k) {
      Vec3 p = engine::Lerp(path.corners[i - 1], path.corners[i], k / 20.0f);
      ASSERT_GE(nav_test::DistanceToForge(p), nav_test::kForgeClearance) << p.ToString();
    }
}

using Paths = nav_test::LevelTest;

TEST_F(Paths, GoAroundTheForgeAndEndAtTheDestination) {
  engine::NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-15, 0, 0}, {15, 0, 0}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, engine::NavMeshPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the Forge";
  // Corners lie on the coarse polygons, up to a voxel above the ground.
  EXPECT_TRUE(engine::NearlyEqual(path.corners.front(), {-15, 0.1f, 0}, 0.1f))
      << path.corners.front().ToString();
  EXPECT_TRUE(engine::NearlyEqual(path.corners.back(), {15, 0.1f, 0}, 0.1f))
      << path.corners.back().ToString();
  ExpectClearOfForge(path);
  // The shortest way round passes two corners of the Forge, half a metre (the radius) off each:
  // c = 5 + 0.5 / sqrt(2).
  const float c = 5.354f;
  EXPECT_NEAR(path.Length(), 2 * std::hypot(15 - c, c) + 2 * c, 0.5f);
}

TEST_F(Paths, EndShortOfWhatTheMaskOrTheMeshCannotReach) {
  engine::NavMeshPath path;
  // Out through the spawn ring, with a mask that leaves the ring out.
  ASSERT_TRUE(NavMesh::CalculatePath({10, 0, 0}, {38, 0, 0}, 1 << 0, path));
  EXPECT_EQ(path.status, engine::NavMeshPathStatus::Partial);
  EXPECT_LT(std::hypot(path.corners.back().x, path.corners.back().z), 26 + kVoxel);

  // Onto the platform, three metres up.
  ASSERT_TRUE(NavMesh::CalculatePath({-15, 0, 0}, nav_test::kPlatformCentre + Vec3{0, 1.5f, 0},
                                     NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, engine::NavMeshPathStatus::Partial);
  EXPECT_LT(path.corners.back().y, 0.2f);

  // From nowhere near the mesh.
  EXPECT_FALSE(NavMesh::CalculatePath({100, 0, 100}, {15, 0, 0}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, engine::NavMeshPathStatus::Invalid);
  EXPECT_TRUE(path.corners.empty());
}

}  // namespace
