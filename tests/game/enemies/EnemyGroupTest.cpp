// Enemy groups in the real level: a block of enemies facing the Forge, or one boss, made from the
// group's templates, each initialised and placed, the first pointed at by an alert icon; spots near
// the spawn area of the navigation mesh move onto it. TestEnemyGroup initialises hand-placed
// enemies.
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "artkit/ArtModel.h"
#include "artkit/MaterialLibrary.h"
#include "databank/core/DataProvider.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/LevelFixture.h"
#include "game/enemies/AlertIcon.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyTree.h"
#include "game/enemies/TestEnemyGroup.h"
#include "game/forge/Forge.h"
#include "support/CaseName.h"
#include "support/LogCapture.h"

namespace {

using engine::Node;
using engine::Vec3;

// A group's enemy, whose difficulty is not what Init must give it, so a missed Init shows.
std::unique_ptr<Node> EnemyTree(const std::string& name, const std::string& model, EnemyType type) {
  auto tree = enemy_test::EnemyTree(name, model, type);
  auto& enemy = *tree->GetComponent<Enemy>();
  enemy.enemyDifficulty = EnemyDifficulty::HARD;
  for (engine::Material* m : artkit::MaterialLibrary::DifficultyMaterials())
    enemy.difficultyMaterials.emplace_back(m);
  return tree;
}

class EnemyGroupFixture : public LevelFixture {
 protected:
  void SetUp() override {
    Load();
    t.Step();
    ZelvoGames::Internal::DataBank::DataProvider<int>::SetValue("CurrentLevel", 0);
  }

  // A group on the ground at `at`, with one template of each kind.
  EnemyGroup& Group(Vec3 at, std::string name = "Group") {
    Node& node = t.world().CreateNode(std::move(name));
    node.transform().SetPosition(at);
    auto& group = node.AddComponent<EnemyGroup>();
    group.humanoidEnemyTemplate = EnemyTree("Humanoid", "Humanoid", EnemyType::HUMANOID);
    group.monsterEnemyTemplates = {EnemyTree("Brute", "Brute", EnemyType::MONSTER),
                                   EnemyTree("Runner", "Runner", EnemyType::MONSTER)};
    group.monsterBossTemplate = EnemyTree("MonsterBoss", "Boss", EnemyType::MONSTER);
    return group;
  }

  static std::vector<Enemy*> EnemiesOf(const EnemyGroup& group) {
    std::vector<Enemy*> out;
    for (const auto& child : group.node().children()) out.push_back(child->GetComponent<Enemy>());
    return out;
  }
  // The shown alert icons pointing at node.
  std::vector<AlertIcon*> AlertsOn(const Node& node) {
    std::vector<AlertIcon*> out;
    for (AlertIcon* icon : t.world().FindAllActive<AlertIcon>())
      if (icon->targetTransform.Get() == &node) out.push_back(icon);
    return out;
  }
  static Vec3 ForgeAt() { return Forge::Instance().node().transform().position(); }
  static bool FacesTheForge(const Node& node) {
    const Vec3 at = node.transform().position();
    return engine::Dot(node.transform().forward(), (ForgeAt() - at).Normalized()) > 0.999f;
  }
};

using EnemyGroupInit = EnemyGroupFixture;

// Columns (i mod 4) × 2.5 − 5 along the group's right, rows ⌊i / 4⌋ × 2.5 behind it (away from the
// Forge, so −z in its own frame). The level has no spawn area, so every spot stays as computed.
TEST_F(EnemyGroupInit, PutsABlockFourWideWithRowsGoingAwayFromTheForgeAndAlertsOnTheFirst) {
  EnemyGroup& group = Group({6, 0, 30});
  group.Init(6, false);

  EXPECT_TRUE(FacesTheForge(group.node()));
  const std::array<Vec3, 6> expected{Vec3{-5, 0, 0},   Vec3{-2.5f, 0, 0},  Vec3{0, 0, 0},
                                     Vec3{2.5f, 0, 0}, Vec3{-5, 0, -2.5f}, Vec3{-2.5f, 0, -2.5f}};
  const std::vector<Enemy*> enemies = EnemiesOf(group);
  ASSERT_EQ(enemies.size(), expected.size());
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    SCOPED_TRACE("enemy " + std::to_string(i));
    ASSERT_NE(enemies[i], nullptr);
    const Enemy& enemy = *enemies[i];
    const Vec3 local = group.transform().InverseTransformPoint(enemy.node().transform().position());
    EXPECT_NEAR(local.x, expected[i].x, 1e-4f);
    EXPECT_NEAR(local.y, expected[i].y, 1e-4f);
    EXPECT_NEAR(local.z, expected[i].z, 1e-4f);
    EXPECT_TRUE(FacesTheForge(enemy.node()));
    EXPECT_FALSE(enemy.IsBoss());
    EXPECT_NE(enemy.enemyDifficulty, EnemyDifficulty::BOSS);
    EXPECT_NE(enemy.lifebar->Get(), nullptr) << "initialised: it took a life bar";
    EXPECT_EQ(enemy.currentLife, enemy.maxLife);
    EXPECT_EQ(AlertsOn(enemy.node()).size(), i == 0 ? 1u : 0u);
  }
}

struct BossCase {
  std::string name;
  bool useMonsters;
  std::string templateName;
};

class EnemyGroupOfOne : public EnemyGroupFixture, public ::testing::WithParamInterface<BossCase> {};

TEST_P(EnemyGroupOfOne, IsOneBossOnTheGroupsSpotWithTheAlert) {
  EnemyGroup& group = Group({-8, 0, 28});
  group.Init(1, GetParam().useMonsters);

  const std::vector<Enemy*> enemies = EnemiesOf(group);
  ASSERT_EQ(enemies.size(), 1u);
  ASSERT_NE(enemies[0], nullptr);
  const Enemy& boss = *enemies[0];
  EXPECT_EQ(boss.node().name(), GetParam().templateName + "(Clone)");
  EXPECT_EQ(boss.enemyDifficulty, EnemyDifficulty::BOSS);
  EXPECT_TRUE(boss.IsBoss());
  const Vec3 at = boss.node().transform().position();
  EXPECT_NEAR(at.x, -8, 1e-4f);
  EXPECT_NEAR(at.z, 28, 1e-4f);
  EXPECT_TRUE(FacesTheForge(boss.node()));
  EXPECT_EQ(AlertsOn(boss.node()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemyGroupOfOne,
                         ::testing::Values(BossCase{"humanoids", false, "Humanoid"},
                                           BossCase{"monsters", true, "MonsterBoss"}),
                         testing_support::NamedBy<&BossCase::name>());

TEST_F(EnemyGroupInit, OfFewerThanOneMakesNothing) {
  EnemyGroup& group = Group({0, 0, 30});
  const std::size_t alerts = t.world().FindAllActive<AlertIcon>().size();
  for (int count : {0, -3}) {
    group.Init(count, false);
    EXPECT_TRUE(group.node().children().empty()) << count;
  }
  EXPECT_EQ(t.world().FindAllActive<AlertIcon>().size(), alerts);
}

// Content that forgot a template: nothing is made, and the group is named once, not per enemy.
TEST_F(EnemyGroupInit, WithoutItsTemplateMakesNothingAndSaysWhichOnce) {
  EnemyGroup& group = Group({0, 0, 30}, "Wave 3 Group");
  group.humanoidEnemyTemplate.reset();
  testing_support::LogCapture log;
  group.Init(5, false);
  EXPECT_TRUE(group.node().children().empty());
  ASSERT_EQ(log.lines.size(), 1u) << log.All();
  EXPECT_NE(log.lines[0].find("'Wave 3 Group'"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("humanoidEnemyTemplate"), std::string::npos) << log.lines[0];
}

std::vector<std::string> NamesOf(const std::vector<Enemy*>& enemies) {
  std::vector<std::string> out;
  for (const Enemy* e : enemies) out.push_back(e->node().name());
  return out;
}

// Humanoid groups use their one template; monster groups draw each enemy from the list with the
// shared seeded generator (never the boss), so the same seed makes the same group.
TEST_F(EnemyGroupInit, MakesHumanoidsFromTheirTemplateAndMonstersDrawnFromTheList) {
  const std::vector<std::string> humanoids = NamesOf(EnemiesOf([&]() -> EnemyGroup& {
    EnemyGroup& g = Group({0, 0, 30});
    g.Init(5, false);
    return g;
  }()));
  EXPECT_EQ(humanoids, std::vector<std::string>(5, "Humanoid(Clone)"));

  auto monsters = [&](Vec3 at) {
    engine::Random::InitState(11);
    EnemyGroup& g = Group(at);
    g.Init(8, true);
    return NamesOf(EnemiesOf(g));
  };
  const std::vector<std::string> first = monsters({20, 0, 20});
  int brutes = 0;
  int runners = 0;
  for (const std::string& name : first) {
    brutes += name == "Brute(Clone)";
    runners += name == "Runner(Clone)";
  }
  EXPECT_EQ(brutes + runners, 8) << "only entries of the list";
  EXPECT_GT(brutes, 0);
  EXPECT_GT(runners, 0);
  EXPECT_EQ(monsters({-20, 0, 20}), first) << "the same seed, the same draws";
}

// r in 0..9 (the upper bound excluded): 0..4 NORMAL, 5..7 MEDIUM, 8..9 HARD.
TEST(EnemyGroupDifficulty, SplitsTheDrawsFiftyThirtyTwenty) {
  const std::array<EnemyDifficulty, 10> byDraw{
      EnemyDifficulty::NORMAL, EnemyDifficulty::NORMAL, EnemyDifficulty::NORMAL, EnemyDifficulty::NORMAL,
      EnemyDifficulty::NORMAL, EnemyDifficulty::MEDIUM, EnemyDifficulty::MEDIUM, EnemyDifficulty::MEDIUM,
      EnemyDifficulty::HARD,   EnemyDifficulty::HARD};
  for (int r = 0; r < 10; ++r)
    EXPECT_EQ(EnemyGroup::DifficultyOfDraw(r), byDraw[static_cast<std::size_t>(r)]) << r;

  engine::Random::InitState(3);
  std::array<int, 4> counts{};
  constexpr int kDraws = 10000;
  for (int i = 0; i < kDraws; ++i) ++counts[static_cast<std::size_t>(EnemyGroup::DrawDifficulty())];
  // Within 1.5 points of 50/30/20 (about four standard deviations); never a boss.
  EXPECT_NEAR(counts[0], 5000, 150);
  EXPECT_NEAR(counts[1], 3000, 150);
  EXPECT_NEAR(counts[2], 2000, 150);
  EXPECT_EQ(counts[3], 0);
}

// A 10 × 10 m patch of spawn area (9) at (40, 0, 40): walkable to about 0.5 m from its edges.
class EnemyGroupOnSpawnArea : public EnemyGroupFixture {
 protected:
  void SetUp() override {
    EnemyGroupFixture::SetUp();
    Node& patch = t.world().CreateNode("SpawnPatch");
    Node& quad = t.world().CreateNode("Quad", &patch);
    quad.transform().SetPosition({40, 0, 40});
    auto& source = quad.AddComponent<engine::NavMeshSource>();
    source.shape = engine::NavMeshSourceShape::Quad;
    source.size = {10, 0, 10};
    source.area = EnemyGroup::kSpawnArea;
    // Added last: a surface made outside a load bakes at once, from the sources already there.
    ASSERT_TRUE(patch.AddComponent<engine::NavMeshSurface>().hasData());
  }
};

TEST_F(EnemyGroupOnSpawnArea, MovesASpotWithinFourMetresOntoItAndLeavesOneFartherAway) {
  EnemyGroup& near = Group({40, 0, 47.5f});  // 3 m past the walkable edge
  near.Init(1, false);
  ASSERT_EQ(EnemiesOf(near).size(), 1u);
  const Vec3 moved = EnemiesOf(near)[0]->node().transform().position();
  EXPECT_NEAR(moved.x, 40, 0.3f);
  EXPECT_NEAR(moved.z, 44.5f, 0.3f) << "onto the patch's near edge";
  engine::NavMeshHit hit;
  EXPECT_TRUE(engine::NavMesh::FindNearestPoint(moved, 0.05f, 1 << EnemyGroup::kSpawnArea, hit));

  EnemyGroup& far = Group({40, 0, 50});  // 5.5 m past it
  far.Init(1, false);
  ASSERT_EQ(EnemiesOf(far).size(), 1u);
  const Vec3 kept = EnemiesOf(far)[0]->node().transform().position();
  EXPECT_NEAR(kept.x, 40, 1e-4f);
  EXPECT_NEAR(kept.z, 50, 1e-4f);
}

// Enemies placed by hand below the test group, one of them deeper down; one outside it is not
// touched.
TEST_F(EnemyGroupInit, TestGroupInitialisesEveryEnemyBelowItAsNormalWhenItStarts) {
  auto tree = std::make_unique<Node>("TestGroup");
  tree->AddComponent<TestEnemyGroup>();
  tree->AddChild(EnemyTree("A", "Humanoid", EnemyType::HUMANOID)).transform().SetLocalPosition({0, 0, 25});
  Node& holder = tree->AddChild(std::make_unique<Node>("Holder"));
  holder.AddChild(EnemyTree("B", "Brute", EnemyType::MONSTER)).transform().SetLocalPosition({3, 0, 25});
  t.world().Adopt(std::move(tree));
  Node& outside = t.world().Adopt(EnemyTree("C", "Humanoid", EnemyType::HUMANOID));
  t.Step();

  for (const char* name : {"A", "B"}) {
    const Enemy& enemy = *t.world().FindNode(name)->GetComponent<Enemy>();
    EXPECT_EQ(enemy.enemyDifficulty, EnemyDifficulty::NORMAL) << name;
    EXPECT_EQ(enemy.currentLife, 3) << name;
    EXPECT_NE(enemy.lifebar->Get(), nullptr) << name;
  }
  const Enemy& untouched = *outside.GetComponent<Enemy>();
  EXPECT_EQ(untouched.currentLife, 0);
  EXPECT_EQ(untouched.lifebar->Get(), nullptr);
}

}  // namespace
