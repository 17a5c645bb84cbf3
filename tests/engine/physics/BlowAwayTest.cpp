// Killed enemies blown away from the player, whole or cut in two, at the sizes the game gives
// them: they tumble, land on the ground, come to rest and fall asleep by themselves, and nothing
// ends below the ground or flung across the level.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "BlowAwayScene.h"

namespace physics_test {
namespace {

constexpr float kSeparationSeconds = 1.0f;

class BlowAwayTest : public PhysicsTest {
 public:
  // Wider than anything flies: a light loose limb can be thrown over 100 m.
  engine::Node& WideGround() { return Box("Ground", {0, -0.5f, 0}, {1000, 1, 1000}); }

  // The direction from a player standing at `player` to the enemy, flat.
  static Vec3 AwayFrom(Vec3 player, Vec3 enemy) {
    Vec3 d = enemy - player;
    d.y = 0;
    return d.SqrLength() > 1e-8f ? d.Normalized() : Vec3::Forward();
  }
};

const char* CutName(Cut cut) {
  return cut == Cut::None ? "whole" : cut == Cut::Waist ? "waist cut" : "chest cut";
}

// A field of killed enemies, to measure how many come to rest and what keeps the others moving:
//   test_engine_physics --gtest_also_run_disabled_tests --gtest_filter='*SurveyOfAField*'
// SPINFORGE_SURVEY_ENEMIES (default 100) and SPINFORGE_SURVEY_SEED (default 1) change the field;
// SPINFORGE_SURVEY_TRACE=N prints enemy N's moving or over-bent joints every step of the last second.
TEST_F(BlowAwayTest, DISABLED_SurveyOfAField) {
  const char* countText = std::getenv("SPINFORGE_SURVEY_ENEMIES");
  const char* seedText = std::getenv("SPINFORGE_SURVEY_SEED");
  const int count = countText ? std::atoi(countText) : 100;
  const std::uint64_t seed = seedText ? std::strtoull(seedText, nullptr, 10) : 1;
  WideGround();
  constexpr float kScales[] = {1.0f, 1.5f, 2.5f};
  constexpr Cut kCuts[] = {Cut::None, Cut::Waist, Cut::Chest};
  std::vector<BlownEnemy> enemies;
  std::vector<Cut> cuts;
  std::vector<Blow> blows;
  // A block of enemies 2.5 m apart, as a group stands, with the player in the middle: they fly
  // out over each other and land among each other.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  for (int i = 0; i < count; ++i) {
    const Vec3 at{2.5f * static_cast<float>(i % side - side / 2) + Unit(seed, 4 * i) - 0.5f, 0,
                  2.5f * static_cast<float>(i / side - side / 2) + Unit(seed, 4 * i + 1) - 0.5f};
    const float scale = kScales[(i + seed) % 3];
    blows.push_back(Unit(seed, 4 * i + 3) < 0.25f ? Blow::Monster : Blow::Humanoid);
    // The game's kinds: runners of 40 kg and humanoids of 64 kg take the humanoid blow, monsters
    // of 110 kg the monster blow.
    const float mass = blows.back() == Blow::Monster ? 110.0f : i % 2 ? 40.0f : 64.0f;
    enemies.push_back(SpawnEnemy(world(), at, 360.0f * Unit(seed, 4 * i + 2), scale, mass));
    cuts.push_back(kCuts[(i / 3 + seed) % 3]);
  }
  Steps(1);
  const Vec3 player{Unit(seed, 9999) - 0.5f, 0, Unit(seed, 9998) - 0.5f};
  for (int i = 0; i < count; ++i) {
    Kill(world(), enemies[i], cuts[i], blows[i], AwayFrom(player, enemies[i].start));
  }
  float maxDistance = 0, lowest = 1e9f;
  for (int step = 1; step <= 1500; ++step) {
    Steps(1);
    if (step == StepsIn(kSeparationSeconds))
      for (auto& e : enemies) EndSeparation(e);
    for (auto& e : enemies)
      for (auto* body : e.bodies) {
        const Vec3 p = body->worldCenterOfMass();
        if (p.y < lowest && p.y < 0.0f)
          std::printf("step %d: %s of enemy %td centre at %.3f m, v %.1f m/s\n", step,
                      body->node().name().c_str(), &e - enemies.data(), static_cast<double>(p.y),
                      static_cast<double>(body->velocity().Length()));
        lowest = std::min(lowest, p.y);
        maxDistance = std::max(maxDistance, std::hypot(p.x - e.start.x, p.z - e.start.z));
      }
    if (step == 400 || step == 750 || step == 1500) {
      int asleep = 0;
      std::size_t movingBodies = 0;
      for (auto& e : enemies) {
        asleep += Asleep(e) ? 1 : 0;
        for (auto* body : e.bodies) movingBodies += body->IsSleeping() ? 0 : 1;
      }
      std::printf("after %4.1f s: %d of %d enemies asleep, %zu bodies moving\n", kStep * step, asleep, count,
                  movingBodies);
      // Which kinds are still moving, and how fast their fastest body goes.
      for (std::size_t i = 0; i < enemies.size() && step == 400; ++i) {
        if (Asleep(enemies[i])) continue;
        float fastest = 0, turn = 0;
        const engine::Rigidbody* fastestBody = nullptr;
        for (auto* body : enemies[i].bodies) {
          if (body->velocity().Length() > fastest) fastestBody = body;
          fastest = std::max(fastest, body->velocity().Length());
          turn = std::max(turn, body->angularVelocity().Length());
        }
        std::printf("  moving: %s scale %.1f %s %.0f kg, fastest %s %.2f m/s %.2f rad/s\n", CutName(cuts[i]),
                    static_cast<double>(enemies[i].root->transform().localScale().x),
                    blows[i] == Blow::Monster ? "monster" : "humanoid",
                    static_cast<double>(enemies[i].bodies[0]->mass() * 6.4f),
                    fastestBody ? fastestBody->node().name().c_str() : "-", static_cast<double>(fastest),
                    static_cast<double>(turn));
      }
    }
  }
  std::printf("lowest centre of mass %.3f m, farthest %.1f m from where it stood\n",
              static_cast<double>(lowest), static_cast<double>(maxDistance));
  // The peaks of the last second show what sets a resting body moving again now and then.
  std::vector<std::pair<float, float>> peaks(enemies.size() * 11);
  const char* traceText = std::getenv("SPINFORGE_SURVEY_TRACE");
  for (int step = 0; step < 50; ++step) {
    Steps(1);
    if (traceText) {
      const BlownEnemy& e = enemies[static_cast<std::size_t>(std::atoi(traceText))];
      std::printf("%2d", step);
      for (const auto& j : e.joints) {
        const engine::Rigidbody* b = j.joint->node().GetComponent<engine::Rigidbody>();
        const LimitExcess x = ExcessOf(j);
        if (b->angularVelocity().Length() > 0.5f || x.swingPast + x.twistPast > 3)
          std::printf(" | %s w %.2f tw %.1f/%.1f sw %.1f/%.1f", b->node().name().c_str(),
                      static_cast<double>(b->angularVelocity().Length()), static_cast<double>(x.twist),
                      static_cast<double>(x.twistPast), static_cast<double>(x.swing),
                      static_cast<double>(x.swingPast));
      }
      std::printf("\n");
    }
    for (std::size_t i = 0; i < enemies.size(); ++i)
      for (std::size_t k = 0; k < enemies[i].bodies.size(); ++k) {
        auto& p = peaks[i * 11 + k];
        p.first = std::max(p.first, enemies[i].bodies[k]->velocity().Length());
        p.second = std::max(p.second, enemies[i].bodies[k]->angularVelocity().Length());
      }
  }
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    if (Asleep(enemies[i])) continue;
    std::printf("  peaks over the last second:");
    for (std::size_t k = 0; k < enemies[i].bodies.size(); ++k)
      if (!enemies[i].bodies[k]->IsSleeping())
        std::printf(" %s %.2f/%.2f", enemies[i].bodies[k]->node().name().c_str(),
                    static_cast<double>(peaks[i * 11 + k].first),
                    static_cast<double>(peaks[i * 11 + k].second));
    std::printf("\n");
  }
  for (std::size_t i = 0; i < enemies.size(); ++i)
    if (!Asleep(enemies[i]))
      std::printf("enemy %zu (%s, scale %.1f) still moving:\n%s", i, CutName(cuts[i]),
                  static_cast<double>(enemies[i].root->transform().localScale().x),
                  DescribeMoving(enemies[i]).c_str());
}

struct BlowCase {
  const char* name;
  Cut cut;
  Blow blow;
  float scale;
  float mass;          // kilograms, of the whole enemy
  std::uint64_t seed;  // the direction of the blow and the way it faced
};

// Named in test listings by its case name rather than its bytes.
void PrintTo(const BlowCase& c, std::ostream* out) {
  *out << c.name;
}

class BlownAwayEnemy : public BlowAwayTest, public ::testing::WithParamInterface<BlowCase> {};

// The lightest pieces go furthest: each body gets the same blow whatever it weighs. Ballistics
// for the piece with the lightest bodies (joints share the blow among a piece's bodies): v = the
// impulse over the mean mass of its bodies; in the air 2·v.y/g, then sliding to a stop with a
// friction of about 0.5.
struct Reach {
  float seconds;  // flight and slide
  float metres;
};

Reach ReachOf(const BlownEnemy& e, Blow blow) {
  // Pieces: bodies joined by the joints the cut left.
  std::vector<std::size_t> piece(e.bodies.size());
  for (std::size_t i = 0; i < piece.size(); ++i) piece[i] = i;
  auto find = [&](std::size_t i) {
    while (piece[i] != i) i = piece[i];
    return i;
  };
  auto indexOf = [&](const engine::Rigidbody* b) {
    return static_cast<std::size_t>(std::find(e.bodies.begin(), e.bodies.end(), b) - e.bodies.begin());
  };
  for (const auto& j : e.joints)
    piece[find(indexOf(j.joint->node().GetComponent<engine::Rigidbody>()))] =
        find(indexOf(j.joint->connectedBody().Get()));
  float lightest = 1e9f;
  for (std::size_t p = 0; p < piece.size(); ++p) {
    float mass = 0;
    int bodies = 0;
    for (std::size_t i = 0; i < piece.size(); ++i)
      if (find(i) == p) {
        mass += e.bodies[i]->mass();
        ++bodies;
      }
    if (bodies > 0) lightest = std::min(lightest, mass / static_cast<float>(bodies));
  }
  const bool monster = blow == Blow::Monster;
  const float vx = (monster ? 85.0f : 55.0f) / lightest, vy = (monster ? 60.0f : 30.0f) / lightest;
  const float g = 9.81f, flight = 2.0f * vy / g, slide = vx / (0.5f * g);
  return {flight + slide, vx * flight + 0.5f * vx * slide};
}

// Asleep means every body slower than its sleep speeds for 2 s on end. The bound is the flight
// and the slide, 3 s of tumbling to a stop and the 2 s sleep timer: a case that needs longer has
// a limb shivering at a limit. No piece ends further than 1.5 times its reach: a limb torn off by
// its joints (spun by the blow's torque and flung by the joint) would fly many times further.
TEST_P(BlownAwayEnemy, ComesToRestOnTheGroundWithinItsReach) {
  const BlowCase& c = GetParam();
  WideGround();
  const float yaw = 360.0f * Unit(c.seed, 1);
  BlownEnemy e = SpawnEnemy(world(), {}, yaw, c.scale, c.mass);
  Steps(1);
  const float a = 6.2831853f * Unit(c.seed, 2);
  Kill(world(), e, c.cut, c.blow, {std::cos(a), 0, std::sin(a)});
  const Reach reach = ReachOf(e, c.blow);
  const float bound = reach.seconds + 5.0f;
  float farthest = 0;
  int step = 0;
  const float asleepAt = SecondsUntil(bound, [&] {
    if (++step == StepsIn(kSeparationSeconds)) EndSeparation(e);
    for (auto* body : e.bodies)
      farthest = std::max(farthest, std::hypot(body->worldCenterOfMass().x, body->worldCenterOfMass().z));
    return Asleep(e);
  });
  EXPECT_GT(asleepAt, 0) << "still moving after " << bound << " simulated seconds:\n" << DescribeMoving(e);
  // A joint sits at the end of its limb, so at worst it touches the floor; no limb's middle is
  // pushed into it.
  for (auto* body : e.bodies) {
    EXPECT_GT(body->node().transform().position().y, -0.02f * c.scale) << body->node().name();
    EXPECT_GT(body->worldCenterOfMass().y, 0.0f) << body->node().name();
  }
  EXPECT_LT(farthest, 1.5f * reach.metres);
  EXPECT_GT(farthest, 2.0f) << "it was blown away";
  Seconds(2);
  for (auto* body : e.bodies) EXPECT_TRUE(body->IsSleeping()) << body->node().name() << " woke again";
}

INSTANTIATE_TEST_SUITE_P(
    Enemies, BlownAwayEnemy,
    ::testing::Values(BlowCase{"Runner", Cut::None, Blow::Humanoid, 1.0f, 40, 1},
                      BlowCase{"Humanoid", Cut::None, Blow::Humanoid, 1.2f, 64, 2},
                      BlowCase{"Boss", Cut::None, Blow::Humanoid, 2.5f, 64, 3},
                      BlowCase{"Monster", Cut::None, Blow::Monster, 1.5f, 110, 4},
                      // Lands on its right arm wound 54 degrees past the shoulder's swing limit; the
                      // elbow below it snapped past its stop and back four times a second.
                      BlowCase{"HumanoidLandingOnAWrenchedArm", Cut::None, Blow::Humanoid, 1.5f, 64, 86},
                      // The upper half rests on a shoulder jammed past its limit, which twitches.
                      BlowCase{"RunnerCutAtTheWaist", Cut::Waist, Blow::Humanoid, 1.0f, 40, 5},
                      BlowCase{"HumanoidCutAtTheWaist", Cut::Waist, Blow::Humanoid, 1.5f, 64, 6},
                      BlowCase{"BossCutAtTheWaist", Cut::Waist, Blow::Humanoid, 2.5f, 64, 7},
                      BlowCase{"MonsterCutAtTheWaist", Cut::Waist, Blow::Monster, 1.0f, 110, 8},
                      BlowCase{"HumanoidCutAtTheChest", Cut::Chest, Blow::Humanoid, 1.5f, 64, 9}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace physics_test
