// The feedback effects: what a player sees of each when it plays.
#include <gtest/gtest.h>

#include <set>

#include "artkit/ArtEffect.h"
#include "artkit/Effects.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/rendering/ParticleSystem.h"
#include "support/LogCapture.h"
#include "support/TestEngine.h"

namespace artkit_test {
namespace {

using engine::ParticleSystem;

// Checks particle effects inside a test engine, by two routes. Some tests take a bare system from
// System(), let an Effects function configure it and read its fields or step it by hand with
// Simulate. The others load a scene holding an ArtEffect, so that the component does the
// configuring, and run frames where playback matters. Each test gets its own fixture and so its
// own engine, whose world holds the nodes.
class EffectsTest : public ::testing::Test {
 protected:
  // Each call makes a new node, so a test can hold several systems side by side.
  ParticleSystem& System() {
    engine::Node& n = engine.world().CreateNode("Effect");
    return n.AddComponent<ParticleSystem>();
  }
  testing_support::TestEngine engine;
};

TEST_F(EffectsTest, OneShotsBurstOnceAndAreGoneWithinTheirLifetime) {
  struct Case {
    const char* name;
    // A plain function pointer: a lambda without captures converts to it, which lets Confetti,
    // with its extra colour index, join the table.
    void (*configure)(ParticleSystem&);
    int burst;
    float goneAfter;  // seconds
  };
  const Case cases[] = {
      {"blood", &artkit::Effects::Blood, 30, 1.0f},
      {"confetti", [](ParticleSystem& s) { artkit::Effects::Confetti(s, 0); }, 30, 3.6f},
      {"upgrade", &artkit::Effects::UpgradeBurst, 40, 1.4f},
      {"hit", &artkit::Effects::HitFlash, 12, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem& s = System();
    c.configure(s);
    s.Play();
    // One short step lets the burst come out while all its particles are still alive, so the count
    // must match exactly.
    s.Simulate(0.05f);
    EXPECT_EQ(s.particleCount(), c.burst);
    // This time comes on top of the first step: the hit effect gets about ten more steps, some
    // 0.55 s in all.
    for (float t = 0; t < c.goneAfter; t += 0.05f) s.Simulate(0.05f);
    EXPECT_TRUE(s.isStopped()) << "still " << s.particleCount() << " particles";
  }
}

TEST_F(EffectsTest, ConfettiSystemsEachHaveTheirOwnColourAndFallBack) {
  // A set drops repeats, so its size reaches the colour count only if no two systems share a
  // colour.
  std::set<std::tuple<float, float, float>> colours;
  for (int i = 0; i < artkit::Effects::kConfettiColorCount; ++i) {
    ParticleSystem& s = System();
    artkit::Effects::Confetti(s, i);
    colours.insert({s.startColor.r, s.startColor.g, s.startColor.b});
    EXPECT_GT(s.gravityModifier, 0.0f);
  }
  EXPECT_EQ(colours.size(), static_cast<std::size_t>(artkit::Effects::kConfettiColorCount));
}

TEST_F(EffectsTest, WhirlwindStartsAtTheLevelOneValuesTheGameScalesFrom) {
  ParticleSystem& whirl = System();
  ParticleSystem& field = System();
  artkit::Effects::Whirlwind(whirl);
  artkit::Effects::WhiteField(field);
  // Neither system is played here; the checks read the fields that the two functions set.
  EXPECT_FLOAT_EQ(whirl.startSize, 6.0f);
  EXPECT_FLOAT_EQ(field.startSize, 3.0f);
  EXPECT_FLOAT_EQ(whirl.simulationSpeed, 1.5f);
  EXPECT_TRUE(whirl.looping);
  EXPECT_FALSE(whirl.playWhenCreated);  // the player starts it when the spin starts
  EXPECT_LT(whirl.startColor.a, 1.0f);
}

TEST_F(EffectsTest, AnArtEffectGivesItsNodesSystemTheLookBeforeTheSystemStarts) {
  // Content places the effect as its own node so others can reference it; the system it configures
  // may come before or after it on the node, or be missing (it is then added).
  struct Case {
    const char* name;
    bool systemFirst;
    bool withSystem;
  };
  for (const Case c : {Case{"system first", true, true}, Case{"effect first", false, true},
                       Case{"no system", false, false}}) {
    SCOPED_TRACE(c.name);
    engine.LoadScene([&](engine::World& w) {
      engine::Node& n = w.CreateNode("Sparks");
      // The order of the AddComponent calls is what the cases vary, so these lines must stay on
      // either side of the ArtEffect.
      if (c.withSystem && c.systemFirst) n.AddComponent<ParticleSystem>();
      n.AddComponent<artkit::ArtEffect>().effect = "ForgeSparks";
      if (c.withSystem && !c.systemFirst) n.AddComponent<ParticleSystem>();
    });
    ParticleSystem* s = engine.world().FindFirstActive<ParticleSystem>();
    ASSERT_NE(s, nullptr);
    // Configured directly, without an ArtEffect, so the expected values come from ForgeSparks
    // itself and are not repeated here.
    ParticleSystem reference;
    artkit::Effects::ForgeSparks(reference);
    EXPECT_EQ(s->startSize, reference.startSize);
    EXPECT_EQ(s->emissionRate, reference.emissionRate);
    engine.Frames(30);
    EXPECT_GT(s->particleCount(), 0) << "the sparks play from the start of the scene";
  }
}

TEST_F(EffectsTest, AnUnknownArtEffectIsReportedWithTheValidNamesAndTheSystemKeepsItsSettings) {
  // Must exist before the scene loads, because the warning has already been logged when LoadScene
  // returns.
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  engine.LoadScene([&](engine::World& w) {
    engine::Node& n = w.CreateNode("Odd");
    // The size 7 is a marker: if the unknown effect changed the system, it would be lost.
    n.AddComponent<ParticleSystem>().startSize = 7;
    n.AddComponent<artkit::ArtEffect>().effect = "Smoke";
  });
  EXPECT_EQ(engine.world().FindFirstActive<ParticleSystem>()->startSize, 7);
  EXPECT_NE(log.All().find("\"Smoke\"; use one of Whirlwind, WhiteField"), std::string::npos) << log.All();
}

TEST_F(EffectsTest, APooledOneShotPlaysOnEachActivationAndFreesItsNodeWhenDone) {
  // Set inside the loading callback and used after it, to switch the same node on twice.
  engine::Node* n = nullptr;
  engine.LoadScene([&](engine::World& w) {
    n = &w.CreateNode("Upgrade");
    auto& effect = n->AddComponent<artkit::ArtEffect>();
    effect.effect = "UpgradeBurst";
    effect.pooledOneShot = true;
    n->SetActive(false);  // as a pool keeps its copies
  });
  // The second round shows that the effect starts afresh after the node has switched itself off.
  for (int use = 0; use < 2; ++use) {
    SCOPED_TRACE(use);
    n->SetActive(true);
    engine.Frames(2);
    // The test never adds a ParticleSystem; the one found here was added by the ArtEffect.
    EXPECT_GT(n->GetComponent<ParticleSystem>()->particleCount(), 0);
    engine.Frames(120);  // the burst lives 1.4 s at most
    EXPECT_FALSE(n->active()) << "back to the pool";
  }
}

}  // namespace
}  // namespace artkit_test
