#include "artkit/Props.h"

#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "artkit/MeshBuilder.h"
#include "artkit/Palette.h"

namespace artkit {
namespace {

using engine::Color;
using engine::Mesh;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using MeshPtr = std::shared_ptr<const Mesh>;

constexpr float kPi = std::numbers::pi_v<float>;

// A small generator of our own: shapes must not draw from the shared engine::Random, or placing a
// tree would change the game's seeded sequence.
class ShapeRandom {
 public:
  explicit ShapeRandom(std::uint32_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  float Range(float min, float max) {
    m_state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return min + (max - min) * static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
  }

 private:
  std::uint64_t m_state;
};

MeshPtr Cached(const std::string& key, MeshPtr (*build)(std::uint32_t), std::uint32_t variant) {
  static std::map<std::string, MeshPtr> cache;
  MeshPtr& slot = cache[key + "#" + std::to_string(variant)];
  if (!slot) slot = build(variant);
  return slot;
}

MeshPtr BuildForge(std::uint32_t) {
  using namespace palette;
  MeshBuilder b;
  // Stone yard: the whole footprint, a step above the grass.
  b.SetColor(Stone());
  b.Box({0, 0.15f, 0}, {8.0f, 0.3f, 8.0f});
  // The smithy at the back: brick walls, a door, a pitched roof along X.
  b.SetColor(Brick());
  b.Box({0, 1.7f, -2.0f}, {6.4f, 2.8f, 3.6f});
  b.SetColor(DarkWood());
  b.Box({0, 1.3f, -0.18f}, {1.3f, 2.0f, 0.1f});                                 // door
  for (float x : {-2.2f, 2.2f}) b.Box({x, 1.9f, -0.18f}, {0.9f, 0.8f, 0.08f});  // shutters
  b.SetColor(Roof());
  b.SetTransform({0, 3.1f, -2.0f}, Quat::Euler({0, 90, 0}));
  b.Extrude({{-2.3f, 0}, {2.3f, 0}, {0, 1.5f}}, 7.0f);  // the ridge along X
  b.ResetTransform();
  // Chimney through the roof, with a glowing mouth.
  b.SetColor(Stone());
  b.Box({2.2f, 3.6f, -2.6f}, {1.0f, 5.0f, 1.0f});
  b.SetColor(DarkSteel());
  b.Box({2.2f, 6.15f, -2.6f}, {1.2f, 0.2f, 1.2f});
  b.SetColor(Ember());
  b.Box({2.2f, 6.3f, -2.6f}, {0.7f, 0.12f, 0.7f});
  // The open forge front: a hearth with embers and an awning on two posts.
  b.SetColor(Stone());
  b.Box({-2.3f, 0.8f, 0.7f}, {1.6f, 1.0f, 1.2f});
  b.SetColor(Ember());
  b.Box({-2.3f, 1.33f, 0.7f}, {1.2f, 0.08f, 0.8f});
  b.SetColor(DarkWood());
  for (float x : {-3.6f, -1.0f}) b.Box({x, 1.6f, 1.7f}, {0.2f, 2.6f, 0.2f});
  b.SetColor(Roof());
  b.TaperedBox({-2.3f, 3.0f, 0.7f}, {3.0f, 2.4f}, {2.8f, 2.0f}, 0.18f, {0, -0.2f});
  // The anvil on its stump, in the middle of the yard and oversized, so it reads from above.
  MeshBuilder anvil;
  anvil.SetColor(Wood());
  anvil.Cylinder({0, 0, 0}, 0.55f, 0.42f, 0.38f, 7);
  anvil.SetColor(DarkSteel());
  anvil.TaperedBox({0, 0.65f, 0}, {0.5f, 0.4f}, {0.3f, 0.3f}, 0.2f);
  anvil.SetColor(Steel());
  anvil.Box({0, 0.85f, 0}, {1.0f, 0.22f, 0.45f});
  anvil.SetTransform({0.65f, 0.85f, 0}, Quat::Euler({0, 0, -90}));
  anvil.Cylinder({0, -0.11f, 0}, 0.5f, 0.22f, 0.0f, 4);  // the horn
  b.SetTransform({0.6f, 0.3f, 2.0f}, Quat::Euler({0, 20, 0}), Vec3::One() * 1.6f);
  b.Append(anvil);
  b.ResetTransform();
  // Barrels and a quench tub.
  b.SetColor(Wood());
  for (Vec3 p : {Vec3{3.3f, 0.3f, 0.6f}, Vec3{3.3f, 0.3f, 1.6f}}) b.Cylinder(p, 1.0f, 0.38f, 0.42f, 8);
  b.SetColor(DarkWood());
  b.Cylinder({-2.6f, 0.3f, 2.6f}, 0.6f, 0.55f, 0.6f, 8);
  b.SetColor(FromSrgb(70, 150, 230));
  b.Cylinder({-2.6f, 0.9f, 2.6f}, 0.03f, 0.5f, 0.5f, 8);
  return b.ToSharedMesh("Forge");
}

MeshPtr BuildHammer(std::uint32_t) {
  using namespace palette;
  MeshBuilder b;
  b.SetColor(Wood());
  b.Cylinder({0, -0.3f, 0}, 1.5f, 0.05f, 0.055f, 6);
  b.SetColor(DarkWood());
  b.Box({0, -0.08f, 0}, {0.13f, 0.34f, 0.13f});  // grip wrap
  b.SetColor(Gold());
  b.Cylinder({0, -0.34f, 0}, 0.06f, 0.07f, 0.07f, 6);  // pommel
  b.Cylinder({0, 1.08f, 0}, 0.06f, 0.09f, 0.09f, 6);   // collar under the head
  b.SetColor(DarkSteel());
  b.Box({0, 1.4f, 0}, {0.46f, 0.5f, 0.9f});
  b.SetColor(Steel());
  for (float z : {-0.47f, 0.47f}) b.Box({0, 1.4f, z}, {0.54f, 0.58f, 0.08f});  // striking faces
  b.SetColor(Gold());
  b.Box({0, 1.4f, 0}, {0.5f, 0.54f, 0.1f});  // band
  return b.ToSharedMesh("Hammer");
}

MeshPtr BuildGround(std::uint32_t) {
  using namespace palette;
  MeshBuilder b;
  b.SetColor(Grass());
  b.Box({0, -0.25f, 0}, {Props::kGroundSize, 0.5f, Props::kGroundSize});
  // The spawn ring: light dashes just above the grass, 48 around.
  b.SetColor(SpawnRing());
  constexpr int kDashes = 48;
  const float chord = 2 * kPi * Props::kSpawnRingRadius / kDashes;
  for (int i = 0; i < kDashes; ++i) {
    const float degrees = 360.0f * static_cast<float>(i) / kDashes;
    b.SetTransform({}, Quat::Euler({0, degrees, 0}));
    b.Box({0, 0.015f, Props::kSpawnRingRadius}, {chord * 0.6f, 0.03f, 0.7f});
  }
  b.ResetTransform();
  // Darker tufts scattered on the grass so movement reads against the ground.
  ShapeRandom random(1234);
  b.SetColor(GrassDark());
  for (int i = 0; i < 90; ++i) {
    const float angle = random.Range(0, 2 * kPi), radius = random.Range(6.0f, Props::kGroundSize * 0.48f);
    const float size = random.Range(0.8f, 2.2f);
    b.SetTransform({std::sin(angle) * radius, 0, std::cos(angle) * radius},
                   Quat::Euler({0, random.Range(0, 90), 0}));
    b.Box({0, 0.01f, 0}, {size, 0.02f, size * random.Range(0.5f, 1.0f)});
  }
  return b.ToSharedMesh("Ground");
}

MeshPtr BuildTree(std::uint32_t seed) {
  using namespace palette;
  ShapeRandom r(seed);
  MeshBuilder b;
  const float trunk = r.Range(0.9f, 1.6f);
  b.SetColor(Bark());
  b.Cylinder({}, trunk + 0.4f, r.Range(0.2f, 0.28f), 0.14f, 6);
  if (seed % Props::kTreeStyles == 0) {
    // Pine: stacked cones, narrowing upwards.
    float y = trunk, radius = r.Range(1.3f, 1.7f);
    const int tiers = 3;
    for (int t = 0; t < tiers; ++t) {
      b.SetColor(t % 2 == 0 ? Leaves() : LeavesLight());
      const float height = radius * r.Range(1.1f, 1.4f);
      b.Cylinder({0, y, 0}, height, radius, 0.0f, 7);
      y += height * 0.55f;
      radius *= 0.72f;
    }
  } else {
    // Round tree: a few lumpy blobs.
    const int blobs = 3;
    for (int i = 0; i < blobs; ++i) {
      b.SetColor(i == 0 ? Leaves() : LeavesLight());
      const float radius = r.Range(0.9f, 1.4f);
      b.Sphere({r.Range(-0.5f, 0.5f), trunk + 0.9f + r.Range(0.0f, 0.8f), r.Range(-0.5f, 0.5f)},
               Vec3{radius, radius * 0.9f, radius}, 3, 6);
    }
  }
  return b.ToSharedMesh("Tree");
}

MeshPtr BuildRock(std::uint32_t seed) {
  using namespace palette;
  ShapeRandom r(seed);
  MeshBuilder b;
  const int lumps = 2 + static_cast<int>(seed % 2);
  for (int i = 0; i < lumps; ++i) {
    const float size = r.Range(0.5f, 1.1f) * (i == 0 ? 1.0f : 0.7f);
    b.SetColor(i == 0 ? Rock() : Stone());
    b.SetTransform({r.Range(-0.5f, 0.5f), 0, r.Range(-0.5f, 0.5f)},
                   Quat::Euler({0, r.Range(0, 360), r.Range(-15, 15)}));
    b.Sphere({0, size * 0.35f, 0}, Vec3{size, size * r.Range(0.55f, 0.8f), size * r.Range(0.7f, 1.0f)}, 3, 5);
  }
  return b.ToSharedMesh("Rock");
}

MeshPtr BuildCoin(std::uint32_t) {
  using namespace palette;
  MeshBuilder b;
  b.SetTransform({}, Quat::Euler({90, 0, 0}));
  b.SetColor(Gold());
  b.Cylinder({0, -0.04f, 0}, 0.08f, 0.35f, 0.35f, 12);
  b.SetColor(FromSrgb(255, 230, 110));
  b.Cylinder({0, -0.055f, 0}, 0.11f, 0.22f, 0.22f, 12);  // raised face on both sides
  return b.ToSharedMesh("Coin");
}

MeshPtr BuildBloodDrop(std::uint32_t) {
  MeshBuilder b;
  b.SetColor(palette::Blood());
  b.Sphere({0, 0, 0}, {0.04f, 0.05f, 0.04f}, 3, 5);
  b.Cylinder({0, 0.02f, 0}, 0.06f, 0.03f, 0.0f, 5);
  return b.ToSharedMesh("BloodDrop");
}

MeshPtr BuildWhirlwind(std::uint32_t) {
  MeshBuilder b;
  b.SetColor(Color::White());
  // Three arms, each a chain of thin slanted slabs climbing and widening around the axis.
  constexpr int kArms = 3, kSteps = 18;
  for (int arm = 0; arm < kArms; ++arm)
    for (int step = 0; step < kSteps; ++step) {
      const float t = static_cast<float>(step) / kSteps;
      const float degrees = 120.0f * static_cast<float>(arm) + 300.0f * t;
      const float radius = 0.6f + 0.9f * t;
      b.SetTransform({}, Quat::Euler({0, degrees, 0}));
      b.TaperedBox({0, 0.1f + 1.8f * t, radius}, {0.05f, 0.6f}, {0.02f, 0.45f}, 0.25f + 0.2f * t);
    }
  return b.ToSharedMesh("Whirlwind");
}

}  // namespace

// clang-format off
MeshPtr Props::Forge() { return Cached("Forge", BuildForge, 0); }
MeshPtr Props::Hammer() { return Cached("Hammer", BuildHammer, 0); }
MeshPtr Props::Ground() { return Cached("Ground", BuildGround, 0); }
MeshPtr Props::Tree(std::uint32_t seed) { return Cached("Tree", BuildTree, seed); }
MeshPtr Props::Rock(std::uint32_t seed) { return Cached("Rock", BuildRock, seed); }
MeshPtr Props::Coin() { return Cached("Coin", BuildCoin, 0); }
MeshPtr Props::BloodDrop() { return Cached("BloodDrop", BuildBloodDrop, 0); }
MeshPtr Props::Whirlwind() { return Cached("Whirlwind", BuildWhirlwind, 0); }
// clang-format on

}  // namespace artkit
