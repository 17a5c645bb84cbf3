// The hammer: damage and scale from the stored upgrade levels (and later purchases), the three
// poses easing at their rates, and the trail drawn only while spinning.
#include <ostream>
#include <string>

#include "PlayerFixture.h"

namespace player_test {
namespace {

using engine::Quat;

// A weapon of its own beside the player, at the identity rotation and an uneven scale.
class LooseWeapon : public PlayerTest {
 protected:
  // The uneven scale makes an axis that is mixed up or left out show in the results. The trail is
  // assigned by hand, as no authored content wires it for this weapon.
  void LoadLoose() {
    Load([this](engine::World& w) {
      Node& n = w.CreateNode("Loose hammer");
      n.transform().SetLocalScale({2, 1, 0.5f});
      looseTrail = &n.AddComponent<engine::TrailRenderer>();
      loose = &n.AddComponent<Weapon>();
      loose->trailRenderer = looseTrail;
    });
  }
  // Both belong to the world and are null until LoadLoose() has run. The inherited weapon is a
  // different one, the player's own hammer.
  Weapon* loose = nullptr;
  engine::TrailRenderer* looseTrail = nullptr;
};

// The negative case is chosen to be visible: without the clamp, size level -40 would give 1 - 2 =
// -1, a mirrored hammer, and damage level -3 would give -2.
struct LevelCase {
  const char* name;
  int damageLevel;
  int sizeLevel;
  int damages;       // 1 + damage level
  float sizeFactor;  // 1 + 0.05 × size level
};
void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << c.name;
}

class WeaponLevels : public LooseWeapon, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(WeaponLevels, SetDamageAndScaleFromTheStoredLevels) {
  const LevelCase& c = GetParam();
  // The levels must be stored before loading, since the weapon has already applied them when the
  // load returns.
  SetLevels(c.damageLevel, c.sizeLevel, 0);
  LoadLoose();
  EXPECT_EQ(loose->damages, c.damages);
  EXPECT_FLOAT_EQ(loose->size, c.sizeFactor);
  EXPECT_EQ(loose->originalScale, (Vec3{2, 1, 0.5f}));
  // Size level 4, for example, turns (2, 1, 0.5) into (2.4, 1.2, 0.6), while originalScale keeps
  // the unscaled value.
  EXPECT_TRUE(engine::NearlyEqual(loose->transform().localScale(), Vec3{2, 1, 0.5f} * c.sizeFactor, 1e-5f));
  EXPECT_EQ(weapon->damages, c.damages) << "the player's hammer too";
}

// Negative levels come from an edited save: they count as 0, never shrinking or inverting it.
INSTANTIATE_TEST_SUITE_P(Levels, WeaponLevels,
                         ::testing::Values(LevelCase{"Base", 0, 0, 1, 1.0f},
                                           LevelCase{"Damage2Size4", 2, 4, 3, 1.2f},
                                           LevelCase{"Damage7Size10", 7, 10, 8, 1.5f},
                                           LevelCase{"NegativeFromAnEditedSave", -3, -40, 1, 1.0f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(LooseWeapon, APurchaseRescalesFromTheOriginalScaleNotTheCurrentOne) {
  LoadLoose();
  Extensions::Set<int>(Datakeys::SizeLevel, 4);
  Extensions::Set<int>(Datakeys::SizeLevel, 10);
  Extensions::Set<int>(Datakeys::DamageLevel, 2);
  EXPECT_TRUE(engine::NearlyEqual(loose->transform().localScale(), Vec3{3, 1.5f, 0.75f}, 1e-5f));
  EXPECT_EQ(loose->damages, 3);
}

// The target angles are read from the weapon itself, so changing a pose's angles needs no change
// here. Changing its rate does.
struct PoseCase {
  const char* name;
  void (*pose)(Weapon&);
  Vec3 (*euler)(const Weapon&);
  float degreesPerSecond;
  bool trail;
};
void PrintTo(const PoseCase& c, std::ostream* os) {
  *os << c.name;
}

class WeaponPoses : public LooseWeapon, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(WeaponPoses, EaseFromWhereTheHammerIsAtTheirRate) {
  const PoseCase& c = GetParam();
  LoadLoose();
  c.pose(*loose);
  const Quat target = Quat::Euler(c.euler(*loose));
  // The aim changes at once, while the node's own rotation only eases towards it frame by frame.
  EXPECT_EQ(loose->currentAimedEulerRotation, target);
  EXPECT_EQ(looseTrail->emitting, c.trail);
  const float start = engine::Angle(Quat::Identity(), target);
  // Two frames cover 3.3° at 100 °/s and 33.3° at 1000 °/s. A nearer pose would be reached early,
  // and the expected remainder below would turn negative.
  ASSERT_GT(start, c.degreesPerSecond / 30.0f) << "the pose must be more than two frames away";
  t.Step();
  // The first frame is measured from the start and the second by what is left to the target.
  // Together they show the right rate and also the right direction.
  EXPECT_NEAR(engine::Angle(Quat::Identity(), loose->transform().localRotation()), c.degreesPerSecond / 60.0f,
              0.01f);
  t.Step();
  EXPECT_NEAR(engine::Angle(loose->transform().localRotation(), target), start - c.degreesPerSecond / 30.0f,
              0.02f);
  // Enough frames for the whole way although two are already done, so the surplus shows that the
  // hammer stops at the pose.
  t.Frames(FramesIn(start / c.degreesPerSecond) + 1);
  EXPECT_LT(engine::Angle(loose->transform().localRotation(), target), 0.01f) << "reached, not overshot";
}

INSTANTIATE_TEST_SUITE_P(
    Poses, WeaponPoses,
    ::testing::Values(PoseCase{"Idle", [](Weapon& w) { w.SetToIdlePosition(); },
                               [](const Weapon& w) { return w.idleEulerRotation; }, 100, false},
                      PoseCase{"Running", [](Weapon& w) { w.SetToRunningPosition(); },
                               [](const Weapon& w) { return w.runningEulerRotation; }, 100, false},
                      PoseCase{"Spinning", [](Weapon& w) { w.SetToRotatingPosition(); },
                               [](const Weapon& w) { return w.rotatingEulerRotation; }, 1000, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(LooseWeapon, EachSpinDrawsAFreshTrailAndTheOtherPosesNone) {
  LoadLoose();
  Node& n = loose->node();
  // Moves the hammer a metre in each of five frames, far enough for an emitting trail to add a
  // point every time.
  auto sweep = [&] {
    for (int i = 0; i < 5; ++i) {
      n.transform().SetPosition(n.transform().position() + Vec3{1, 0, 0});
      t.Step();
    }
  };
  loose->SetToRotatingPosition();
  sweep();
  EXPECT_GE(looseTrail->positionCount(), 5);
  loose->SetToRunningPosition();
  // Counted after the pose change: leaving the spin stops new points but does not clear the old
  // ones.
  const int kept = looseTrail->positionCount();
  sweep();
  EXPECT_EQ(looseTrail->positionCount(), kept) << "no points while running";
  loose->SetToRotatingPosition();
  // Read before any frame is stepped, so entering the spin must itself clear the trail. Otherwise
  // a line would join the old trail's end to the new start.
  EXPECT_EQ(looseTrail->positionCount(), 0) << "the last spin's trail is gone";
  EXPECT_TRUE(looseTrail->emitting);
}

}  // namespace
}  // namespace player_test
