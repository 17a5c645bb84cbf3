// The level's camera rig as content: loaded through the content loader, it puts the real camera
// behind and above the player from the first frames and shakes it on a hit.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/SceneList.h"
#include "engine/core/Node.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/RenderingTypes.h"
#include "engine/vcam/VcamTypes.h"
#include "game/GameFixture.h"
#include "game/camera/CMShake.h"
#include "game/player/PlayerController.h"

namespace {

class CameraRigContent : public GameFixture {
 protected:
  void SetUp() override {
    engine::RegisterRenderingTypes();
    engine::RegisterVcamTypes();
    engine::Resources::SetContentRoot(std::string(SPINFORGE_TEST_FIXTURES_DIR) + "/hud");
    for (const auto& e : engine::content::SceneList::Register(t.engine.scenes()))
      ADD_FAILURE() << e.ToString();
    ASSERT_TRUE(t.engine.Start(1));
    // The player, as the level places it at (0, 0, 10); here it has already walked to (4, 0, 6).
    engine::Node& player = t.world().CreateNode("Player");
    player.transform().SetPosition({4, 0, 6});
    player.AddComponent<PlayerController>();
  }
};

TEST_F(CameraRigContent, TheCameraIsBehindAndAboveThePlayerFromTheStartAndShakesOnAHit) {
  t.Frames(2);
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const engine::Vec3 place{4, 16, 20};  // the player + (0, 16, 14), without travelling there
  EXPECT_TRUE(engine::NearlyEqual(camera->transform().position(), place, 1e-3f))
      << camera->transform().position().ToString();
  EXPECT_NEAR(camera->transform().eulerAngles().x, 41, 0.01f);

  CMShake::Instance().ShakeCamera(3, 0.1f);
  t.Frames(3);
  EXPECT_GT((camera->transform().position() - place).Length(), 1e-4f) << "the hit did not shake the camera";
  t.Frames(5);
  EXPECT_TRUE(engine::NearlyEqual(camera->transform().position(), place, 1e-4f))
      << "still shaking after 0.1 s";
}

}  // namespace
