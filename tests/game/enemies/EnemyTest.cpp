// Enemies in the real level's fight: made to their difficulty and level, walking straight at the
// Forge after a second, striking it every 1.5 s from its zone, staggered and knocked back by
// weapon hits, cut in two and blown away by the last one, and cheering when the level is lost.
#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/widgets/Slider.h"
#include "game/enemies/BossTag.h"
#include "game/enemies/Lifebar.h"
#include "game/ui/Pool.h"
#include "support/CaseName.h"

namespace enemy_test {
namespace {

using Difficulty = EnemyDifficulty;

// These tests look at an enemy as Spawn returns it and run no frames of their own, so what they
// check has to be in place before the enemy's first second of standing is over.
class EnemyInit : public EnemyFixture {};

// ---- Init: strength ----

struct StrengthCase {
  std::string name;
  Difficulty difficulty;
  // Stored as "CurrentLevel" before the enemy is spawned. Its half, rounded down, feeds the life:
  // levels 10 and 11 both count as 5.
  int level;
  int life;
  int damage;
};
void PrintTo(const StrengthCase& c, std::ostream* os) {
  *os << c.name;
}

class EnemyStrength : public EnemyFixture, public ::testing::WithParamInterface<StrengthCase> {};

// Base life 3 and damage 1; life += d × (L div 2), damage += d; a boss then ×5 and ×4.
TEST_P(EnemyStrength, FollowsTheDifficultyAndTheStoredLevel) {
  const StrengthCase& c = GetParam();
  // The level has to be stored before Spawn, because life and damage are read straight after it
  // with no frame in between.
  SetInt("CurrentLevel", c.level);
  Enemy& enemy = Spawn({.difficulty = c.difficulty});
  EXPECT_EQ(enemy.maxLife, c.life);
  EXPECT_EQ(enemy.currentLife, c.life);
  EXPECT_EQ(enemy.damage, c.damage);
  Lifebar* bar = enemy.lifebar->Get();
  ASSERT_NE(bar, nullptr) << "a life bar taken from the UI pool";
  EXPECT_TRUE(bar->node().active());
  EXPECT_EQ(bar->ownerTransform.Get(), enemy.hipsTransform.Get());
  // The slider works in floats, so the life is cast before the exact comparison. In the INT_MAX
  // case the cast gives 2147483648, the nearest float.
  EXPECT_EQ(bar->slider->maxValue(), static_cast<float>(c.life));
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemyStrength,
                         ::testing::Values(
                             // 0 × anything: the base values.
                             StrengthCase{"a normal one at level 10", Difficulty::NORMAL, 10, 3, 1},
                             // 3 + 2 × 5, 1 + 2.
                             StrengthCase{"a hard one at level 10", Difficulty::HARD, 10, 13, 3},
                             // (3 + 3 × 2) × 5, (1 + 3) × 4.
                             StrengthCase{"a boss at level 4", Difficulty::BOSS, 4, 45, 16},
                             // 1 div 2 = 0: only the damage rises.
                             StrengthCase{"a hard one at level 1", Difficulty::HARD, 1, 3, 3},
                             // An edited save: taken as level 0, never a life below the base.
                             StrengthCase{"a hard one at a negative level", Difficulty::HARD, -9, 3, 3},
                             // 3 + 3 × 1073741823 is past the int range: held at its maximum, times 5 too.
                             StrengthCase{"a boss at the last level", Difficulty::BOSS, INT_MAX, INT_MAX,
                                          16}),
                         testing_support::NamedBy<&StrengthCase::name>());

// ---- Init: looks ----

struct LookCase {
  std::string name;
  std::string model;
  EnemyType type;
  Difficulty difficulty;
  // The size the enemy has before its own set-up runs; the next field is the size expected on all
  // three axes afterwards. Authored sizes other than 1 tell a scale that is set from one that is
  // multiplied.
  float authoredScale;
  float scale;
  bool difficultyMaterial;  // the body wears difficultyMaterials[d]
};
void PrintTo(const LookCase& c, std::ostream* os) {
  *os << c.name;
}

class EnemyLook : public EnemyFixture, public ::testing::WithParamInterface<LookCase> {};

TEST_P(EnemyLook, FollowsTheTypeAndTheDifficulty) {
  const LookCase& c = GetParam();
  Enemy& enemy =
      Spawn({.model = c.model, .type = c.type, .difficulty = c.difficulty, .scale = c.authoredScale});
  auto* model = enemy.node().GetComponent<artkit::ArtModel>();
  engine::Material* wanted = artkit::MaterialLibrary::Difficulty(static_cast<int>(c.difficulty));
  // Materials are compared by address, so the body must wear that very object. For a monster the
  // check only rules out the difficulty's material; it does not say which one it wears instead.
  if (c.difficultyMaterial)
    EXPECT_EQ(model->BodyRenderer()->sharedMaterial(), wanted);
  else
    EXPECT_NE(model->BodyRenderer()->sharedMaterial(), wanted);
  const Vec3 scale = enemy.node().transform().localScale();
  EXPECT_FLOAT_EQ(scale.x, c.scale);
  EXPECT_FLOAT_EQ(scale.y, c.scale);
  EXPECT_FLOAT_EQ(scale.z, c.scale);

  // One tag serves the whole level, so an ordinary enemy must leave it idle. For a boss it follows
  // the enemy's root node, whereas the life bar is tied to the hips.
  BossTag& tag = BossTag::Instance();
  if (c.difficulty == Difficulty::BOSS) {
    EXPECT_TRUE(tag.isFollowing);
    EXPECT_EQ(tag.ownerTransform.Get(), &enemy.node());
    EXPECT_EQ(tag.offset, Vec3(0, 8, 0));
  } else {
    EXPECT_FALSE(tag.isFollowing);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyLook,
    ::testing::Values(
        LookCase{"a normal humanoid", "Humanoid", EnemyType::HUMANOID, Difficulty::NORMAL, 1, 1.0f, true},
        LookCase{"a medium humanoid", "Humanoid", EnemyType::HUMANOID, Difficulty::MEDIUM, 1, 1.1f, true},
        // Set, not multiplied: an authored 1.5 becomes 1.2.
        LookCase{"a hard humanoid", "Humanoid", EnemyType::HUMANOID, Difficulty::HARD, 1.5f, 1.2f, true},
        // Doubled, not set to 1.3.
        LookCase{"a humanoid boss", "Humanoid", EnemyType::HUMANOID, Difficulty::BOSS, 1, 2.0f, true},
        // Monsters keep their hide and their size.
        LookCase{"a hard monster", "Brute", EnemyType::MONSTER, Difficulty::HARD, 1.5f, 1.5f, false},
        LookCase{"a monster boss", "Boss", EnemyType::MONSTER, Difficulty::BOSS, 1.5f, 3.0f, false}),
    testing_support::NamedBy<&LookCase::name>());

TEST_F(EnemyInit, PutsTheRagdollAtRestOnItsOwnLayer) {
  Enemy& enemy = Spawn({});
  ASSERT_EQ(enemy.ragdollRigidbodies.size(), 11u);
  // The loops below would pass on empty lists, so the lists are checked first and the test stops
  // here if there is nothing to look at.
  ASSERT_FALSE(enemy.ragdollColliders.empty());
  for (const auto& c : enemy.ragdollColliders) {
    EXPECT_FALSE(c->enabled()) << c->node().name();
    EXPECT_EQ(c->node().layer(), Enemy::kRagdollLayer) << c->node().name();
  }
  // Kinematic and without gravity, the bones neither fall nor react to impulses while the enemy
  // lives. Death turns all of this round, as the test of the last hit checks.
  for (const auto& b : enemy.ragdollRigidbodies) {
    EXPECT_TRUE(b->isKinematic()) << b->node().name();
    EXPECT_FALSE(b->useGravity()) << b->node().name();
  }
  EXPECT_EQ(enemy.node().layer(), Enemy::kAliveLayer) << "its own node stays where the weapon looks";
  // The agent does not turn the node, yet a walking enemy must face its way, so the turning is
  // done elsewhere. With both at work they would compete for the rotation.
  EXPECT_FALSE(enemy.node().GetComponent<engine::NavMeshAgent>()->updateRotation);
}

// A content template cannot name the bones of a model built at run time.
TEST_F(EnemyInit, FindsTheModelsPartsItWasNotGiven) {
  // The first enemy has its parts given and serves as the yardstick: the second, spawned 10 m away
  // without them, must find just as many bodies and colliders by itself.
  Enemy& given = Spawn({.at = {-5, 0, 20}});
  Enemy& found = Spawn({.at = {5, 0, 20}, .authored = false});
  auto* model = found.node().GetComponent<artkit::ArtModel>();
  EXPECT_EQ(found.hipsTransform.Get(), model->Bone("Hips"));
  EXPECT_EQ(found.rightHandTransform.Get(), model->Bone("RightHand"));
  EXPECT_EQ(found.skinnedMeshRenderer.Get(), model->BodyRenderer());
  EXPECT_EQ(found.ragdollRigidbodies.size(), given.ragdollRigidbodies.size());
  // The knife's three points have no collider: the same colliders as the model's bodies carry.
  EXPECT_EQ(found.ragdollColliders.size(), given.ragdollColliders.size());
  // The root's capsule must be kept out of this list: ragdoll colliders are switched off and moved
  // to the ragdoll layer, and the living enemy would then lose the collider that meets the zone.
  for (const auto& c : found.ragdollColliders) EXPECT_NE(&c->node(), &found.node()) << "not its own capsule";
}

// ---- Walking and striking ----

class EnemyFight : public EnemyFixture {
 protected:
  // Spawned 20 m in front of the Forge, on the far side from the player; steps until it stands in
  // the zone (its edge is 6 m from the Forge's centre).
  Enemy& Arrived(const EnemySpec& wanted = {}) {
    Enemy& enemy = Spawn(wanted);
    // The walk needs about 3.3 s: one second of standing, then 13.6 m at 6 m/s, so 5 s leaves
    // room. EXPECT is used because an ASSERT returns without a value and cannot stand in a
    // function that returns a reference.
    EXPECT_TRUE(Until([&] { return enemy.isNextToForge; }, 5)) << "stopped at " << At(enemy).ToString();
    return enemy;
  }
};

TEST_F(EnemyFight, StandsForASecondThenWalksStraightAtTheForge) {
  Enemy& enemy = Spawn({.at = {8, 0, 16}});
  Frames(1);
  EXPECT_TRUE(enemy.node().GetComponent<engine::NavMeshAgent>()->enabled())
      << "on at the end of its first frame";
  // With the frame above this is just under one second, and the 0.1 s further down takes it just
  // past. The two checks close in on the moment the wait ends.
  Seconds(0.95);
  EXPECT_TRUE(engine::NearlyEqual(At(enemy), {8, 0, 16}, 1e-3f)) << At(enemy).ToString();
  EXPECT_EQ(VelocityOf(enemy), 0);

  Seconds(0.1);
  EXPECT_TRUE(enemy.isChasingForge);
  // This value is 3 while the ground speed measured below is 6 m/s. They are separate quantities,
  // so a change to one does not show in the other's check.
  EXPECT_EQ(VelocityOf(enemy), 3);
  const Vec3 start = At(enemy);
  Seconds(0.5);
  // 6 m/s towards the Forge at the origin, on the line from (8, 0, 16).
  const Vec3 walked = At(enemy) - start;
  EXPECT_NEAR(walked.Length(), 3.0f, 0.15f);
  // The product of two unit vectors is 1 when they point the same way. A slack of 0.001 allows
  // about 2.6 degrees off the line, and the 0.99 for the facing about 8 degrees.
  const Vec3 way = Vec3(-8, 0, -16).Normalized();
  EXPECT_NEAR(Dot(walked.Normalized(), way), 1.0f, 1e-3f);
  EXPECT_GT(Dot(enemy.node().transform().forward(), way), 0.99f) << "turned to face its way";
  const Vec3 agentAt = enemy.node().GetComponent<engine::NavMeshAgent>()->nextPosition();
  EXPECT_NEAR(agentAt.x, At(enemy).x, 0.01f) << "the agent follows the enemy";
  EXPECT_NEAR(agentAt.z, At(enemy).z, 0.01f) << "the agent follows the enemy";
}

TEST_F(EnemyFight, StopsInTheZoneAndStrikesEveryOneAndAHalfSecondsAfterAWindUp) {
  Enemy& enemy = Arrived();
  // The zone's edge at 6 m plus 0.4 m from the capsule's centre to its front. At 6 m/s a frame
  // covers about 0.1 m, so the tolerance takes in one frame of overshoot.
  EXPECT_NEAR(At(enemy).z, 6.4f, 0.15f) << "the capsule's front at the zone's edge";
  EXPECT_EQ(VelocityOf(enemy), 0);
  EXPECT_TRUE(AnimatorOf(enemy).GetBool("IsHitting"));
  const Vec3 there = At(enemy);

  // Strike n swings at 1.5 n s after arrival and lands 0.5 s later.
  std::vector<float> lands;
  float elapsed = 0;
  int life = TheForge().currentLife;
  ASSERT_EQ(life, TheForge().totalLife);
  while (elapsed < 4.9f) {
    t.Step();
    elapsed += kFrame;
    // Looking at the life after each step dates a blow to its frame. The drop must equal one
    // enemy's damage, so two blows landing in the same frame would fail here instead of passing as
    // one.
    if (TheForge().currentLife != life) {
      EXPECT_EQ(life - TheForge().currentLife, enemy.damage);
      life = TheForge().currentLife;
      lands.push_back(elapsed);
    }
  }
  ASSERT_EQ(lands.size(), 2u)
      << "blows at 2.0 s and 3.5 s; the third swings at 4.5 s and lands after the watch";
  EXPECT_NEAR(lands[0], 2.0f, 0.05f);
  EXPECT_NEAR(lands[1], 3.5f, 0.05f);
  EXPECT_TRUE(engine::NearlyEqual(At(enemy), there, 1e-3f)) << "it stands while striking";
}

TEST_F(EnemyFight, StrikesForItsOwnDamage) {
  SetInt("CurrentLevel", 10);
  ASSERT_EQ(Arrived({.difficulty = Difficulty::HARD}).damage, 3);
  // Only the first blow, due 2.0 s after arrival, falls within this wait; the second would come at
  // 3.5 s. The loss is therefore one blow of 1 + 2 = 3.
  Seconds(2.1);
  EXPECT_EQ(TheForge().currentLife, TheForge().totalLife - 3);
}

TEST_F(EnemyFight, KilledDuringTheWindUpItNeverLandsTheBlow) {
  Enemy& enemy = Arrived();
  // The coroutine runs from the swing to the blow, 0.5 s later. Waiting for it puts the lethal hit
  // inside that gap, and the two seconds at the end outlast what was left of the wind-up.
  ASSERT_TRUE(Until([&] { return enemy.hitCoroutine->running(); }, 2)) << "the first swing";
  enemy.Hit(enemy.currentLife);
  ASSERT_TRUE(UntilCut(enemy));
  ASSERT_TRUE(enemy.isDead);
  Seconds(2);
  EXPECT_EQ(TheForge().currentLife, TheForge().totalLife);
}

TEST_F(EnemyFight, LeavingTheZoneSendsItBackToWalking) {
  Enemy& enemy = Arrived();
  enemy.node().transform().SetPosition({0, 0, 12});  // as if thrown out
  // Two frames are enough for the zone to notice that the enemy has gone and for the walk to
  // begin: there is no new second of standing. The way back is 5.6 m, a little under one second.
  Frames(2);
  EXPECT_FALSE(enemy.isNextToForge);
  EXPECT_FALSE(AnimatorOf(enemy).GetBool("IsHitting"));
  EXPECT_LT(At(enemy).z, 12) << "walking again";
  EXPECT_TRUE(Until([&] { return enemy.isNextToForge; }, 2)) << "and back";
}

// The level's pool hands out "Hit" flashes, each going back by itself once it has played.
TEST_F(EnemyFight, ShowsAHitEffectOnTheBodyWhenHitAndAtTheHandWhenItStrikes) {
  // Takes a fresh list of positions at each call. The pool keeps its objects when they are free,
  // so only active ones count as shown, and empty entries are skipped before their name is read.
  auto shown = [] {
    std::vector<Vec3> at;
    for (const auto& h : Pool::Instance()->pooledObjects)
      if (h && h->name() == "Hit" && h->active()) at.push_back(h->transform().position());
    return at;
  };
  Enemy& enemy = Arrived({.difficulty = Difficulty::HARD});
  enemy.Hit(1);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_TRUE(engine::NearlyEqual(shown()[0], At(enemy) + Vec3(0, 1.025f, 0))) << shown()[0].ToString();

  // The wait ends in the very frame the blow lands. The hand moves with the animation, so only
  // then does the flash's position still match it.
  ASSERT_TRUE(Until([&] { return TheForge().currentLife < TheForge().totalLife; }, 4))
      << "a blow after the stagger";
  ASSERT_EQ(shown().size(), 1u) << "the body's flash has gone back to the pool";
  EXPECT_TRUE(engine::NearlyEqual(shown()[0], enemy.rightHandTransform->transform().position()))
      << shown()[0].ToString();
}

// ---- Weapon hits ----

class EnemyHit : public EnemyFixture {
 protected:
  // Walking, off the player's axis so that both parts of "away from the player" count.
  Enemy& Walking(Difficulty difficulty = Difficulty::NORMAL) {
    Enemy& enemy = Spawn({.difficulty = difficulty, .at = {10, 0, 12}});
    // One second of standing and about 0.2 s of walking, so a stagger has a walk to interrupt.
    Seconds(1.2);
    return enemy;
  }
  // Call it before the hit, as the knockback moves the enemy and would change the result.
  Vec3 AwayFromThePlayer(const Enemy& enemy) {
    Vec3 d = At(enemy) - PlayerAt();
    return d.Normalized();
  }
};

TEST_F(EnemyHit, StaggersAndKnocksBackForASecond) {
  Enemy& enemy = Walking();
  engine::Haptics::ResetCounts();
  const Vec3 away = AwayFromThePlayer(enemy);
  const Vec3 hitAt = At(enemy);
  enemy.Hit(1);
  EXPECT_EQ(enemy.currentLife, 2);
  EXPECT_EQ(enemy.lifebar->Get()->previousTargetedLife, 2) << "the bar runs down to it";
  EXPECT_EQ(engine::Haptics::Count(engine::HapticPulse::Light), 1);
  EXPECT_TRUE(enemy.isHit);
  EXPECT_EQ(VelocityOf(enemy), 0);
  // A kinematic body ignores impulses, so the root has to be released for the knockback and made
  // kinematic again before the walk resumes.
  EXPECT_FALSE(RootBody(enemy).isKinematic());
  Frames(1);
  EXPECT_TRUE(AnimatorOf(enemy).GetCurrentStateInfo(0).IsName("Hit"));
  // An impulse of 2 × (dx, 0, dz) on the root's 1 kg.
  const Vec3 v = RootBody(enemy).velocity();
  EXPECT_NEAR(v.x, 2 * away.x, 0.05f);
  EXPECT_NEAR(v.y, 0, 0.05f);
  EXPECT_NEAR(v.z, 2 * away.z, 0.05f);

  Seconds(0.95);
  EXPECT_TRUE(enemy.isHit);
  // At 2 m/s the push covers about 1.9 m in this time if nothing slows it. A walking enemy would
  // have moved towards the Forge instead.
  const Vec3 pushed = At(enemy) - hitAt;
  EXPECT_GT(Dot(pushed, away), 1.5f) << "driven away from the player, not walking";
  Seconds(0.1);
  EXPECT_FALSE(enemy.isHit);
  EXPECT_TRUE(RootBody(enemy).isKinematic());
  EXPECT_EQ(VelocityOf(enemy), 3);
  const Vec3 before = At(enemy);
  Seconds(0.5);
  EXPECT_LT(At(enemy).Length(), before.Length() - 2.5f) << "walking at the Forge again";
}

TEST_F(EnemyHit, ANewHitRestartsTheStagger) {
  Enemy& enemy = Walking(Difficulty::HARD);
  enemy.Hit(1);
  Seconds(0.6);
  enemy.Hit(1);
  // Had the first hit's timer kept running, the stagger would have ended 0.4 s after the second
  // hit, well before this check.
  Seconds(0.9);
  EXPECT_TRUE(enemy.isHit) << "1.5 s after the first hit, 0.9 s after the second";
  Seconds(0.15);
  EXPECT_FALSE(enemy.isHit);
}

TEST_F(EnemyHit, ABossLosesLifeButIsNeverStaggered) {
  Enemy& enemy = Walking(Difficulty::BOSS);
  const int full = enemy.currentLife;
  const Vec3 before = At(enemy);
  // Three hits of 2 take 6, and a boss has at least 3 × 5 = 15 life, so none is lethal. The 30
  // frames last half a second, about 3 m of walking.
  for (int i = 0; i < 3; ++i) {
    enemy.Hit(2);
    Frames(10);
  }
  EXPECT_EQ(enemy.currentLife, full - 6);
  EXPECT_FALSE(enemy.isHit);
  EXPECT_TRUE(RootBody(enemy).isKinematic());
  EXPECT_LT(At(enemy).Length(), before.Length() - 2.5f) << "walked on through the blows";
}

TEST_F(EnemyHit, TheLastHitCutsItAndBothHalvesDieAsOneKill) {
  Enemy& enemy = Walking();
  const int coins = GetInt("CoinsAmount");
  const Vec3 away = AwayFromThePlayer(enemy);
  enemy.Hit(1);
  Frames(5);
  enemy.Hit(100);
  EXPECT_EQ(enemy.currentLife, 0) << "never below 0";
  EXPECT_EQ(enemy.lifebar->Get()->previousTargetedLife, 0);
  // A lethal hit only asks for the cut, which finishes some frames later. Code that follows Hit
  // directly must not count on the enemy being dead yet.
  EXPECT_FALSE(enemy.isDead) << "until the cut lands";
  ASSERT_TRUE(UntilCut(enemy));
  Enemy* copy = CopyOf(enemy);
  ASSERT_NE(copy, nullptr) << "the plane above the hips cuts the body";

  EXPECT_EQ(kills, 1) << "\"OnEnemyKilled\" once for the two halves";
  EXPECT_EQ(GetInt("CoinsAmount"), coins + 1);
  Frames(1);
  for (Enemy* half : {copy, &enemy}) {
    SCOPED_TRACE(half == copy ? "the copy" : "the original");
    Node& n = half->node();
    EXPECT_TRUE(half->isDead);
    EXPECT_EQ(n.layer(), Enemy::kDeadLayer);
    EXPECT_FALSE(n.GetComponent<engine::NavMeshAgent>()->enabled());
    EXPECT_FALSE(n.GetComponent<engine::Animator>()->enabled());
    EXPECT_FALSE(RootBody(*half).isKinematic());
    EXPECT_TRUE(RootBody(*half).useGravity());
    EXPECT_TRUE(n.GetComponent<engine::CapsuleCollider>()->isTrigger());
    // Its own ragdoll, what the cut left of it: simulated and flying away from the player.
    int bodies = 0;
    // After the cut each half holds only some of the bones, so handles to the others may be empty.
    // Those left must belong to this half: a copy still pointing at the original's bones would
    // fail the parent check.
    for (const auto& handle : half->ragdollRigidbodies) {
      engine::Rigidbody* b = handle.Get();
      if (!b) continue;
      ++bodies;
      EXPECT_TRUE(b->node().IsChildOf(n)) << b->node().name();
      EXPECT_FALSE(b->isKinematic()) << b->node().name();
      EXPECT_TRUE(b->useGravity()) << b->node().name();
      EXPECT_GT(Dot(b->velocity(), away), 0.5f) << b->node().name() << " " << b->velocity().ToString();
      EXPECT_GT(b->velocity().y, 0.5f) << b->node().name();
    }
    EXPECT_GT(bodies, 0);
    for (const auto& handle : half->ragdollColliders) {
      if (engine::Collider* c = handle.Get()) {
        EXPECT_TRUE(c->enabled()) << c->node().name();
      }
    }
  }
}

TEST_F(EnemyHit, AKillWithoutAKnifeStillCountsOnce) {
  Enemy& enemy = Walking();
  // Removed at once, not at the end of the frame, so the hit on the next line already finds no
  // knife. With no cut to wait for, the enemy is dead as soon as Hit returns.
  t.world().DestroyImmediate(*enemy.node().GetComponent<engine::SliceKnife>());
  enemy.Hit(3);
  EXPECT_TRUE(enemy.isDead);
  EXPECT_EQ(kills, 1);
  enemy.Kill();
  EXPECT_EQ(kills, 1) << "a second Kill changes nothing";
  EXPECT_EQ(GetInt("CoinsAmount"), 1);
}

TEST_F(EnemyHit, ADeadEnemyIgnoresHitsAndTheZone) {
  Enemy& enemy = Walking();
  // Counts the contacts on the enemy's node. Without it the test would also pass if the body never
  // touched the zone.
  auto& contacts = enemy.node().AddComponent<ZoneContacts>();
  enemy.Hit(3);
  ASSERT_TRUE(UntilCut(enemy));
  Lifebar* bar = enemy.lifebar->Get();
  engine::Haptics::ResetCounts();
  enemy.Hit(1);
  EXPECT_EQ(engine::Haptics::Count(engine::HapticPulse::Light), 0);
  EXPECT_EQ(bar->previousTargetedLife, 0);

  enemy.node().transform().SetPosition({0, 0.5f, 4});  // into the zone
  Frames(3);
  EXPECT_GT(contacts.begun, 0) << "the zone does meet it";
  EXPECT_FALSE(enemy.isNextToForge);
  EXPECT_FALSE(AnimatorOf(enemy).GetBool("IsHitting"));
}

// ---- The level lost ----

struct LosingCase {
  std::string name;
  // Takes the base fixture because EnemyLosing is declared further down; the cases cast it back to
  // reach that class's public helpers.
  std::function<void(EnemyFixture&, Enemy&)> before;  // from a fresh enemy 20 m out
};
void PrintTo(const LosingCase& c, std::ostream* os) {
  *os << c.name;
}

class EnemyLosing : public EnemyFight, public ::testing::WithParamInterface<LosingCase> {
 public:
  // The cases' lambdas are not members and cannot call the fixture's protected helpers, so these
  // two pass the calls on.
  void Wait(double seconds) { Seconds(seconds); }
  bool WaitUntilArrived(Enemy& enemy) {
    return Until([&] { return enemy.isNextToForge; }, 5);
  }
};

TEST_P(EnemyLosing, StopsAndCheersForGood) {
  Enemy& enemy = Spawn({});
  GetParam().before(*this, enemy);
  const int life = TheForge().currentLife;
  enemy.OnPlayerLosing();
  EXPECT_FALSE(enemy.isChasingForge);
  EXPECT_EQ(VelocityOf(enemy), 0);
  Frames(2);
  const Vec3 there = At(enemy);
  EXPECT_TRUE(AnimatorOf(enemy).GetCurrentStateInfo(0).IsName("EnemyVictory"));
  // Long enough for whatever was under way to run out: the first second of standing, the
  // one-second stagger or the half-second wind-up. None of them may restart the walk or land a
  // blow when it ends.
  Seconds(4);
  EXPECT_TRUE(engine::NearlyEqual(At(enemy), there, 0.01f))
      << "from " << there.ToString() << " to " << At(enemy).ToString();
  EXPECT_EQ(TheForge().currentLife, life) << "no more blows";
  EXPECT_EQ(VelocityOf(enemy), 0);
  EXPECT_TRUE(AnimatorOf(enemy).GetCurrentStateInfo(0).IsName("EnemyVictory"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyLosing,
    ::testing::Values(LosingCase{"still standing after its creation", [](EnemyFixture&, Enemy&) {}},
                      LosingCase{"walking",
                                 [](EnemyFixture& f, Enemy&) { static_cast<EnemyLosing&>(f).Wait(1.5); }},
                      LosingCase{"staggered",
                                 [](EnemyFixture& f, Enemy& e) {
                                   static_cast<EnemyLosing&>(f).Wait(1.5);
                                   e.Hit(1);
                                   static_cast<EnemyLosing&>(f).Wait(0.2);
                                 }},
                      LosingCase{"at the Forge, winding up",
                                 [](EnemyFixture& f, Enemy& e) {
                                   auto& self = static_cast<EnemyLosing&>(f);
                                   // A failed ASSERT leaves only this lambda; the test body goes
                                   // on after it.
                                   ASSERT_TRUE(self.WaitUntilArrived(e));
                                   self.Wait(1.6);  // the first swing started, its blow not landed
                                 }}),
    testing_support::NamedBy<&LosingCase::name>());

TEST_F(EnemyFight, ADeadEnemyDoesNotCheer) {
  Enemy& enemy = Spawn({});
  Seconds(1.2);
  // A normal enemy has 3 life at any level, so this hit is lethal. The cut must land before the
  // call below, since until then the enemy does not count as dead.
  enemy.Hit(3);
  ASSERT_TRUE(UntilCut(enemy));
  enemy.OnPlayerLosing();
  EXPECT_FALSE(AnimatorOf(enemy).enabled());
  EXPECT_NE(AnimatorOf(enemy).GetCurrentStateInfo(0).name, "EnemyVictory");
}

}  // namespace
}  // namespace enemy_test
