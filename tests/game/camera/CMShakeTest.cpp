// The camera shaker: a burst of noise for a duration, hits that come together, a shake that never
// ends, and a shaker without a noise to drive.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Node.h"
#include "engine/vcam/MultiChannelNoise.h"
#include "engine/vcam/Transposer.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/GameFixture.h"
#include "game/camera/CMShake.h"
#include "support/LogCapture.h"

namespace {

class CMShakeTest : public GameFixture {
 protected:
  // The gameplay camera with a still noise (gain 0) of 0.2 m and 2° amplitudes, and its shaker.
  void LoadLevel() {
    t.LoadScene([this](engine::World& w) {
      engine::Node& rig = w.CreateNode("Gameplay Camera");
      rig.transform().SetPosition({0, 16, 24});
      camera = &rig.AddComponent<engine::VirtualCamera>();
      noise = &rig.AddComponent<engine::MultiChannelNoise>();
      noise->amplitudeGain = 0;
      noise->positionAmplitude = {0.2f, 0.2f, 0.2f};
      noise->rotationAmplitude = {2, 2, 0};
      rig.AddComponent<CMShake>();
    });
  }
  // How far the camera's output is from its node: the shake the player sees.
  float Shown() const { return (camera->state().position - camera->transform().position()).Length(); }

  engine::VirtualCamera* camera = nullptr;
  engine::MultiChannelNoise* noise = nullptr;
};

TEST_F(CMShakeTest, FiveHitsTogetherGiveOneBurstAtThreeForATenthOfASecond) {
  LoadLevel();
  t.Step();
  EXPECT_EQ(&CMShake::Instance(), camera->node().GetComponent<CMShake>());
  for (int hit = 0; hit < 5; ++hit) CMShake::Instance().ShakeCamera(3, 0.1f);  // one sweep, five enemies
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 3);
  t.Frames(5);  // 0.083 s
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 3);
  EXPECT_GT(Shown(), 1e-4f);
  t.Frames(2);  // 0.117 s
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 0);
  EXPECT_FLOAT_EQ(CMShake::Instance().currentShakeTimer, 0);
  EXPECT_LT(Shown(), 1e-6f) << "the camera still shakes";
}

TEST_F(CMShakeTest, ANewHitRestartsTheBurstAndAZeroDurationNeverEnds) {
  LoadLevel();
  t.Step();
  CMShake& shaker = CMShake::Instance();
  shaker.ShakeCamera(3, 0.1f);
  t.Frames(4);
  shaker.ShakeCamera(2, 0.1f);  // replaces the running one: its 0.1 s start again
  t.Frames(5);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 2);
  EXPECT_FLOAT_EQ(shaker.startingIntensity, 2);
  t.Frames(2);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 0);

  shaker.ShakeCamera(3, 0);
  t.Frames(120);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 3) << "a zero duration never counts down";
}

TEST_F(CMShakeTest, AHitInTheScenesFirstFrameShakesBeforeTheShakerHasStarted) {
  LoadLevel();
  CMShake::Instance().ShakeCamera(3, 0.1f);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 3);
}

TEST_F(CMShakeTest, AShakerWithoutANoiseCountsItsTimeAndSaysOnceWhatIsMissing) {
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  t.LoadScene([](engine::World& w) { w.CreateNode("Camera Without Noise").AddComponent<CMShake>(); });
  t.Step();
  for (int hit = 0; hit < 3; ++hit) CMShake::Instance().ShakeCamera(3, 0.1f);
  t.Frames(10);
  EXPECT_FLOAT_EQ(CMShake::Instance().currentShakeTimer, 0);
  ASSERT_EQ(log.lines.size(), 1u) << log.All();
  EXPECT_NE(log.lines[0].find("CMShake on 'Camera Without Noise': no VirtualCamera with a MultiChannelNoise"),
            std::string::npos);
}

}  // namespace
