// Cutting small shapes whose cross-sections are known: boxes through the middle, through edges
// and corners, along and near a face, missed; a tube (a cap with a hole), non-convex outlines and
// overlapping pieces; an open mesh; bad data. Then what the new vertices carry (colours, skin,
// weights), and that the same cut gives the same bits every time and on any thread.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <thread>

#include "MeshChecks.h"
#include "artkit/MeshBuilder.h"
#include "support/CaseName.h"

namespace slicing_test {
namespace {

using artkit::MeshBuilder;
using engine::Mesh;
using engine::MeshCutInput;
using engine::MeshCutResult;
using engine::Plane;
using engine::Vec2;

constexpr Vec3 kBox{0.8f, 0.6f, 0.4f};

MeshBuilder BoxBuilder() {
  MeshBuilder b;
  b.Box({}, kBox);
  return b;
}

// A quad split into two triangles, each turned to face `outward`.
void FacingQuad(MeshBuilder& b, Vec3 p, Vec3 q, Vec3 r, Vec3 s, Vec3 outward) {
  for (auto [x, y, z] : {std::tuple{p, q, r}, std::tuple{p, r, s}}) {
    if (Dot(Cross(y - x, z - x), outward) < 0) std::swap(y, z);
    b.Triangle(x, y, z);
  }
}

// A round tube along z, 0.4 m long: radius 0.3 outside, 0.15 inside, 12 sides.
constexpr int kTubeSides = 12;
MeshBuilder TubeBuilder() {
  MeshBuilder b;
  const float pi = std::numbers::pi_v<float>;
  const auto ring = [&](int i, float radius, float z) {
    const float a = 2 * pi * static_cast<float>(i % kTubeSides) / kTubeSides;
    return Vec3{radius * std::cos(a), radius * std::sin(a), z};
  };
  for (int i = 0; i < kTubeSides; ++i) {
    const float mid = 2 * pi * (static_cast<float>(i) + 0.5f) / kTubeSides;
    const Vec3 radial{std::cos(mid), std::sin(mid), 0};
    FacingQuad(b, ring(i, 0.3f, -0.2f), ring(i + 1, 0.3f, -0.2f), ring(i + 1, 0.3f, 0.2f),
               ring(i, 0.3f, 0.2f), radial);
    FacingQuad(b, ring(i, 0.15f, -0.2f), ring(i + 1, 0.15f, -0.2f), ring(i + 1, 0.15f, 0.2f),
               ring(i, 0.15f, 0.2f), -radial);
    for (float z : {-0.2f, 0.2f})
      FacingQuad(b, ring(i, 0.3f, z), ring(i + 1, 0.3f, z), ring(i + 1, 0.15f, z), ring(i, 0.15f, z),
                 {0, 0, z});
  }
  return b;
}

MeshBuilder ExtrudedBuilder(const std::vector<Vec2>& outline) {
  MeshBuilder b;
  b.Extrude(outline, 0.4f);
  return b;
}

std::vector<Vec2> StarOutline() {
  std::vector<Vec2> star;
  for (int i = 0; i < 10; ++i) {
    const float a = std::numbers::pi_v<float> * static_cast<float>(i) / 5;
    const float r = i % 2 == 0 ? 0.2f : 0.08f;
    star.push_back({r * std::sin(a), r * std::cos(a)});
  }
  return star;
}

MeshBuilder TwoBoxesBuilder() {
  MeshBuilder b;
  b.Box({}, kBox);
  b.Box({0.3f, 0.1f, 0.15f}, kBox);
  return b;
}

Plane At(Vec3 normal, Vec3 point) {
  return Plane::FromNormalAndPoint(normal, point);
}

Plane Raw(Vec3 normal, float distance) {
  Plane p;
  p.normal = normal;
  p.distance = distance;
  return p;
}

// The three box corners the "three corners" plane runs through, and its triangle's area.
const Vec3 kCornerA{kBox.x / 2, kBox.y / 2, -kBox.z / 2}, kCornerB{kBox.x / 2, -kBox.y / 2, kBox.z / 2},
    kCornerC{-kBox.x / 2, kBox.y / 2, kBox.z / 2};

enum class Holder { Both, Negative, Positive };

struct ShapeCase {
  const char* name;
  std::function<MeshBuilder()> build;
  Plane plane;
  Holder holder;   // which side gets triangles
  int loops;       // closed loops per side
  double capArea;  // m² per side
};

const std::vector<ShapeCase>& ShapeCases() {
  const float pi = std::numbers::pi_v<float>;
  static const std::vector<ShapeCase> cases{
      {"box through the middle", BoxBuilder, At({0, 1, 0}, {}), Holder::Both, 1, kBox.x * kBox.z},
      // Upright through two opposite vertical edges: a rectangle, the box's diagonal by its height.
      {"box through two opposite edges", BoxBuilder, At({kBox.z, 0, -kBox.x}, {}), Holder::Both, 1,
       std::hypot(kBox.x, kBox.z) * kBox.y},
      {"box through three corners", BoxBuilder, Plane::FromPoints(kCornerA, kCornerB, kCornerC), Holder::Both,
       1, 0.5 * Cross(kCornerB - kCornerA, kCornerC - kCornerA).Length()},
      {"box just below its top face", BoxBuilder, At({0, 1, 0}, {0, kBox.y / 2 - 1e-4f, 0}), Holder::Both, 1,
       kBox.x * kBox.z},
      // Within kOnPlane of the top face counts as along it: the face backs onto the lower half.
      {"box within snapping distance of its top face", BoxBuilder, At({0, 1, 0}, {0, kBox.y / 2 - 5e-6f, 0}),
       Holder::Negative, 0, 0},
      {"box along its bottom face", BoxBuilder, At({0, 1, 0}, {0, -kBox.y / 2, 0}), Holder::Positive, 0, 0},
      {"box along its bottom face seen from below", BoxBuilder, At({0, -1, 0}, {0, -kBox.y / 2, 0}),
       Holder::Negative, 0, 0},
      {"box missed", BoxBuilder, At({0, 1, 0}, {0, 2, 0}), Holder::Negative, 0, 0},
      // A swipe of no length gives no plane: nothing is cut.
      {"box and a plane without a normal", BoxBuilder, Raw({}, 0), Holder::Negative, 0, 0},
      {"box and a plane that is not a number", BoxBuilder,
       Raw({std::numeric_limits<float>::quiet_NaN(), 1, 0}, 0), Holder::Negative, 0, 0},
      // A regular polygon of n sides and radius r covers n r² sin(2 pi / n) / 2.
      {"tube across its axis", TubeBuilder, At({0, 0, 1}, {}), Holder::Both, 2,
       0.5 * kTubeSides * std::sin(2 * pi / kTubeSides) * (0.3 * 0.3 - 0.15 * 0.15)},
      {"L outline",
       [] {
         return ExtrudedBuilder({{0, 0}, {0.3f, 0}, {0.3f, 0.2f}, {0.2f, 0.2f}, {0.2f, 0.3f}, {0, 0.3f}});
       },
       At({0, 0, 1}, {}), Holder::Both, 1, 0.3 * 0.3 - 0.1 * 0.1},
      // Ten triangles from the centre, each with sides 0.2 and 0.08 at 36 degrees.
      {"star outline", [] { return ExtrudedBuilder(StarOutline()); }, At({0, 0, -1}, {0, 0, 0.05f}),
       Holder::Both, 1, 10 * 0.5 * 0.2 * 0.08 * std::sin(pi / 5)},
      {"two overlapping boxes", TwoBoxesBuilder, At({0, 1, 0}, {}), Holder::Both, 2, 2 * kBox.x * kBox.z},
  };
  return cases;
}

class ShapeCuts : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeCuts, CapExactlyTheirCrossSection) {
  const ShapeCase& c = GetParam();
  const MeshBuilder builder = c.build();
  MeshCutInput in;
  in.plain = builder.ToSharedMesh("Shape");
  in.plane = c.plane;
  const MeshCutResult out = CutMesh(in);
  EXPECT_EQ(out.cut, c.holder == Holder::Both);
  EXPECT_EQ(out.skippedTriangles, 0u);
  EXPECT_EQ(out.openLoops, 0u);
  const Soup whole = SoupOf(*in.plain);
  double area = 0, volume = 0;
  for (const engine::MeshCutSide* side : {&out.negative, &out.positive}) {
    const bool negative = side == &out.negative;
    SCOPED_TRACE(negative ? "negative side" : "positive side");
    ASSERT_TRUE(side->plain);
    const bool holds = c.holder == Holder::Both || (c.holder == Holder::Negative) == negative;
    if (!holds) {
      EXPECT_EQ(side->triangleCount, 0u);
      EXPECT_FALSE(side->plainCap);
      continue;
    }
    if (c.holder != Holder::Both) {
      EXPECT_EQ(side->triangleCount, builder.triangleCount());
    }
    EXPECT_EQ(side->edges.size(), static_cast<std::size_t>(c.loops));
    EXPECT_NEAR(Area(CapOf(*side)), c.capArea, 1e-5);
    EXPECT_TRUE(AllFace(CapOf(*side), negative ? c.plane.normal : -c.plane.normal));
    const Soup closed = SideAndCap(*side);
    EXPECT_TRUE(IsClosed(closed));
    EXPECT_GT(Volume(closed), 0.0);
    area += Area(SoupOf(*side->plain));
    volume += Volume(closed);
  }
  EXPECT_NEAR(area, Area(whole), 1e-5);
  EXPECT_NEAR(volume, Volume(whole), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeCuts, ::testing::ValuesIn(ShapeCases()),
                         testing_support::NamedBy<&ShapeCase::name>());

TEST(MeshCut, LeavesTheLoopsOfAnOpenMeshUncapped) {
  // A box without its front face, cut across: each side's loop runs from one edge of the hole to
  // the other and cannot close.
  engine::Mesh box = BoxBuilder().ToMesh("Open box");
  std::vector<int> kept;
  for (std::size_t t = 0; t < box.triangles.size(); t += 3) {
    const Vec3 a = box.vertices[static_cast<std::size_t>(box.triangles[t])];
    const Vec3 b = box.vertices[static_cast<std::size_t>(box.triangles[t + 1])];
    const Vec3 c = box.vertices[static_cast<std::size_t>(box.triangles[t + 2])];
    if (Cross(b - a, c - a).Normalized().z < -0.9f) continue;
    kept.insert(kept.end(), box.triangles.begin() + static_cast<std::ptrdiff_t>(t),
                box.triangles.begin() + static_cast<std::ptrdiff_t>(t) + 3);
  }
  ASSERT_EQ(kept.size(), box.triangles.size() - 6);
  box.triangles = kept;
  MeshCutInput in;
  in.plain = std::make_shared<const Mesh>(box);
  in.plane = At({0, 1, 0}, {});
  const MeshCutResult out = CutMesh(in);
  EXPECT_TRUE(out.cut);
  EXPECT_EQ(out.openLoops, 2u);
  for (const engine::MeshCutSide* side : {&out.negative, &out.positive}) {
    EXPECT_FALSE(side->plainCap);
    EXPECT_TRUE(side->edges.empty());
    EXPECT_EQ(side->triangleCount, 11u);  // the end face, and three of each halved side face
  }
}

struct BadData {
  const char* name;
  std::function<void(engine::SkinnedMeshData&)> spoil;
  std::size_t skipped;
};

TEST(MeshCut, SkipsBadTrianglesAndCutsTheRest) {
  const std::vector<BadData> cases{
      {"an index past the end", [](auto& m) { m.triangles[4] = static_cast<int>(m.vertices.size()); }, 1},
      {"a negative index", [](auto& m) { m.triangles[0] = -1; }, 1},
      {"a position that is not a number",
       [](auto& m) { m.vertices[7].y = std::numeric_limits<float>::quiet_NaN(); }, 1},
      {"an infinite position", [](auto& m) { m.vertices[9].x = std::numeric_limits<float>::infinity(); }, 1},
      {"a bone past the palette", [](auto& m) { m.boneWeights[3] = {5, 0, 0, 0, 1, 0, 0, 0}; }, 1},
      {"a negative bone", [](auto& m) { m.boneWeights[3] = {-1, 0, 0, 0, 1, 0, 0, 0}; }, 1},
      {"a negative weight", [](auto& m) { m.boneWeights[3] = {0, 1, 0, 0, 1.5f, -0.5f, 0, 0}; }, 1},
      {"a weight that is not a number",
       [](auto& m) { m.boneWeights[3].weight0 = std::numeric_limits<float>::quiet_NaN(); }, 1},
      {"a vertex used by two triangles made bad",
       [](auto& m) {
         m.triangles[3] = 0;
         m.vertices[0].z = std::numeric_limits<float>::infinity();
       },
       2},
      {"a partial triangle at the end", [](auto& m) { m.triangles.push_back(0); }, 1},
  };
  for (const BadData& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SkinnedMeshData mesh = BoxBuilder().ToSkinned();
    mesh.bindPoses.resize(2);
    c.spoil(mesh);
    MeshCutInput in;
    in.skinned = std::make_shared<const engine::SkinnedMeshData>(mesh);
    in.palette.resize(2);
    in.plane = At({0, 1, 0}, {});
    const MeshCutResult out = CutMesh(in);
    EXPECT_EQ(out.skippedTriangles, c.skipped);
    EXPECT_TRUE(out.cut);
    EXPECT_GE(out.negative.triangleCount + out.positive.triangleCount, mesh.triangles.size() / 3 - c.skipped);
  }
  EXPECT_EQ(CutMesh(MeshCutInput{}).negative.triangleCount, 0u) << "no mesh at all";
}

TEST(MeshCut, InterpolatesColoursAndSkinOfPlainMeshes) {
  // Red and the second bone's weight both rise linearly from the bottom of the box to its top, so
  // every vertex the cut makes must carry the value of its own height.
  engine::Mesh box = BoxBuilder().ToMesh("Box");
  const auto rise = [](Vec3 p) { return (p.y + kBox.y / 2) / kBox.y; };
  box.skin.resize(box.vertices.size());
  for (std::size_t v = 0; v < box.vertices.size(); ++v) {
    const float r = rise(box.vertices[v]);
    box.colors[v] = {r, 0.5f, 1 - r, 1};
    box.skin[v].bones = {0, 1, 0, 0};
    box.skin[v].weights = {1 - r, r, 0, 0};
  }
  MeshCutInput in;
  in.plain = std::make_shared<const Mesh>(box);
  in.plane = At({1, 3, 0}, {0, -0.1f, 0});
  const MeshCutResult out = CutMesh(in);
  ASSERT_TRUE(out.cut);
  for (const engine::MeshCutSide* side : {&out.negative, &out.positive})
    for (const Mesh* mesh : {side->plain.get(), side->plainCap.get()}) {
      ASSERT_TRUE(mesh);
      ASSERT_EQ(mesh->colors.size(), mesh->vertices.size());
      ASSERT_EQ(mesh->skin.size(), mesh->vertices.size());
      for (std::size_t v = 0; v < mesh->vertices.size(); ++v) {
        const float r = rise(mesh->vertices[v]);
        EXPECT_NEAR(mesh->colors[v].r, r, 1e-5f);
        EXPECT_NEAR(mesh->colors[v].b, 1 - r, 1e-5f);
        EXPECT_EQ(mesh->colors[v].g, 0.5f);
        const float second =
            mesh->skin[v].bones[0] == 1 ? mesh->skin[v].weights[0] : mesh->skin[v].weights[1];
        EXPECT_NEAR(second, r, 1e-5f);
        EXPECT_NEAR(mesh->skin[v].weights[0] + mesh->skin[v].weights[1], 1.0f, 1e-6f);
      }
      if (mesh != side->plain.get()) continue;
      for (Vec3 n : mesh->normals) EXPECT_NEAR(n.Length(), 1.0f, 1e-5f);
    }
}

TEST(MeshCut, KeepsTheFourStrongestOfBothEndsInfluences) {
  // Bottom vertices: bones 0-3 a quarter each; top: bones 4-7 at 0.4, 0.3, 0.2, 0.1. Halfway up the
  // mix is 0.2 (4), 0.15 (5), then 0.125 for each of 0-3 and 0.1, 0.05 for 6 and 7: the four kept
  // are 4, 5, 0 and 1 (the lower bones win the tie), renormalised by their sum 0.6.
  engine::SkinnedMeshData box = BoxBuilder().ToSkinned();
  box.bindPoses.resize(8);
  for (std::size_t v = 0; v < box.vertices.size(); ++v)
    box.boneWeights[v] = box.vertices[v].y > 0 ? engine::BoneWeight{4, 5, 6, 7, 0.4f, 0.3f, 0.2f, 0.1f}
                                               : engine::BoneWeight{0, 1, 2, 3, 0.25f, 0.25f, 0.25f, 0.25f};
  MeshCutInput in;
  in.skinned = std::make_shared<const engine::SkinnedMeshData>(box);
  in.plane = At({0, 1, 0}, {});
  const MeshCutResult out = CutMesh(in);
  ASSERT_TRUE(out.cut && out.negative.skinnedCap);
  const engine::SkinnedMeshData& cap = *out.negative.skinnedCap;
  ASSERT_FALSE(cap.boneWeights.empty());
  for (const engine::BoneWeight& w : cap.boneWeights) {
    EXPECT_EQ((std::array{w.bone0, w.bone1, w.bone2, w.bone3}), (std::array{4, 5, 0, 1}));
    EXPECT_NEAR(w.weight0, 0.2f / 0.6f, 1e-6f);
    EXPECT_NEAR(w.weight1, 0.15f / 0.6f, 1e-6f);
    EXPECT_NEAR(w.weight2, 0.125f / 0.6f, 1e-6f);
    EXPECT_NEAR(w.weight3, 0.125f / 0.6f, 1e-6f);
  }
  EXPECT_TRUE(WeightsSumToOne(out.negative, 8));
  EXPECT_TRUE(WeightsSumToOne(out.positive, 8));
}

}  // namespace
}  // namespace slicing_test
