// Pointing the gameplay camera at the player when the scene starts: which targets each flag sets,
// the early jump to the camera's place, and scenes without a player or a camera.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Quaternion.h"
#include "engine/vcam/Transposer.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/GameFixture.h"
#include "game/camera/CameraTargetSetter.h"
#include "game/flow/Extensions.h"
#include "game/player/PlayerController.h"
#include "support/CaseName.h"
#include "support/LogCapture.h"

namespace {

using engine::Vec3;

// The level's rig: the camera authored at (0, 16, 24) looking down at 41°, a body keeping it
// (0, 16, 14) from its target in world axes with 1 s of damping, following the Forge at the origin
// until it is told otherwise; the player at (2, 0, 10), turned to face the camera.
class CameraTargetSetterTest : public GameFixture {
 protected:
  static constexpr Vec3 kOffset{0, 16, 14};

  // The player reads its spin-speed level when it starts, as the level's data assets provide it.
  CameraTargetSetterTest() { Extensions::Set<int>(Datakeys::SpinSpeedLevel, 0); }

  void LoadLevel(bool setFollow, bool setLookAt, bool earlySet, bool withPlayer = true,
                 engine::TransposerBindingMode binding = engine::TransposerBindingMode::WorldSpace) {
    t.LoadScene([=, this](engine::World& w) {
      forge = &w.CreateNode("Forge");
      if (withPlayer) {
        player = &w.CreateNode("Player");
        player->transform().SetPosition({2, 0, 10});
        player->transform().SetEulerAngles({0, 180, 0});
        player->AddComponent<PlayerController>();
      }
      engine::Node& rig = w.CreateNode("Gameplay Camera");
      rig.transform().SetPosition({0, 16, 24});
      rig.transform().SetEulerAngles({41, 180, 0});
      camera = &rig.AddComponent<engine::VirtualCamera>();
      camera->follow = forge;
      camera->lookAt = forge;
      auto& body = rig.AddComponent<engine::Transposer>();
      body.bindingMode = binding;
      body.followOffset = kOffset;
      auto& setter = rig.AddComponent<CameraTargetSetter>();
      setter.setFollow = setFollow;
      setter.setLookAt = setLookAt;
      setter.earlySet = earlySet;
    });
  }

  engine::Node* forge = nullptr;
  engine::Node* player = nullptr;
  engine::VirtualCamera* camera = nullptr;
};

struct FlagsCase {
  const char* name;
  bool setFollow, setLookAt, earlySet;
};

class TargetFlags : public CameraTargetSetterTest, public ::testing::WithParamInterface<FlagsCase> {};

TEST_P(TargetFlags, SetOnlyTheirOwnTargetsAtTheEndOfTheFirstFrame) {
  const FlagsCase& c = GetParam();
  LoadLevel(c.setFollow, c.setLookAt, c.earlySet);
  t.Step();
  EXPECT_EQ(camera->follow.Get(), c.setFollow ? player : forge);
  EXPECT_EQ(camera->lookAt.Get(), c.setLookAt ? player : forge);
  if (c.earlySet) {
    // Player (2, 0, 10) + offset (0, 16, 14), keeping the rotation the frame's update gave the node:
    // from the Forge + offset, (0, 16, 14), looking at the Forge.
    EXPECT_TRUE(engine::NearlyEqual(camera->transform().position(), {2, 16, 24}))
        << camera->transform().position().ToString();
    EXPECT_NEAR(engine::Angle(camera->state().rotation, engine::Quat::LookRotation({0, -16, -14})), 0, 0.01f);
  } else {
    // Where the first update put it: the Forge + offset.
    EXPECT_TRUE(engine::NearlyEqual(camera->transform().position(), kOffset))
        << camera->transform().position().ToString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetFlags,
    ::testing::Values(FlagsCase{"all off keeps the authored targets", false, false, false},
                      FlagsCase{"follow only", true, false, false},
                      FlagsCase{"look at only", false, true, false},
                      FlagsCase{"early only moves but keeps the targets", false, false, true},
                      FlagsCase{"follow and early", true, false, true},
                      FlagsCase{"all three", true, true, true}),
    testing_support::NamedBy<&FlagsCase::name>());

TEST_F(CameraTargetSetterTest, WithAnEarlySetTheCameraIsAtItsPlaceInsteadOfTravellingThere) {
  LoadLevel(true, false, true);
  t.Frames(2);
  EXPECT_TRUE(engine::NearlyEqual(camera->transform().position(), {2, 16, 24}));

  LoadLevel(true, false, false);
  t.Frames(2);
  // One frame of 1 s damping covers 1 - e^(-4.6 / 60) = 7 % of the way from (0, 16, 14).
  EXPECT_NEAR(camera->transform().position().z, 14 + 10 * 0.0738f, 0.01f);
}

TEST_F(CameraTargetSetterTest, AnEarlySetOfACameraBoundToThePlayersHeadingGoesWhereTheBodyKeepsIt) {
  LoadLevel(true, false, true, true, engine::TransposerBindingMode::LockToTargetWithWorldUp);
  t.Step();
  // The player faces -z: the offset's z turns round, (2, 0, 10) + (0, 16, -14).
  EXPECT_TRUE(engine::NearlyEqual(camera->transform().position(), {2, 16, -4}))
      << camera->transform().position().ToString();
  t.Step();
  EXPECT_TRUE(engine::NearlyEqual(camera->transform().position(), {2, 16, -4}))
      << "the camera travelled after all";
}

TEST_F(CameraTargetSetterTest, WithoutAPlayerTheCameraKeepsItsTargetsAndTheLogSaysSoOnce) {
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  LoadLevel(true, true, true, /*withPlayer=*/false);
  t.Frames(3);
  EXPECT_EQ(camera->follow.Get(), forge);
  EXPECT_EQ(camera->lookAt.Get(), forge);
  ASSERT_EQ(log.lines.size(), 1u) << log.All();
  EXPECT_NE(log.lines[0].find("CameraTargetSetter on 'Gameplay Camera': no PlayerController"),
            std::string::npos);
}

TEST_F(CameraTargetSetterTest, ASetterWithoutAVirtualCameraSaysWhatIsMissing) {
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  t.LoadScene([](engine::World& w) {
    w.CreateNode("Player").AddComponent<PlayerController>();
    w.CreateNode("Lonely Setter").AddComponent<CameraTargetSetter>().setFollow = true;
  });
  t.Frames(2);
  ASSERT_EQ(log.lines.size(), 1u) << log.All();
  EXPECT_NE(log.lines[0].find("CameraTargetSetter on 'Lonely Setter': no VirtualCamera"), std::string::npos);
}

}  // namespace
