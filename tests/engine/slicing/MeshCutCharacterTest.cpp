// Cutting the art kit's characters: every part of every kind, at rest and posed, through the
// planes a blade takes (waist, chest, a slant, along an arm). Each half with its cap must be a
// closed surface, the halves must share the input's surface and volume between them, caps must
// face out of their halves and weights must stay sound. A cut gives the same bits every time, on
// any thread.
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <tuple>

#include "MeshChecks.h"
#include "artkit/Character.h"
#include "support/CaseName.h"

namespace slicing_test {
namespace {

using artkit::Character;
using artkit::CharacterKind;
using engine::Mat4;
using engine::MeshCutInput;
using engine::MeshCutResult;
using engine::Plane;

struct PlaneCase {
  const char* name;
  Vec3 normal;
  Vec3 point;  // for a 1.8 m body; scaled by the kind's height
  // Set: the plane runs through the vertex of this part nearest the point instead, moved
  // `offset` metres along the normal.
  const char* throughVertexOf = nullptr;
  float offset = 0;
};

const PlaneCase kPlanes[] = {
    {"waist", {0, 1, 0}, {0, 1.05f, 0}},
    {"chest", {0, 1, 0}, {0, 1.35f, 0}},
    {"slant across the body", {1, 1, 0.3f}, {0, 1.1f, 0}},
    {"lengthwise along the right arm", {1, 0, 0}, {0.27f, 0, 0}},
    {"through the knees", {0, 1, 0.1f}, {0, 0.56f, 0}},
    // The belt is a box: its top face lies in the plane, the pelvis is cut across.
    {"along the top face of the belt", {0, 1, 0}, {0.2f, 1.075f, 0.14f}, "Hair"},
    {"through a vertex of the body", {0.2f, 1, 0.1f}, {0.2f, 1.2f, 0.14f}, "Body"},
    {"just off a vertex of the body", {0.2f, 1, 0.1f}, {0.2f, 1.2f, 0.14f}, "Body", 3 * engine::kOnPlane},
};

const char* KindName(CharacterKind kind) {
  switch (kind) {
    case CharacterKind::Humanoid:
      return "Humanoid";
    case CharacterKind::Brute:
      return "Brute";
    case CharacterKind::Runner:
      return "Runner";
    case CharacterKind::Boss:
      return "Boss";
  }
  return "?";
}

int BoneIndex(std::string_view name) {
  const auto& names = Character::BoneNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

std::vector<Mat4> RestPalette() {
  return std::vector<Mat4>(artkit::bones::kBoneCount);
}

// The right arm raised sideways to the horizontal with the elbow bent forwards a little: the
// palette turns the arm's bones about the shoulder (and the forearm's again about the elbow).
std::vector<Mat4> RaisedArmPalette(CharacterKind kind) {
  const auto rest = Character::RestPositions(kind);
  std::vector<Mat4> palette = RestPalette();
  const auto about = [](Vec3 pivot, engine::Quat turn) {
    return Mat4::Translation(pivot) * Mat4::Rotation(turn) * Mat4::Translation(-pivot);
  };
  const int upper = BoneIndex("RightUpperArm"), lower = BoneIndex("RightLowerArm"),
            hand = BoneIndex("RightHand");
  const Mat4 shoulder = about(rest[static_cast<std::size_t>(upper)], engine::Quat::AngleAxis(90, {0, 0, 1}));
  const Mat4 elbow = about(rest[static_cast<std::size_t>(lower)], engine::Quat::AngleAxis(30, {0, 1, 0}));
  palette[static_cast<std::size_t>(upper)] = shoulder;
  palette[static_cast<std::size_t>(lower)] = shoulder * elbow;
  palette[static_cast<std::size_t>(hand)] = shoulder * elbow;
  return palette;
}

Plane Scaled(const PlaneCase& c, CharacterKind kind) {
  const float k = Character::Height(kind) / 1.8f;
  const Plane scaled = Plane::FromNormalAndPoint(c.normal, c.point * k);
  if (!c.throughVertexOf) return scaled;
  Vec3 nearest;
  float best = 1e9f;
  for (const Character::Part& part : Character::PartsOf(kind)) {
    if (part.name != c.throughVertexOf) continue;
    for (Vec3 v : part.mesh->vertices)
      if ((v - c.point * k).SqrLength() < best) {
        best = (v - c.point * k).SqrLength();
        nearest = v;
      }
  }
  EXPECT_LT(best, 1e9f) << "no part " << c.throughVertexOf;
  return Plane::FromNormalAndPoint(c.normal, nearest + scaled.normal * c.offset);
}

// Everything a sound cut of one part must satisfy; `label` names the part in failures.
void ExpectSoundCut(const engine::SkinnedMeshData& input, const MeshCutResult& out,
                    const std::string& label) {
  SCOPED_TRACE(label);
  EXPECT_EQ(out.skippedTriangles, 0u);
  EXPECT_EQ(out.openLoops, 0u);
  const Soup whole = SoupOf(input);
  double area = 0, volume = 0;
  for (const engine::MeshCutSide* side : {&out.negative, &out.positive}) {
    ASSERT_TRUE(side->skinned);
    area += Area(SoupOf(*side->skinned));
    EXPECT_EQ(side->triangleCount, side->skinned->triangles.size() / 3);
    if (side->triangleCount == 0) continue;
    const Soup closed = SideAndCap(*side);
    EXPECT_TRUE(IsClosed(closed));
    EXPECT_TRUE(WeightsSumToOne(*side, input.bindPoses.size()));
    volume += Volume(closed);
    EXPECT_EQ(side->skinned->bindPoses.size(), input.bindPoses.size());
  }
  // Splitting keeps every bit of surface on exactly one side; the caps add none inside the halves.
  EXPECT_NEAR(area, Area(whole), Area(whole) * 1e-4);
  EXPECT_NEAR(volume, Volume(whole), Volume(whole) * 1e-3);
  // A plane may pass between pieces of a part without crossing any (cut, but nothing to cap); where
  // it crosses one, both halves get the loop and a cap over it.
  EXPECT_EQ(out.negative.edges.size(), out.positive.edges.size());
  for (const engine::MeshCutSide* side : {&out.negative, &out.positive})
    EXPECT_EQ(side->skinnedCap != nullptr, !side->edges.empty());
  EXPECT_TRUE(out.cut || out.negative.edges.empty());
}

class CharacterCuts : public ::testing::TestWithParam<std::tuple<CharacterKind, PlaneCase>> {};

TEST_P(CharacterCuts, LeaveTwoClosedHalvesOfEveryPart) {
  const auto [kind, planeCase] = GetParam();
  const Plane plane = Scaled(planeCase, kind);
  std::size_t cappedParts = 0;
  for (const Character::Part& part : Character::PartsOf(kind)) {
    ASSERT_TRUE(IsClosed(SoupOf(*part.mesh))) << part.name << " is not closed before the cut";
    MeshCutInput in;
    in.skinned = part.mesh;
    in.palette = RestPalette();
    in.plane = plane;
    const MeshCutResult out = CutMesh(in);
    ExpectSoundCut(*part.mesh, out, std::string(part.name));
    EXPECT_TRUE(AllFace(CapOf(out.negative), plane.normal)) << part.name;
    EXPECT_TRUE(AllFace(CapOf(out.positive), -plane.normal)) << part.name;
    cappedParts += out.negative.skinnedCap ? 1 : 0;
  }
  EXPECT_GT(cappedParts, 0u) << "the plane misses the whole character";
}

INSTANTIATE_TEST_SUITE_P(KindsAndPlanes, CharacterCuts,
                         ::testing::Combine(::testing::Values(CharacterKind::Humanoid, CharacterKind::Brute,
                                                              CharacterKind::Runner, CharacterKind::Boss),
                                            ::testing::ValuesIn(kPlanes)),
                         [](const auto& tc) {
                           return std::string(KindName(std::get<0>(tc.param))) +
                                  testing_support::CaseName(std::get<1>(tc.param).name);
                         });

class PosedCharacterCuts : public ::testing::TestWithParam<CharacterKind> {};

TEST_P(PosedCharacterCuts, FollowThePoseNotTheBindShape) {
  const CharacterKind kind = GetParam();
  const float k = Character::Height(kind) / 1.8f;
  const auto rest = Character::RestPositions(kind);
  const std::vector<Mat4> palette = RaisedArmPalette(kind);
  const Vec3 restHand = rest[static_cast<std::size_t>(BoneIndex("RightHand"))];
  const Vec3 raisedHand =
      palette[static_cast<std::size_t>(BoneIndex("RightHand"))].MultiplyPoint3x4(restHand);
  ASSERT_GT(raisedHand.x, restHand.x + 0.4f * k) << "the arm is not raised sideways";
  // Upright through the raised arm, well outside the hanging one: only the pose puts a part there.
  const Plane plane = Plane::FromNormalAndPoint({1, 0, 0}, {restHand.x + 0.3f * k, 0, 0});
  std::size_t cappedParts = 0;
  for (const Character::Part& part : Character::PartsOf(kind)) {
    MeshCutInput in;
    in.skinned = part.mesh;
    in.plane = plane;
    in.palette = RestPalette();
    EXPECT_FALSE(CutMesh(in).cut) << part.name << " at rest";
    in.palette = palette;
    const MeshCutResult out = CutMesh(in);
    ExpectSoundCut(*part.mesh, out, std::string(part.name));
    if (!out.positive.skinnedCap) continue;
    ++cappedParts;
    // The far half holds the hand's side of the arm: only arm bones move it.
    for (const engine::BoneWeight& w : out.positive.skinned->boneWeights)
      for (int s = 0; s < 4; ++s) {
        if (w.weight(s) <= 0) continue;
        EXPECT_TRUE(w.bone(s) == BoneIndex("RightUpperArm") || w.bone(s) == BoneIndex("RightLowerArm") ||
                    w.bone(s) == BoneIndex("RightHand"))
            << part.name << ": bone " << w.bone(s);
      }
    // Caps face out of their halves where they are drawn: their normals, posed, lie along the plane's.
    for (const auto& [side, facing] :
         {std::pair{&out.negative, plane.normal}, std::pair{&out.positive, -plane.normal}}) {
      const engine::SkinnedMeshData& cap = *side->skinnedCap;
      for (std::size_t v = 0; v < cap.vertices.size(); ++v) {
        const engine::BoneWeight& w = cap.boneWeights[v];
        Vec3 posed;
        for (int s = 0; s < 4; ++s)
          posed += palette[static_cast<std::size_t>(w.bone(s))].MultiplyVector(cap.normals[v]) * w.weight(s);
        EXPECT_GT(Dot(posed.Normalized(), facing), 0.999f) << part.name << " cap vertex " << v;
      }
    }
  }
  EXPECT_GT(cappedParts, 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PosedCharacterCuts,
                         ::testing::Values(CharacterKind::Humanoid, CharacterKind::Brute,
                                           CharacterKind::Runner, CharacterKind::Boss),
                         [](const auto& tc) { return std::string(KindName(tc.param)); });

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool SameBits(const engine::SkinnedMeshData* a, const engine::SkinnedMeshData* b) {
  if (!a || !b) return a == b;
  return SameBits(a->vertices, b->vertices) && SameBits(a->normals, b->normals) &&
         SameBits(a->boneWeights, b->boneWeights) && SameBits(a->triangles, b->triangles);
}

bool SameBits(const MeshCutResult& a, const MeshCutResult& b) {
  if (a.cut != b.cut || a.skippedTriangles != b.skippedTriangles || a.openLoops != b.openLoops) return false;
  for (auto [x, y] : {std::pair{&a.negative, &b.negative}, std::pair{&a.positive, &b.positive}}) {
    if (!SameBits(x->skinned.get(), y->skinned.get()) || !SameBits(x->skinnedCap.get(), y->skinnedCap.get()))
      return false;
    if (x->edges.size() != y->edges.size()) return false;
    for (std::size_t i = 0; i < x->edges.size(); ++i)
      if (!SameBits(x->edges[i].vertices, y->edges[i].vertices) ||
          !SameBits(x->edges[i].normals, y->edges[i].normals) ||
          !SameBits(x->edges[i].boneWeights, y->edges[i].boneWeights))
        return false;
  }
  return true;
}

TEST(MeshCut, GivesTheSameBitsEveryTimeOnAnyThread) {
  MeshCutInput in;
  in.skinned = Character::PartsOf(CharacterKind::Humanoid).front().mesh;
  in.palette = RaisedArmPalette(CharacterKind::Humanoid);
  in.plane = Plane::FromNormalAndPoint({1, 1, 0.3f}, {0, 1.1f, 0});
  const MeshCutResult first = CutMesh(in);
  ASSERT_TRUE(first.cut);
  EXPECT_TRUE(SameBits(first, CutMesh(in)));
  // Workers cut side by side: each call has its own tessellator and touches nothing shared.
  std::vector<MeshCutResult> results(4);
  std::vector<std::thread> workers;
  for (MeshCutResult& r : results)
    workers.emplace_back([&in, &r] {
      for (int i = 0; i < 20; ++i) r = CutMesh(in);
    });
  for (std::thread& w : workers) w.join();
  for (const MeshCutResult& r : results) EXPECT_TRUE(SameBits(first, r));
}

}  // namespace
}  // namespace slicing_test
