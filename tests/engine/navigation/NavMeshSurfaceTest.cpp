// Baking: which sources a surface reads and how, what bad data does, and which surfaces answer
// queries.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "NavTestLevel.h"
#include "engine/core/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"
#include "support/CaseName.h"

namespace {

using engine::NavMesh;
using engine::NavMeshHit;
using engine::NavMeshSource;
using engine::NavMeshSourceShape;
using engine::NavMeshSurface;
using engine::Vec3;
using nav_test::AddSource;

// Asks the current engine's world whether any mesh lies within range of p. The distance is
// measured in 3D, so a floor at another height fails too; the small default keeps points just
// outside an edge from counting.
bool Walkable(Vec3 p, float range = 0.3f) {
  NavMeshHit hit;
  return NavMesh::FindNearestPoint(p, range, NavMesh::kAllAreas, hit);
}

// Loads a scene of one root "Level" holding a surface; build adds the rest during the load.
NavMeshSurface* LoadLevel(testing_support::TestEngine& t,
                          const std::function<void(engine::World&, engine::Node&, NavMeshSurface&)>& build) {
  // The world owns the component; this pointer is good only while the scene holds its node. The
  // surface is added before build creates the sources, and tests check hasData() without a step,
  // so baking has to happen after the callback returns but before LoadScene does.
  NavMeshSurface* surface = nullptr;
  t.LoadScene([&](engine::World& world) {
    engine::Node& root = world.CreateNode("Level");
    surface = &root.AddComponent<NavMeshSurface>();
    build(world, root, *surface);
  });
  return surface;
}

TEST(SurfaceSources, AreBakedInWorldSpaceFromUnderTheSurfaceOnly) {
  testing_support::TestEngine t;
  NavMeshSurface* surface = nullptr;
  t.LoadScene([&](engine::World& world) {
    engine::Node& root = world.CreateNode("Island");
    root.transform().SetPosition({100, 5, 0});
    root.transform().SetEulerAngles({0, 90, 0});  // local +X runs along world -Z
    surface = &root.AddComponent<NavMeshSurface>();
    auto& strip = AddSource(world, root, "Strip", {}, NavMeshSourceShape::Quad);
    strip.size = {10, 0, 2};
    // The scale stretches 10 m to 20 m along local X, which the parent's turn lays along world Z.
    // The strip thus spans z = -10 to 10, and the walkable part ends a little sooner, so the tests
    // probe 9 and 11.
    strip.node().transform().SetLocalScale({2, 1, 1});  // 20 m long
    // This quad lies right under the origin queried below, so only its place outside the Island
    // tree can keep it out of the bake.
    auto& elsewhere = world.CreateNode("Elsewhere").AddComponent<NavMeshSource>();
    elsewhere.shape = NavMeshSourceShape::Quad;
    elsewhere.size = {10, 0, 10};
  });
  ASSERT_TRUE(surface->hasData());
  EXPECT_TRUE(Walkable({100, 5, 9}));
  EXPECT_TRUE(Walkable({100, 5, -9}));
  EXPECT_FALSE(Walkable({100, 5, 11})) << "past the end of the scaled strip";
  // The strip covers x = 99 to 101, so this point is a full metre off it, beyond the default range
  // of 0.3.
  EXPECT_FALSE(Walkable({102, 5, 0})) << "the strip is 2 m wide across world X";
  EXPECT_FALSE(Walkable({0, 0, 0}, 1)) << "a source outside the surface's tree is not its geometry";
}

// One way to break a source: spoil alters a valid quad, and hint is a piece of text the resulting
// message must contain.
struct BadSource {
  const char* what;
  std::function<void(NavMeshSource&)> spoil;
  const char* hint;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures;
// without it the struct would appear as raw bytes.
void PrintTo(const BadSource& c, std::ostream* os) {
  *os << c.what;
}

class SurfaceBadSource : public ::testing::TestWithParam<BadSource> {};

TEST_P(SurfaceBadSource, IsSkippedWithAMessageAndTheRestBakes) {
  const BadSource& c = GetParam();
  // Declared before the engine so that it already listens while the scene loads and bakes.
  nav_test::LogCapture log;
  testing_support::TestEngine t;
  NavMeshSurface* surface = LoadLevel(t, [&](engine::World& world, engine::Node& root, NavMeshSurface&) {
    AddSource(world, root, "Ground", {}, NavMeshSourceShape::Quad).size = {20, 0, 20};
    // Spans z = 20 to 40 while the ground ends at z = 10, so the check at z = 30 depends on this
    // source alone.
    auto& bad = AddSource(world, root, "Bad", {0, 0, 30}, NavMeshSourceShape::Quad);
    bad.size = {20, 0, 20};
    // Runs last, so a case overrides only the fields it is about and the rest stays valid.
    c.spoil(bad);
  });
  EXPECT_TRUE(surface->hasData()) << c.what;
  EXPECT_TRUE(Walkable({0, 0, 0}));
  EXPECT_FALSE(Walkable({0, 0, 30})) << c.what;
  // Exactly one line: a second message would mean that the good ground was reported as well, or
  // the bad source twice.
  ASSERT_EQ(log.lines.size(), 1u) << log.All();
  EXPECT_NE(log.lines[0].find("'Bad'"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find(c.hint), std::string::npos) << log.lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SurfaceBadSource,
    ::testing::Values(BadSource{"an area above 15", [](NavMeshSource& s) { s.area = 16; }, "outside 0..15"},
                      BadSource{"a negative area", [](NavMeshSource& s) { s.area = -1; }, "outside 0..15"},
                      BadSource{"a flat box",
                                [](NavMeshSource& s) { s.shape = NavMeshSourceShape::Box, s.size.y = 0; },
                                "must be positive"},
                      BadSource{"a ring inside out",
                                [](NavMeshSource& s) {
                                  // The hole, at 6, is wider than the disc, at 5, which leaves no
                                  // ring.
                                  s.shape = NavMeshSourceShape::Disc, s.radius = 5, s.innerRadius = 6;
                                },
                                "below radius"},
                      BadSource{"half a triangle",
                                [](NavMeshSource& s) {
                                  s.shape = NavMeshSourceShape::Triangles;
                                  s.vertices = {{0, 0, 0}, {0, 0, 5}, {5, 0, 0}};
                                  s.indices = {0, 1};
                                },
                                "whole number of triangles"},
                      BadSource{"an index past the vertices",
                                [](NavMeshSource& s) {
                                  s.shape = NavMeshSourceShape::Triangles;
                                  s.vertices = {{0, 0, 0}, {0, 0, 5}, {5, 0, 0}};
                                  // Three vertices allow the indices 0 to 2, so 3 is the first one
                                  // out of range. The count is a whole triangle, which keeps this
                                  // case apart from the previous one.
                                  s.indices = {0, 1, 3};
                                },
                                "outside the 3 vertices"},
                      BadSource{"a zero scale",
                                [](NavMeshSource& s) {
                                  // Only Y is zero. A flat quad has no extent along Y and would
                                  // keep its shape, yet the scale is still rejected.
                                  s.node().transform().SetLocalScale({1, 0, 1});
                                },
                                "zero or invalid axis"}),
    testing_support::NamedBy<&BadSource::what>());

// A scene whose bake must fail as a whole, unlike BadSource, where the remaining sources still
// bake. The hint is what the message should tell the user to change.
struct FailedBake {
  const char* what;
  std::function<void(engine::World&, engine::Node&, NavMeshSurface&)> build;
  const char* hint;
};

void PrintTo(const FailedBake& c, std::ostream* os) {
  *os << c.what;
}

class SurfaceFailedBake : public ::testing::TestWithParam<FailedBake> {};

TEST_P(SurfaceFailedBake, LeavesNoMeshAndSaysWhatToChange) {
  const FailedBake& c = GetParam();
  nav_test::LogCapture log;
  testing_support::TestEngine t;
  NavMeshSurface* surface = LoadLevel(t, c.build);
  EXPECT_FALSE(surface->hasData()) << c.what;
  // The range of 50 m is deliberately wide, so that even a stray polygon away from the origin
  // would be found.
  EXPECT_FALSE(Walkable({0, 0, 0}, 50));
  ASSERT_FALSE(log.lines.empty()) << c.what;
  // Only the last line is checked, which leaves room for other messages before it; it must name
  // the surface's node, Level.
  EXPECT_NE(log.lines.back().find("'Level'"), std::string::npos) << log.lines.back();
  EXPECT_NE(log.lines.back().find(c.hint), std::string::npos) << log.lines.back();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SurfaceFailedBake,
    ::testing::Values(
        FailedBake{"no sources", [](engine::World&, engine::Node&, NavMeshSurface&) {}, "add NavMeshSource"},
        FailedBake{"only an obstacle",
                   [](engine::World& w, engine::Node& root, NavMeshSurface&) {
                     // The box itself is valid, so this differs from having no sources: there is
                     // geometry, but none of it may be walked on.
                     AddSource(w, root, "Rock", {}, NavMeshSourceShape::Box).walkable = false;
                   },
                   "nothing is walkable"},
        FailedBake{"ground wound counter-clockwise (facing down)",
                   [](engine::World& w, engine::Node& root, NavMeshSurface&) {
                     auto& s = AddSource(w, root, "Ground", {}, NavMeshSourceShape::Triangles);
                     s.vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
                     // Edges 0 to 1 and 0 to 2 are (20, 0, 0) and (20, 0, 20); their cross product
                     // has y = -400, so the face points down. The second triangle is wound the
                     // same way.
                     s.indices = {0, 1, 2, 0, 2, 3};
                   },
                   "clockwise"},
        FailedBake{"a slope steeper than agentSlope",
                   [](engine::World& w, engine::Node& root, NavMeshSurface&) {
                     auto& s = AddSource(w, root, "Slope", {}, NavMeshSourceShape::Quad);
                     s.size = {20, 0, 20};
                     // Relies on the default agentSlope being below 50 degrees, as the surface's
                     // own setting is left alone.
                     s.node().transform().SetEulerAngles({50, 0, 0});
                   },
                   "agentSlope"},
        FailedBake{"a level too big for the grid",
                   [](engine::World& w, engine::Node& root, NavMeshSurface& surface) {
                     AddSource(w, root, "Ground", {}, NavMeshSourceShape::Quad).size = {1000, 0, 1000};
                     // 1000 m at 0.1 m per voxel is 10,000 cells a side, or 100 million columns.
                     surface.voxelSize = 0.1f;
                   },
                   "raise voxelSize"},
        FailedBake{"an agent with no height",
                   [](engine::World& w, engine::Node& root, NavMeshSurface& surface) {
                     AddSource(w, root, "Ground", {}, NavMeshSourceShape::Quad).size = {20, 0, 20};
                     // The ground is sound, so the agent setting is the only possible reason for
                     // the failure.
                     surface.agentHeight = 0;
                   },
                   "agentHeight"}),
    testing_support::NamedBy<&FailedBake::what>());

TEST(SurfaceObstacles, AFlatUnwalkablePatchCutsAHoleInTheGroundItLiesOn) {
  testing_support::TestEngine t;
  t.LoadScene([&](engine::World& world) {
    engine::Node& root = world.CreateNode("Level");
    root.AddComponent<NavMeshSurface>();
    AddSource(world, root, "Ground", {}, NavMeshSourceShape::Quad).size = {40, 0, 40};
    // Raised by 5 cm, little enough to fall together with the ground in the voxel grid, where the
    // unwalkable mark has to win over the walkable one.
    auto& pit = AddSource(world, root, "Pit", {10, 0.05f, 0}, NavMeshSourceShape::Disc);
    pit.radius = 3;
    pit.walkable = false;
  });
  // The query reaches as far as the patch's own rim, so it fails only if the hole is wider than
  // the disc, as it is when the agent's radius is kept clear around it.
  EXPECT_FALSE(Walkable({10, 0, 0}, 3)) << "the patch merges with the ground under it but still wins";
  EXPECT_TRUE(Walkable({10, 0, 4}));
  EXPECT_TRUE(Walkable({-10, 0, 0}));
}

TEST(SurfaceQueries, OnlyEnabledSurfacesWithAMeshAnswer) {
  testing_support::TestEngine t;
  NavMeshSurface* surface = nullptr;
  t.LoadScene([&](engine::World& world) { surface = &nav_test::BuildLevel(world); });
  ASSERT_TRUE(Walkable({10, 0, 0}));

  surface->SetEnabled(false);
  EXPECT_FALSE(Walkable({10, 0, 0}));
  // No Bake() call follows, so enabling alone must bring the surface back into the queries.
  surface->SetEnabled(true);
  EXPECT_TRUE(Walkable({10, 0, 0}));

  // The serial has to change on removal as well as on baking, so that whoever compares serials can
  // tell that the mesh they knew is gone.
  const auto serial = surface->bakeSerial();
  surface->RemoveData();
  EXPECT_FALSE(Walkable({10, 0, 0}));
  EXPECT_NE(surface->bakeSerial(), serial);
  ASSERT_TRUE(surface->Bake());
  EXPECT_TRUE(Walkable({10, 0, 0}));

  t.world().Destroy(surface->node());
  // The step gives the destruction a frame to complete before the query.
  t.Step();
  EXPECT_FALSE(Walkable({10, 0, 0}));
}

TEST(SurfaceQueries, ACopiedLevelBakesItsOwnMeshAndTheNearestOneAnswers) {
  testing_support::TestEngine t;
  NavMeshSurface* original = nullptr;
  t.LoadScene([&](engine::World& world) { original = &nav_test::BuildLevel(world); });
  // The test calls neither Bake() nor Step() after this, so the copy must have its mesh when
  // Instantiate returns, and not share the original's.
  engine::Node& copy = t.world().Instantiate(original->node(), {200, 10, 0}, engine::Quat::Identity());
  auto* copied = copy.GetComponent<NavMeshSurface>();
  ASSERT_NE(copied, nullptr);
  ASSERT_TRUE(copied->hasData());
  EXPECT_NE(copied->data(), original->data());

  NavMeshHit hit;
  // The original's spawn ring passes through (30, 0, 0); moved by (200, 10, 0), that becomes (230,
  // 10, 0).
  ASSERT_TRUE(NavMesh::FindNearestPoint({230, 10, 0}, 1, nav_test::kSpawnMask, hit));
  EXPECT_NEAR(hit.position.y, 10, 0.15f);
  // Both levels are in range: the original ends at x = 39.5, about 80.7 m away, and the copy
  // begins at 200 - 39.5 = 160.5, about 40.8 m away. Answering from the first surface found would
  // give 39.5.
  ASSERT_TRUE(NavMesh::FindNearestPoint({120, 5, 0}, 100, NavMesh::kAllAreas, hit));
  EXPECT_NEAR(hit.position.x, 160.5f, nav_test::kVoxel)
      << "the copy's west edge is nearer than the original's east";

  // Removing the copy must leave the original's mesh in place, since each surface holds its own.
  t.world().Destroy(copy);
  t.Step();
  EXPECT_TRUE(original->hasData());
  EXPECT_FALSE(Walkable({230, 10, 0}, 1));
  EXPECT_TRUE(Walkable({30, 0, 0}));
}

// Two engines side by side (a test and its fixture, the game and a preview): the queries see the
// current engine's world, an agent its own world, and a world that goes takes its surfaces along.
TEST(SurfaceQueries, EachEngineSeesOnlyItsOwnWorldsSurfaces) {
  testing_support::TestEngine first;
  engine::NavMeshAgent* agent = nullptr;
  first.LoadScene([&](engine::World& world) {
    nav_test::BuildLevel(world);
    engine::Node& walker = world.CreateNode("Walker");
    walker.transform().SetPosition({-15, 0, 0});
    agent = &walker.AddComponent<engine::NavMeshAgent>();
  });
  ASSERT_TRUE(agent->isOnNavMesh());
  {
    // Constructing a second engine makes it the current one, and the closing brace ends it. The
    // inner scope sets the span in which static queries look at the other world.
    testing_support::TestEngine second;
    // Built 500 m away, so that a coordinate alone tells which world gave the answer.
    second.LoadScene([](engine::World& world) { nav_test::BuildLevel(world, "Far", {500, 0, 0}); });
    EXPECT_TRUE(Walkable({500, 0, 10}));
    EXPECT_FALSE(Walkable({0, 0, 10}, 1)) << "the first world's level is not the current world's";
    EXPECT_FALSE(agent->Warp({500, 0, 10})) << "an agent walks on its own world's meshes only";
    // Succeeds while the second engine is current, because the agent looks up meshes through its
    // own world and not through the current one.
    EXPECT_TRUE(agent->Warp({-15, 0, 5}));
    EXPECT_TRUE(agent->SetDestination({15, 0, 0}));
  }
  EXPECT_TRUE(Walkable({0, 0, 10})) << "the first engine is current again";
  // The first level ends near x = 40, so a hit here could only come from a surface that outlived
  // its world.
  EXPECT_FALSE(Walkable({500, 0, 10}, 1)) << "the second world's surfaces went with it";
}

}  // namespace
