// What a gesture detector sees in the 3D scene: the main camera's ray through the primary pointer,
// cast against the physics world by layer and up to the camera's far clip plane.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "JoystickFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Camera.h"
#include "input/GestureDetectionBase.h"

namespace input_test {
namespace {

using engine::Vec3;

// A detector that asks, each frame, what the pointer is over.
class Probe : public ZelvoGames::Internal::VirtualInput::GestureDetectionBase {
  SPINFORGE_COMPONENT_FULL(Probe, "Tests.Input.Probe")

 public:
  std::uint32_t layerMask = ~0u;
  std::string hit;  // the node hit this frame, "" for none
  Vec3 point;
  void Update() override {
    engine::RaycastHit h;
    hit = CurrentlyHitting(h, layerMask) ? h.collider->node().name() : "";
    point = h.point;
  }
};

class Hitting : public JoystickTest {
 protected:
  // The camera 10 m behind the origin, looking along +z; a 1 m box at the origin on layer 8 and
  // another 5 m further on layer 9.
  void SetUp() override {
    engine::Node& eye = t.world().CreateNode("Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 0, -10});
    camera = &eye.AddComponent<engine::Camera>();
    Box("Target", {0, 0, 0}, 8);
    Box("Behind", {0, 0, 5}, 9);
    probe = &t.world().CreateNode("Probe").AddComponent<Probe>();
  }
  void Box(const char* name, Vec3 at, int layer) {
    engine::Node& n = t.world().CreateNode(name);
    n.transform().SetPosition(at);
    n.SetLayer(layer);
    n.AddComponent<engine::BoxCollider>();
  }
  std::string HitAt(Vec2 screen, std::uint32_t mask) {
    probe->layerMask = mask;
    Send(engine::InputEvent::Type::PointerDown, screen);
    t.Step();
    Send(engine::InputEvent::Type::PointerUp, screen);
    t.Step();
    return probe->hit;
  }

  engine::Camera* camera = nullptr;
  Probe* probe = nullptr;
};

TEST_F(Hitting, FindsTheNearestColliderOnTheMasksLayersUnderThePointer) {
  EXPECT_EQ(HitAt(kScreenCentre, 1u << 8), "Target");
  EXPECT_TRUE(engine::NearlyEqual(probe->point, {0, 0, -0.5f})) << probe->point.ToString();
  EXPECT_EQ(HitAt(kScreenCentre, (1u << 8) | (1u << 9)), "Target");
  EXPECT_EQ(HitAt(kScreenCentre, 1u << 9), "Behind");
  EXPECT_EQ(HitAt(kScreenCentre, 1u << 3), "");
  EXPECT_EQ(HitAt({5, 5}, ~0u), "") << "the corner of the screen looks past both boxes";
}

TEST_F(Hitting, ReachesOnlyAsFarAsTheCamerasFarClipPlane) {
  camera->SetFarClipPlane(12);  // the target's face is 9.5 m away, the one behind 14.5 m
  EXPECT_EQ(HitAt(kScreenCentre, 1u << 9), "");
  EXPECT_EQ(HitAt(kScreenCentre, 1u << 8), "Target");
}

TEST_F(Hitting, SeesNothingOnceTheMainCameraIsGone) {
  t.world().Destroy(camera->node());
  EXPECT_EQ(HitAt(kScreenCentre, ~0u), "");
}

}  // namespace
}  // namespace input_test
