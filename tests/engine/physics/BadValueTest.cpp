// Values that are not numbers never reach the simulation. Settings that content files and the
// console set (a body's, a collider's, a joint's) are data: each bad one is logged once, naming the
// component and the setting, and the setting keeps its value. Forces and moves come from code: a
// bad one is a programmer error (asserted) and is ignored. Either way every body stays finite.
#include <cmath>
#include <limits>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterJoint.h"
#include "support/LogCapture.h"

namespace physics_test {
namespace {

using engine::Node;
using engine::Rigidbody;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A ball rolling on the ground, and an arm hanging from a joint fixed to the world above it.
class BadValues : public PhysicsTest {
 public:
  BadValues() {
    Ground();
    ball = &Sphere("Ball", {0, 0.5f, 0}, 0.5f, BodyKind::Dynamic);
    BodyOf(*ball).SetVelocity({1, 0, 0});
    arm = &MakeNode("Arm", {5, 3, 0});
    AddBody(*arm, BodyKind::Dynamic);
    auto& capsule = arm->AddComponent<engine::CapsuleCollider>();
    capsule.SetCenter({0, -0.5f, 0});
    capsule.SetHeight(1);
    capsule.SetRadius(0.1f);
    arm->AddComponent<engine::CharacterJoint>();
  }
  static Rigidbody& BodyOf(Node& n) { return *n.GetComponent<Rigidbody>(); }
  engine::CharacterJoint& Joint() { return *arm->GetComponent<engine::CharacterJoint>(); }

  static bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

  Node* ball = nullptr;
  Node* arm = nullptr;
};

struct BadValueCase {
  const char* name;
  std::function<void(BadValues&)> set;
  std::function<bool(BadValues&)> kept;  // the value before is still there
  const char* logged;                    // what the warning says; null where the call asserts
};

void PrintTo(const BadValueCase& c, std::ostream* out) {
  *out << c.name;
}

class BadValue : public BadValues, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(BadValue, IsTurnedAwayAndTheSimulationStaysFinite) {
  const BadValueCase& c = GetParam();
  Steps(1);
  engine::Log::ForgetOnce();
  testing_support::LogCapture log;
  AssertCapture asserts;
  c.set(*this);
  c.set(*this);  // a second time: reported once
  Seconds(0.5f);
  EXPECT_TRUE(c.kept(*this));
  if (c.logged) {
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
    EXPECT_TRUE(asserts.messages.empty());
  } else {
    EXPECT_EQ(asserts.messages.size(), 2u) << "a programmer error each time";
  }
  for (Node* n : {ball, arm}) {
    EXPECT_TRUE(Finite(n->transform().position())) << n->name();
    EXPECT_TRUE(Finite(BodyOf(*n).velocity())) << n->name();
  }
  EXPECT_GT(BodyOf(*ball).velocity().x, 0.3f) << "the ball rolls on as before";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Settings, BadValue, ::testing::Values(
    BadValueCase{"Mass",
        [](BadValues& f) { BadValues::BodyOf(*f.ball).SetMass(kNaN); },
        [](BadValues& f) { return BadValues::BodyOf(*f.ball).mass() == 1.0f; },
        "Rigidbody on 'Ball': mass nan is not a finite number; it stays 1"},
    BadValueCase{"Drag",
        [](BadValues& f) { BadValues::BodyOf(*f.ball).SetDrag(kInf); },
        [](BadValues& f) { return BadValues::BodyOf(*f.ball).drag() == 0.0f; },
        "Rigidbody on 'Ball': drag inf is not a finite number"},
    BadValueCase{"SleepVelocity",
        [](BadValues& f) { BadValues::BodyOf(*f.ball).SetSleepVelocity(kNaN); },
        [](BadValues& f) { return BadValues::BodyOf(*f.ball).sleepVelocity() == 0.8f; },
        "sleepVelocity nan"},
    BadValueCase{"DepenetrationLimitOfZero",
        [](BadValues& f) { BadValues::BodyOf(*f.ball).SetMaxDepenetrationVelocity(0); },
        [](BadValues& f) { return BadValues::BodyOf(*f.ball).maxDepenetrationVelocity() == 1e32f; },
        "maxDepenetrationVelocity 0 must be a number above 0"},
    BadValueCase{"AngularSpeedLimit",
        [](BadValues& f) { BadValues::BodyOf(*f.ball).SetMaxAngularVelocity(kInf); },
        [](BadValues& f) { return BadValues::BodyOf(*f.ball).maxAngularVelocity() == 7.0f; },
        "maxAngularVelocity inf"},
    // Once in Bullet, a NaN velocity made the ball's node NaN and spread through its contacts.
    BadValueCase{"Velocity",
        [](BadValues& f) { BadValues::BodyOf(*f.ball).SetVelocity({kNaN, 0, 0}); },
        [](BadValues& f) { return BadValues::Finite(BadValues::BodyOf(*f.ball).velocity()); },
        "Rigidbody on 'Ball': velocity (nan"},
    BadValueCase{"AngularVelocity",
        [](BadValues& f) { BadValues::BodyOf(*f.arm).SetAngularVelocity({0, kInf, 0}); },
        [](BadValues& f) { return BadValues::Finite(BadValues::BodyOf(*f.arm).angularVelocity()); },
        "Rigidbody on 'Arm': angularVelocity"},
    BadValueCase{"SphereRadius",
        [](BadValues& f) { f.ball->GetComponent<engine::SphereCollider>()->SetRadius(kNaN); },
        [](BadValues& f) { return f.ball->GetComponent<engine::SphereCollider>()->radius() == 0.5f; },
        "SphereCollider on 'Ball': radius nan"},
    BadValueCase{"SphereCenter",
        [](BadValues& f) { f.ball->GetComponent<engine::SphereCollider>()->SetCenter({0, kNaN, 0}); },
        [](BadValues& f) { return f.ball->GetComponent<engine::SphereCollider>()->center() == Vec3{}; },
        "SphereCollider on 'Ball': center"},
    BadValueCase{"CapsuleHeight",
        [](BadValues& f) { f.arm->GetComponent<engine::CapsuleCollider>()->SetHeight(kInf); },
        [](BadValues& f) { return f.arm->GetComponent<engine::CapsuleCollider>()->height() == 1.0f; },
        "CapsuleCollider on 'Arm': height inf"},
    BadValueCase{"BoxSize",
        [](BadValues& f) { f.world().FindNode("Ground")->GetComponent<engine::BoxCollider>()->SetSize({kNaN, 1, 1}); },
        [](BadValues& f) { return f.world().FindNode("Ground")->GetComponent<engine::BoxCollider>()->size() == Vec3{40, 1, 40}; },
        "BoxCollider on 'Ground': size"},
    // A NaN anchor or axis made the joint's frames NaN, and the arm with them.
    BadValueCase{"JointAnchor",
        [](BadValues& f) { f.Joint().SetAnchor({kNaN, 0, 0}); },
        [](BadValues& f) { return f.Joint().anchor() == Vec3{}; },
        "CharacterJoint on 'Arm': anchor"},
    BadValueCase{"JointSwingAxis",
        [](BadValues& f) { f.Joint().SetSwingAxis({0, kNaN, 0}); },
        [](BadValues& f) { return f.Joint().swingAxis() == Vec3::Up(); },
        "swingAxis"},
    BadValueCase{"JointTwistLimit",
        [](BadValues& f) { f.Joint().SetHighTwistLimit(kNaN); },
        [](BadValues& f) { return f.Joint().highTwistLimit() == 70.0f; },
        "highTwistLimit nan is not a finite number; it stays 70"},
    BadValueCase{"Force",
        [](BadValues& f) { BadValues::BodyOf(*f.ball).AddForce({kNaN, 0, 0}, engine::ForceMode::Impulse); },
        [](BadValues& f) { return BadValues::Finite(BadValues::BodyOf(*f.ball).velocity()); },
        nullptr},
    BadValueCase{"Torque",
        [](BadValues& f) { BadValues::BodyOf(*f.arm).AddTorque({0, 0, kInf}); },
        [](BadValues& f) { return BadValues::Finite(BadValues::BodyOf(*f.arm).angularVelocity()); },
        nullptr},
    BadValueCase{"MovePosition",
        [](BadValues& f) { BadValues::BodyOf(*f.arm).MovePosition({kNaN, 0, 0}); },
        [](BadValues& f) { return BadValues::Finite(f.arm->transform().position()); },
        nullptr},
    BadValueCase{"MoveRotation",
        [](BadValues& f) { BadValues::BodyOf(*f.arm).MoveRotation({kNaN, 0, 0, 1}); },
        [](BadValues& f) { return std::isfinite(f.arm->transform().rotation().w); },
        nullptr}),
    [](const auto& tc) { return std::string(tc.param.name); });
// clang-format on

}  // namespace
}  // namespace physics_test
