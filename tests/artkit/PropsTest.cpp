// The static models: every mesh is sound, closed and wound outwards; sizes fit the level; seeded
// variants repeat and leave the game's shared random sequence alone; meshes are shared.
#include <gtest/gtest.h>

#include <functional>

#include "MeshChecks.h"
#include "artkit/MeshBuilder.h"
#include "artkit/Props.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"

namespace artkit_test {
namespace {

using artkit::MeshBuilder;
using artkit::Props;
using engine::Mesh;
using engine::Quat;

// Runs the props and the MeshBuilder primitives through the shared geometry checks for closed
// edges, outward winding and matching normals. Cases() pairs each prop's maker with its size
// limits, and one loop builds and measures them all. Other tests cover how models sit on the
// ground, and compare pointers to show that built meshes are shared. The builder test places each
// primitive under several transforms, then appends it to one merged builder that must pass the
// same checks. The random test reseeds the engine's shared generator before each value it
// compares.
struct PropCase {
  const char* name;
  std::function<std::shared_ptr<const Mesh>()> make;
  Vec3 minSize, maxSize;  // metres, bounds of the whole mesh
};

// The makers are stored as functions, so each mesh is built inside the test loop, where a failure
// carries its name. Trees and rocks appear with several seeds, and all seeds of a kind must fit
// the same limits.
std::vector<PropCase> Cases() {
  return {
      {"Forge", [] { return Props::Forge(); }, {7.5f, 6.0f, 7.5f}, {9.0f, 7.0f, 9.0f}},
      {"Hammer", [] { return Props::Hammer(); }, {0.4f, 1.8f, 0.8f}, {0.8f, 2.2f, 1.2f}},
      {"Ground", [] { return Props::Ground(); }, {100, 0.3f, 100}, {130, 1, 130}},
      {"Tree0", [] { return Props::Tree(0); }, {1.5f, 2.5f, 1.5f}, {5, 7, 5}},
      {"Tree1", [] { return Props::Tree(1); }, {1.5f, 2.5f, 1.5f}, {5, 7, 5}},
      {"Tree7", [] { return Props::Tree(7); }, {1.5f, 2.5f, 1.5f}, {5, 7, 5}},
      {"Rock0", [] { return Props::Rock(0); }, {0.5f, 0.3f, 0.5f}, {4, 2, 4}},
      {"Rock5", [] { return Props::Rock(5); }, {0.5f, 0.3f, 0.5f}, {4, 2, 4}},
      {"Coin", [] { return Props::Coin(); }, {0.65f, 0.65f, 0.05f}, {0.75f, 0.75f, 0.2f}},
      {"BloodDrop", [] { return Props::BloodDrop(); }, {0.05f, 0.05f, 0.05f}, {0.2f, 0.2f, 0.2f}},
      {"Whirlwind", [] { return Props::Whirlwind(); }, {2.5f, 1.8f, 2.5f}, {3.6f, 2.6f, 3.6f}},
  };
}

TEST(PropsTest, EveryMeshIsSoundClosedAndFacesOutwards) {
  for (const PropCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    auto mesh = c.make();
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->Problems().empty()) << (mesh->Problems().empty() ? "" : mesh->Problems().front());
    // An empty mesh would have no unbalanced edges and no bad normals, so triangles are required
    // before those checks.
    ASSERT_GT(mesh->triangles.size(), 0u);
    EXPECT_EQ(mesh->colors.size(), mesh->vertices.size());
    EXPECT_EQ(UnbalancedEdges(mesh->vertices, mesh->triangles), 0);
    EXPECT_GT(SignedVolume(mesh->vertices, mesh->triangles), 0.0f);
    EXPECT_EQ(BadNormals(mesh->vertices, mesh->normals, mesh->triangles), 0);
    // The full size along each axis, wherever the mesh lies: a coin must be 0.65 to 0.75 wide.
    const Vec3 size = mesh->ComputeBounds().size();
    // clang-format off
    EXPECT_GE(size.x, c.minSize.x); EXPECT_LE(size.x, c.maxSize.x);
    EXPECT_GE(size.y, c.minSize.y); EXPECT_LE(size.y, c.maxSize.y);
    EXPECT_GE(size.z, c.minSize.z); EXPECT_LE(size.z, c.maxSize.z);
    // clang-format on
  }
}

TEST(PropsTest, ModelsStandOnTheGroundAndTheGroundHoldsTheSpawnRing) {
  for (auto mesh : {Props::Forge(), Props::Tree(3), Props::Tree(4)})
    EXPECT_NEAR(mesh->ComputeBounds().min().y, 0.0f, 0.05f) << mesh->name;
  // Rocks sit a little sunk into the grass, but mostly above it.
  for (std::uint32_t seed : {0u, 1u, 2u, 3u}) {
    // A rock reaching from -0.2 to 0.9 passes; one from -0.5 to 0.4 is sunk too deep.
    const engine::Bounds rock = Props::Rock(seed)->ComputeBounds();
    EXPECT_LT(rock.min().y, 0.0f);
    EXPECT_GT(rock.max().y, -rock.min().y);
  }
  const engine::Bounds ground = Props::Ground()->ComputeBounds();
  EXPECT_NEAR(ground.max().y, 0.03f, 0.01f);  // the grass at 0, the ring's dashes just above
  // Extents run from the centre to the edge, so they compare directly with the radius: the ground
  // must go more than 15 beyond the ring.
  EXPECT_GT(ground.extents.x, Props::kSpawnRingRadius + 15);
  EXPECT_GT(ground.extents.z, Props::kSpawnRingRadius + 15);
  // Something of the ring colour lies on the ring all the way round.
  int onRing = 0;
  for (const Vec3& v : Props::Ground()->vertices) {
    const float r = std::sqrt(v.x * v.x + v.z * v.z);
    // Dashes are told from grass by height, since the grass lies at 0 and they lie near 0.03.
    // Distance from the centre then keeps only what is within half a unit of the ring.
    if (v.y > 0.02f && std::fabs(r - Props::kSpawnRingRadius) < 0.5f) ++onRing;
  }
  EXPECT_GT(onRing, 48 * 6);
}

TEST(PropsTest, MeshesAreBuiltOnceAndSeedsRepeatWithoutTouchingTheSharedRandom) {
  // Equal pointers mean that the second call returned the same mesh instead of building another.
  EXPECT_EQ(Props::Forge().get(), Props::Forge().get());
  EXPECT_EQ(Props::Tree(4).get(), Props::Tree(4).get());
  EXPECT_NE(Props::Tree(4).get(), Props::Tree(5).get());
  // Compares the vertices, because different pointers alone would not prove different shapes.
  EXPECT_NE(Props::Rock(11)->vertices, Props::Rock(12)->vertices);

  engine::Random::InitState(99);
  // The first value drawn after seeding with 99.
  const float expected = (engine::Random::InitState(99), engine::Random::Value());
  // Rewinds the sequence before the two builds. If either drew from it, the next value would no
  // longer be the first one. Seeds 1234 and 4321 occur nowhere else in these tests, so the meshes
  // are not left over from an earlier call.
  engine::Random::InitState(99);
  (void)Props::Tree(1234);
  (void)Props::Rock(4321);
  EXPECT_EQ(engine::Random::Value(), expected);
}

TEST(MeshBuilderTest, PrimitivesStayClosedUnderAnyPlacementAndMerge) {
  // Includes the awkward shapes: a cylinder whose top shrinks to a point, one with only three
  // sides, and outlines that are concave or run clockwise.
  const std::vector<std::function<void(MeshBuilder&)>> primitives{
      // clang-format off
      [](MeshBuilder& b) { b.Box({0.1f, 0.2f, 0.3f}, {1, 2, 3}); },
      [](MeshBuilder& b) { b.TaperedBox({}, {1, 1}, {0.4f, 0.2f}, 1, {0.3f, -0.2f}); },
      [](MeshBuilder& b) { b.Cylinder({}, 1, 0.5f, 0.2f, 7); },
      [](MeshBuilder& b) { b.Cylinder({}, 1, 0.5f, 0.0f, 3); },  // a cone
      [](MeshBuilder& b) { b.Sphere({}, {1, 0.5f, 0.7f}, 2, 3); },
      [](MeshBuilder& b) { b.Sphere({}, {1, 1, 1}, 5, 8); },
      [](MeshBuilder& b) { b.Extrude({{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.7f}, {0, 1}}, 0.5f); },  // concave
      [](MeshBuilder& b) { b.Extrude({{0, 0}, {0, 1}, {1, 0}}, 0.5f); },  // clockwise outline
      // clang-format on
  };
  // Position, rotation and scale. A negative scale on one axis mirrors the shape and so reverses
  // its winding, which the builder must turn back for the volume to stay positive.
  const std::vector<std::tuple<Vec3, Quat, Vec3>> placements{
      {{}, Quat::Identity(), {1, 1, 1}},
      {{3, -1, 2}, Quat::Euler({30, 70, -20}), {2, 0.5f, 1}},
      {{}, Quat::Euler({0, 45, 0}), {-1, 1, 1}},  // mirrored
  };
  // Gathers all 24 results, eight primitives in three placements each.
  MeshBuilder merged;
  for (std::size_t p = 0; p < primitives.size(); ++p)
    for (const auto& [position, rotation, scale] : placements) {
      SCOPED_TRACE("primitive " + std::to_string(p) + " scale " + scale.ToString());
      MeshBuilder b;
      // Comes before the primitive is added, so that its vertices are placed by this transform.
      b.SetTransform(position, rotation, scale);
      primitives[p](b);
      const Mesh m = b.ToMesh("probe");
      EXPECT_EQ(UnbalancedEdges(m.vertices, m.triangles), 0);
      EXPECT_GT(SignedVolume(m.vertices, m.triangles), 0.0f);
      EXPECT_EQ(BadNormals(m.vertices, m.normals, m.triangles), 0);
      // Mirrors on another axis while merging, so Append too must keep faces outward, even for a
      // piece that was already mirrored once.
      merged.SetTransform({1, 2, 3}, Quat::Euler({10, 20, 30}), {1, 1, -1});
      merged.Append(b);
    }
  const Mesh all = merged.ToMesh("merged");
  // The pieces overlap, yet each closed piece cancels its own edges and adds its own volume, so
  // the checks still hold for the whole.
  EXPECT_EQ(UnbalancedEdges(all.vertices, all.triangles), 0);
  EXPECT_GT(SignedVolume(all.vertices, all.triangles), 0.0f);
  EXPECT_EQ(BadNormals(all.vertices, all.normals, all.triangles), 0);
}

}  // namespace
}  // namespace artkit_test
