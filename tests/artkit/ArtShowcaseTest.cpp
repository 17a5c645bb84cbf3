// ArtShowcase on the kit's characters: the controllers see the parameters it sets (a running
// enemy, a spinning player), a march heads for its target and starts over at its home, and a
// destroyed target only stops the march.
#include <gtest/gtest.h>

#include <memory>

#include "artkit/ArtModel.h"
#include "artkit/ArtShowcase.h"
#include "artkit/CharacterClips.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/TestEngine.h"

namespace artkit_test {
namespace {

using artkit::ArtModel;
using artkit::ArtShowcase;
using engine::Node;
using engine::Vec3;

class ArtShowcaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sink = engine::Log::AddSink([this](const engine::LogEntry& e) {
      if (e.level >= engine::LogLevel::Warning) warnings.push_back(e.message);
    });
  }

  ArtShowcase& Character(const char* model, int difficulty, Vec3 at) {
    auto tree = std::make_unique<Node>(model);
    tree->transform().SetPosition(at);
    auto& art = tree->AddComponent<ArtModel>();
    art.model = model;
    art.difficulty = difficulty;
    auto& show = tree->AddComponent<ArtShowcase>();
    te.world().Adopt(std::move(tree));
    return show;
  }

  testing_support::TestEngine te;
  std::vector<std::string> warnings;
  engine::Subscription sink;
};

TEST_F(ArtShowcaseTest, ControllersPlayWhatTheParametersAsk) {
  struct Case {
    const char* model;
    int difficulty;
    float velocity;
    bool spinning;
    std::string_view state;
  } cases[] = {
      {"Runner", 1, 3, false, artkit::CharacterClips::kRun},
      {"Humanoid", 2, 0, false, artkit::CharacterClips::kIdle},
      {"Humanoid", -1, 0, true, artkit::CharacterClips::kHoldTwoHands},  // the player
      {"Humanoid", -1, 1, false, artkit::CharacterClips::kRun},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.difficulty));
    ArtShowcase& show = Character(c.model, c.difficulty, {});
    show.velocity = c.velocity;
    show.spinning = c.spinning;
    te.Frames(30);
    EXPECT_TRUE(show.node().GetComponent<engine::Animator>()->GetCurrentStateInfo().IsName(c.state))
        << show.node().GetComponent<engine::Animator>()->GetCurrentStateInfo().name;
  }
  EXPECT_TRUE(warnings.empty()) << "an enemy controller has no Spinning: it must not be set: "
                                << warnings.front();
}

TEST_F(ArtShowcaseTest, MarchHeadsForTheTargetAndStartsOverAtHome) {
  Node& forge = te.world().CreateNode("Forge");
  ArtShowcase& show = Character("Brute", -1, {0, 0, 20});
  show.velocity = 3;
  show.marchTarget = engine::Handle<Node>(forge);
  show.marchSpeed = 6;
  show.stopDistance = 5;
  te.Frames(60);  // one second: 6 m nearer, facing the target
  const Vec3 p = show.transform().position();
  EXPECT_NEAR(p.z, 14, 0.2f);
  EXPECT_NEAR(p.x, 0, 1e-3f);
  EXPECT_NEAR(p.y, 0, 1e-3f);
  EXPECT_LT(show.transform().forward().z, -0.99f);

  te.Frames(120);  // reaches 5 m within 2.5 s and starts over from 20 m
  EXPECT_GT(show.transform().position().z, 5.0f);
  EXPECT_LE(show.transform().position().z, 20.0f);
  bool sawHome = false;
  for (int i = 0; i < 200 && !sawHome; ++i) {  // the next start over comes at 5 s
    te.Step();
    sawHome = show.transform().position().z > 19.8f;
  }
  EXPECT_TRUE(sawHome);

  te.world().Destroy(forge);
  te.Step();
  const Vec3 before = show.transform().position();
  te.Frames(10);
  EXPECT_EQ(show.transform().position().z, before.z) << "no target: the march stops";
}

}  // namespace
}  // namespace artkit_test
