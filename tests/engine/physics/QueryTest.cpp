// Queries with layer masks: ray casts (nearest and all), sphere overlaps (what a zero-length sphere
// sweep means) and sphere casts, against a small fixed scene.
#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"

namespace physics_test {
namespace {

using engine::Node;
using engine::QueryTriggers;

// Each mask has one bit, at the layer's number, and masks are joined with a bitwise or.
constexpr std::uint32_t L8 = 1u << 8, L9 = 1u << 9, L10 = 1u << 10;

// Along +X from the origin: Near (box, layer 8, faces at x = 2.5 and 3.5), Sensor (trigger ball,
// layer 8, 4.5 .. 5.5), Far (ball, layer 9, 7.5 .. 8.5); Off (box, layer 8) above the line;
// Floor (two-triangle mesh, layer 10) at y = -1.5.
class QueryScene : public PhysicsTest {
 public:
  // Builds the scene afresh for each test, so tests may move or disable nodes freely. None of
  // these nodes has a body.
  void SetUp() override {
    PhysicsTest::SetUp();
    Box("Near", {3, 0, 0}, {1, 1, 1}, BodyKind::None, false, 8);
    Sphere("Sensor", {5, 0, 0}, 0.5f, BodyKind::None, true, 8);
    Sphere("Far", {8, 0, 0}, 0.5f, BodyKind::None, false, 9);
    Box("Off", {3, 5, 0}, {1, 1, 1}, BodyKind::None, false, 8);
    Node& floor = MakeNode("Floor", {0, -1.5f, 0}, 10);
    // The two triangles share the diagonal from vertex 0 to vertex 2. Their winding makes (v1 -
    // v0) x (v2 - v0) point along +Y, the normal the floor test expects.
    floor.AddComponent<engine::MeshCollider>().SetMesh(
        {{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}}, {0, 1, 2, 0, 2, 3});
  }

  // Keeps the order of the results, so comparing names also checks the order in which a query
  // returns them.
  static std::vector<std::string> Names(const std::vector<engine::RaycastHit>& hits) {
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.collider->node().name());
    return names;
  }
  static std::vector<std::string> Names(const std::vector<engine::Collider*>& colliders) {
    std::vector<std::string> names;
    for (const auto* c : colliders) names.push_back(c->node().name());
    return names;
  }
  // Rounds to whole centimetres so that distances can be compared with ==: 2.4999 becomes 250 /
  // 100 = 2.5.
  static std::vector<float> Distances(const std::vector<engine::RaycastHit>& hits) {
    std::vector<float> d;
    for (const auto& h : hits) d.push_back(std::round(h.distance * 100.0f) / 100.0f);
    return d;
  }
};

// The hits and distances run in parallel, nearest first; both are empty when the ray should find
// nothing.
struct RayCase {
  const char* name;
  std::uint32_t mask;
  QueryTriggers triggers;
  float maxDistance;
  std::vector<std::string> hits;
  std::vector<float> distances;
};

class Rays : public QueryScene, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Rays, HitEveryColliderOnTheRayInDistanceOrderAndTheNearestFirst) {
  const RayCase& c = GetParam();
  // The direction has length 2 on purpose: distances and the maximum must still be in metres, not
  // in multiples of the direction.
  auto all = engine::Physics::RaycastAll({0, 0, 0}, {2, 0, 0}, c.maxDistance, c.mask, c.triggers);
  EXPECT_EQ(Names(all), c.hits);
  EXPECT_EQ(Distances(all), c.distances);
  auto nearest = engine::Physics::Raycast({0, 0, 0}, {2, 0, 0}, c.maxDistance, c.mask, c.triggers);
  // Also guards the front() calls below, as a nearest hit now implies that the expected lists are
  // not empty.
  ASSERT_EQ(nearest.has_value(), !c.hits.empty());
  if (nearest) {
    EXPECT_EQ(nearest->collider->node().name(), c.hits.front());
    EXPECT_NEAR(nearest->distance, c.distances.front(), 1e-3f);
    EXPECT_TRUE(engine::NearlyEqual(nearest->normal, {-1, 0, 0}, 1e-3f)) << "facing back along the ray";
    // The ray starts at the origin and runs along +X, so the hit's x equals its distance.
    EXPECT_NEAR(nearest->point.x, c.distances.front(), 1e-3f);
  }
}

// ShortRay stops at 5 m, past the sensor's face at 4.5 but short of Far at 7.5. Layer 10 holds
// only the floor, which lies parallel to the ray and 1.5 m below it.
INSTANTIATE_TEST_SUITE_P(
    Masks, Rays,
    ::testing::Values(
        RayCase{"AllLayers",
                engine::kAllLayers,
                QueryTriggers::Collide,
                100,
                {"Near", "Sensor", "Far"},
                {2.5f, 4.5f, 7.5f}},
        RayCase{"MinusOneIsAllLayers",
                static_cast<std::uint32_t>(-1),
                QueryTriggers::Collide,
                100,
                {"Near", "Sensor", "Far"},
                {2.5f, 4.5f, 7.5f}},
        RayCase{
            "TriggersIgnored", engine::kAllLayers, QueryTriggers::Ignore, 100, {"Near", "Far"}, {2.5f, 7.5f}},
        RayCase{"Layer8", L8, QueryTriggers::Collide, 100, {"Near", "Sensor"}, {2.5f, 4.5f}},
        RayCase{"Layer9", L9, QueryTriggers::Collide, 100, {"Far"}, {7.5f}},
        RayCase{"LayerWithNothingOnTheRay", L10, QueryTriggers::Collide, 100, {}, {}},
        RayCase{"ShortRay", engine::kAllLayers, QueryTriggers::Collide, 5, {"Near", "Sensor"}, {2.5f, 4.5f}},
        RayCase{"ZeroLength", engine::kAllLayers, QueryTriggers::Collide, 0, {}, {}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(QueryScene, RayDoesNotHitTheColliderItStartsInsideOrAZeroDirection) {
  // Starts at the centre of Near, which must be missing from the hits although the ray leaves
  // through its far face.
  auto hits = engine::Physics::RaycastAll({3, 0, 0}, {1, 0, 0}, 100);
  EXPECT_EQ(Names(hits), Events({"Sensor", "Far"}));
  // A zero vector has no direction to normalise, so the answer is no hit.
  EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100));
}

TEST_F(QueryScene, RayHitsTheMeshFloorFromAboveWithAnUpwardNormal) {
  // The point x = z = 1 lies on the diagonal shared by the floor's two triangles, so the ray must
  // not slip between them. From y = 4 down to -1.5 is 5.5 m.
  auto hit = engine::Physics::Raycast({1, 4, 1}, {0, -1, 0}, 100, L10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->node().name(), "Floor");
  EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
  EXPECT_TRUE(engine::NearlyEqual(hit->normal, {0, 1, 0}, 1e-3f));
  EXPECT_EQ(hit->rigidbody, nullptr);
}

// The found names are compared in order, so they must be listed as the query returns them.
struct OverlapCase {
  const char* name;
  Vec3 center;
  float radius;
  std::uint32_t mask;
  QueryTriggers triggers;
  std::vector<std::string> found;
};

class Overlaps : public QueryScene, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(Overlaps, FindEveryColliderTouchingTheSphere) {
  const OverlapCase& c = GetParam();
  EXPECT_EQ(Names(engine::Physics::OverlapSphere(c.center, c.radius, c.mask, c.triggers)), c.found);
  // A sphere cast of length 0 means the same.
  auto cast = engine::Physics::SphereCast(c.center, c.radius, {0, 0, 1}, 0, c.mask, c.triggers);
  // The direction passed to the cast plays no part at length 0: it must find the same colliders in
  // the same order, each at distance 0.
  EXPECT_EQ(Names(cast), c.found);
  for (const auto& h : cast) EXPECT_EQ(h.distance, 0.0f);
}

// AcrossTwo spans x from 3 to 5, reaching Near's face at 3.5 and the sensor's at 4.5. MeshSurface
// lies 0.1 m under the floor with a radius of 0.2, so it touches. UnderTheMesh is 2 m below with a
// radius of 0.5 and finds nothing, as the mesh is a surface and not a solid.
INSTANTIATE_TEST_SUITE_P(
    Spheres, Overlaps,
    ::testing::Values(
        OverlapCase{
            "WhollyInsideABox", {3, 0, 0}, 0.1f, engine::kAllLayers, QueryTriggers::Collide, {"Near"}},
        OverlapCase{
            "AcrossTwo", {4, 0, 0}, 1.0f, engine::kAllLayers, QueryTriggers::Collide, {"Near", "Sensor"}},
        OverlapCase{"TriggersIgnored", {4, 0, 0}, 1.0f, engine::kAllLayers, QueryTriggers::Ignore, {"Near"}},
        OverlapCase{"OtherLayerOnly", {4, 0, 0}, 1.0f, L9, QueryTriggers::Collide, {}},
        OverlapCase{"PlayerEnemyCheck", {5, 0, 0}, 10.0f, L8, QueryTriggers::Ignore, {"Near", "Off"}},
        // Inside the box's bounds around its corner edge, but 0.57 m from the box itself.
        OverlapCase{"NearACornerIsNotTouching",
                    {3.9f, 0.9f, 0},
                    0.5f,
                    engine::kAllLayers,
                    QueryTriggers::Collide,
                    {}},
        OverlapCase{"MeshSurface", {0, -1.6f, 0}, 0.2f, L10, QueryTriggers::Collide, {"Floor"}},
        OverlapCase{"UnderTheMesh", {0, -3.5f, 0}, 0.5f, engine::kAllLayers, QueryTriggers::Collide, {}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(QueryScene, SphereCastReportsWhatItSweepsNearestFirstAndWhatItStartsInAtZero) {
  auto hits = engine::Physics::SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 20);
  EXPECT_EQ(Names(hits), Events({"Near", "Sensor", "Far"}));
  // The distance is how far the sphere's centre travels before touching: 2.5 - 0.5 = 2 for the
  // box, and 5 - 0.5 - 0.5 = 4 for the sensor.
  EXPECT_EQ(Distances(hits), (std::vector<float>{2.0f, 4.0f, 7.0f}));
  EXPECT_TRUE(engine::NearlyEqual(hits[0].normal, {-1, 0, 0}, 1e-3f));
  // The point is on the surface touched, not at the sphere's centre, which has stopped at x = 2.
  EXPECT_NEAR(hits[0].point.x, 2.5f, 1e-3f);

  // Unlike a ray, a sphere cast does report the collider it starts in, at distance 0. Far follows
  // at 8 - 1 - 3 = 4.
  auto fromInside =
      engine::Physics::SphereCast({3, 0, 0}, 0.5f, {1, 0, 0}, 20, engine::kAllLayers, QueryTriggers::Ignore);
  EXPECT_EQ(Names(fromInside), Events({"Near", "Far"}));
  EXPECT_EQ(Distances(fromInside), (std::vector<float>{0.0f, 4.0f}));
}

TEST_F(QueryScene, QueriesSeeNodesMovedSinceTheLastStepAndNotDisabledColliders) {
  // One step puts the scene into the simulation as it stands. No step follows, so the queries
  // below must pick up each later change by themselves.
  Steps(1);
  world().FindNode("Far")->transform().SetPosition({8, 3, 0});
  world().FindNode("Near")->GetComponent<engine::Collider>()->SetEnabled(false);
  EXPECT_EQ(Names(engine::Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100)), Events({"Sensor"}));
  world().FindNode("Off")->transform().SetPosition({6, 0, 0});
  // Off now fills x from 5.5 to 6.5 around this small sphere, while the sensor ends at 5.5 and
  // stays out of reach.
  EXPECT_EQ(Names(engine::Physics::OverlapSphere({6, 0, 0}, 0.2f)), Events({"Off"}));
  world().FindNode("Sensor")->SetLayer(9);
  // Near is still disabled and the sensor has just left layer 8, so Off is the only one left on
  // this mask.
  EXPECT_EQ(Names(engine::Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, L8)), Events({"Off"}));
  EXPECT_EQ(Names(engine::Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, L9)), Events({"Sensor"}));
}

// The logged text is a fragment that the error message must contain.
struct BrokenMeshCase {
  const char* name;
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  const char* logged;
};

// GoogleTest finds this by argument lookup and prints the case's name; without it, a failure would
// show the struct's raw bytes.
void PrintTo(const BrokenMeshCase& c, std::ostream* out) {
  *out << c.name;
}

class BrokenMesh : public QueryScene, public ::testing::WithParamInterface<BrokenMeshCase> {};

TEST_P(BrokenMesh, IsReportedAndCollidesWithNothingUntilFixed) {
  const BrokenMeshCase& c = GetParam();
  const std::vector<Vec3> square{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  Node& wall = MakeNode("Wall", {0, 0, 10}, 11);
  auto& mesh = wall.AddComponent<engine::MeshCollider>();
  engine::Log::ClearCaptured();
  mesh.SetMesh(c.vertices, c.triangles);
  // Asked before the log is read, so the report is found whether it is written when the mesh is
  // set or when it is first needed. Layer 11 holds nothing but the wall.
  EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 11));
  auto lines = engine::Log::Captured();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().message.find("MeshCollider on 'Wall'"), std::string::npos);
  EXPECT_NE(lines.back().message.find(c.logged), std::string::npos) << lines.back().message;
  // The same component has to recover: a sound mesh replaces the rejected one, and the ray then
  // meets it at the wall's z of 10.
  mesh.SetMesh(square, {0, 1, 2, 0, 2, 3});
  auto hit = engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 11);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 10.0f, 1e-3f);
}

// Used for a single coordinate. That case's expected text stops before the NaN, whose printed form
// can differ between platforms.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// clang-format off
INSTANTIATE_TEST_SUITE_P(Meshes, BrokenMesh, ::testing::Values(
    BrokenMeshCase{"TrianglesCut", {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}, {0, 1, 2, 0, 2},
                   "not a multiple of 3"},
    BrokenMeshCase{"MissingVertex", {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}}, {0, 1, 2, 0, 2, 3},
                   "triangle index 3 names no vertex (there are 3)"},
    // Bullet's tree quantises vertices into its bounds: a NaN one broke the queries near the mesh.
    BrokenMeshCase{"VertexNotAPoint", {{-1, -1, 0}, {-1, 1, 0}, {1, kNaN, 0}, {1, -1, 0}}, {0, 1, 2, 0, 2, 3},
                   "vertex 2 is (1"}),
    [](const auto& tc) { return std::string(tc.param.name); });
// clang-format on

TEST_F(QueryScene, ShapesFollowTheirSettersAndTheNodeScale) {
  Node& ball = Sphere("Ball", {0, 0, 10}, 0.5f, BodyKind::None, false, 11);
  // Dereferences the result without a test, so it may only be called while the ball is on the ray.
  auto hit = [] { return engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 11)->distance; };
  EXPECT_NEAR(hit(), 9.5f, 1e-3f);
  // The scale doubles the radius to 1 m, so the near side moves from 9.5 to 9.
  ball.transform().SetLocalScale({2, 2, 2});
  EXPECT_NEAR(hit(), 9.0f, 1e-3f);
  ball.GetComponent<engine::SphereCollider>()->SetRadius(1.0f);
  EXPECT_NEAR(hit(), 8.0f, 1e-3f);
  // The offset of -0.5 becomes -1 under the scale of 2. The centre moves to z = 9 and, with a
  // radius of 2 in the world, the near side to 7.
  ball.GetComponent<engine::SphereCollider>()->SetCenter({0, 0, -0.5f});
  EXPECT_NEAR(hit(), 7.0f, 1e-3f) << "the centre offset is scaled too";
}

TEST_F(QueryScene, HitsOnABodyNameTheChildColliderAndRespectItsLayer) {
  Node& rig = MakeNode("Rig", {0, 0, 10});
  // AddBody returns null only for BodyKind::None, so it can be dereferenced here.
  auto& body = *AddBody(rig, BodyKind::Kinematic);
  Node& front = world().CreateNode("Front", &rig);
  front.transform().SetLocalPosition({0, 0, -1});
  front.SetLayer(11);
  front.AddComponent<engine::BoxCollider>();
  Node& back = world().CreateNode("Back", &rig);
  back.transform().SetLocalPosition({0, 0, 1});
  back.SetLayer(12);
  back.AddComponent<engine::BoxCollider>();

  auto all = engine::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, (1u << 11) | (1u << 12));
  EXPECT_EQ(Names(all), Events({"Front", "Back"}));
  // The boxes are centred at z = 9 and 11 and are half a metre deep on each side of that, which
  // puts their near faces at 8.5 and 10.5.
  EXPECT_EQ(Distances(all), (std::vector<float>{8.5f, 10.5f}));
  // Front is nearer and belongs to the same body, but its layer is not in the mask. The filter
  // must go by each collider's own node, not by the body's.
  auto onlyBack = engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 12);
  ASSERT_TRUE(onlyBack);
  EXPECT_EQ(onlyBack->collider, back.GetComponent<engine::Collider>());
  EXPECT_EQ(onlyBack->rigidbody, &body);
  EXPECT_EQ(Names(engine::Physics::OverlapSphere({0, 0, 11}, 0.2f)), Events({"Back"}));
}

}  // namespace
}  // namespace physics_test
