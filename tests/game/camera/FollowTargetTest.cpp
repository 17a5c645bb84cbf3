// Keeping a node at an offset from a moving target, within the frame it moves.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Node.h"
#include "game/GameFixture.h"
#include "game/camera/FollowTarget.h"
#include "support/LogCapture.h"

namespace {

// Walks its node 1 m along x in each Update, as the player walks.
class Walker : public engine::Component {
  SPINFORGE_COMPONENT_FULL(Walker, "Tests.Walker")
  void Update() override { transform().SetPosition(transform().position() + engine::Vec3{1, 0, 0}); }
};

class FollowTargetTest : public GameFixture {};

TEST_F(FollowTargetTest, TheFollowerStaysAtItsOffsetInTheSameFrameTheTargetMoves) {
  engine::Node* target = nullptr;
  FollowTarget* follower = nullptr;
  t.LoadScene([&](engine::World& w) {
    // The follower first: created before the target, it would run its frame hooks before it.
    follower = &w.CreateNode("Shadow").AddComponent<FollowTarget>();
    target = &w.CreateNode("Player");
    target->transform().SetPosition({0, 0, 10});
    target->AddComponent<Walker>();
    follower->targetTransform = target;
    follower->offset = {0, 0.1f, -2};
  });
  t.Frames(3);
  EXPECT_EQ(target->transform().position(), (engine::Vec3{3, 0, 10}));
  EXPECT_EQ(follower->transform().position(), (engine::Vec3{3, 0.1f, 8}));
}

TEST_F(FollowTargetTest, AFollowerWhoseTargetIsGoneStaysWhereItIsAndSaysSoOnce) {
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  engine::Node* target = nullptr;
  FollowTarget* follower = nullptr;
  t.LoadScene([&](engine::World& w) {
    target = &w.CreateNode("Player");
    follower = &w.CreateNode("Shadow").AddComponent<FollowTarget>();
    follower->targetTransform = target;
    follower->offset = {1, 0, 0};
  });
  t.Step();
  t.world().Destroy(*target);
  t.Frames(5);
  EXPECT_EQ(follower->transform().position(), (engine::Vec3{1, 0, 0}));
  ASSERT_EQ(log.lines.size(), 1u) << log.All();
  EXPECT_NE(log.lines[0].find("FollowTarget on 'Shadow': targetTransform is not set"), std::string::npos);
}

}  // namespace
