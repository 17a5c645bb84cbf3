// The animator's velocity and angular velocity, which the ragdoll halves of a cut character keep:
// from the node's movement between frames, and from root motion when the clips have it.
#include <gtest/gtest.h>

#include "AnimationFixture.h"
#include "engine/animation/AnimationTypes.h"

#include <rttr/type>

namespace animation_test {
namespace {

TEST_F(AnimationTest, VelocityFollowsTheNodeMovingBetweenFrames) {
  // Gives the animator a first position to measure from.
  Frames(1);
  EXPECT_EQ(animator->velocity(), Vec3{}) << "nothing moved yet";
  for (int i = 0; i < 10; ++i) {
    character->transform().SetPosition(character->transform().position() + Vec3{0.05f, 0, 0});
    character->transform().Rotate({0, 1, 0});
    Frames(1);
  }
  EXPECT_TRUE(engine::NearlyEqual(animator->velocity(), {3, 0, 0}, 1e-3f)) << animator->velocity().ToString();
  EXPECT_NEAR(animator->angularVelocity().y, 60 * 3.14159265f / 180, 1e-3f) << "1 degree a frame at 60 fps";
  EXPECT_NEAR(animator->angularVelocity().x, 0, 1e-4f);

  // Disabled (as a dying character's is) it keeps the last value for whoever reads it.
  animator->SetEnabled(false);
  character->transform().SetPosition({100, 0, 0});
  Frames(2);
  EXPECT_TRUE(engine::NearlyEqual(animator->velocity(), {3, 0, 0}, 1e-3f));
  animator->SetEnabled(true);
  // The first frame after enabling must measure from the node's present place; from the old one,
  // the jump would read as an enormous speed.
  Frames(1);
  EXPECT_EQ(animator->velocity(), Vec3{}) << "the jump while disabled is not a velocity";
}

TEST_F(AnimationTest, RootMotionMovesTheNodeAlongItsForwardAndGivesTheVelocity) {
  AnimationClip walk;
  walk.name = "Walk";
  walk.length = 1;
  walk.loop = true;
  // Two units along the clip's own Z in one second, hence the speed of 2 expected below.
  walk.rootPositions = {{0, {0, 0, 0}}, {1, {0, 0, 2}}};
  animator->SetController(AnimatorController{{}, {{"Base", 1, "", {{"Walk", walk, 1}}, {}}}});
  animator->SetApplyRootMotion(true);
  // Turned so that the clip's motion has to go through the node's rotation; applied unrotated it
  // would run along world Z and miss forward.
  character->transform().SetRotation(Quat::AngleAxis(90, {0, 1, 0}));
  const Vec3 forward = character->transform().forward();
  // One full loop gives 2 units and the next half gives 1, so 3 in all. Taking the wrap from the
  // last key to the first as movement would subtract 2.
  Frames(90);  // 1.5 s, across a loop
  EXPECT_TRUE(engine::NearlyEqual(character->transform().position(), forward * 3, 1e-3f))
      << character->transform().position().ToString();
  EXPECT_TRUE(engine::NearlyEqual(animator->velocity(), forward * 2, 1e-3f))
      << animator->velocity().ToString();

  animator->SetApplyRootMotion(false);
  const Vec3 parked = character->transform().position();
  Frames(5);
  EXPECT_EQ(character->transform().position(), parked);
  EXPECT_TRUE(engine::NearlyEqual(animator->velocity(), forward * 2, 1e-3f)) << "reported without moving";
}

TEST(AnimationRegistration, DeclaresTheComponentsWithTheirAuthoredFields) {
  // Must run before the lookups: rttr returns an invalid type for a name it does not know.
  engine::RegisterAnimationTypes();
  const rttr::type animator = rttr::type::get_by_name("Engine.Animator");
  ASSERT_TRUE(animator.is_valid());
  EXPECT_TRUE(animator.get_property("controller").is_valid());
  EXPECT_TRUE(animator.get_property("applyRootMotion").is_valid());
  const rttr::type renderer = rttr::type::get_by_name("Engine.SkinnedMeshRenderer");
  ASSERT_TRUE(renderer.is_valid());
  EXPECT_TRUE(renderer.get_property("bones").is_valid());
  EXPECT_TRUE(rttr::type::get_by_name("Engine.AnimatorConditionMode").is_enumeration());
}

}  // namespace
}  // namespace animation_test
