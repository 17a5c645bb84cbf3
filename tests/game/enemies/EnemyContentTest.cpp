// An enemy template as content can write it (fixtures/enemies): copied into the real level, it
// finds its model's parts, walks to the Forge's zone and takes the knife's cut.
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "engine/content/ContentLoader.h"
#include "engine/slicing/SliceWorkers.h"
#include "engine/slicing/SlicingTypes.h"
#include "game/enemies/EnemySlicer.h"
#include "support/CaseName.h"

namespace enemy_test {
namespace {

// Enemies are made from JSON templates inside the running level and played from spawn to the
// knife's cut. Both tests keep one order: load, Instantiate, Init, SetPosition, step until the
// enemy is next to the Forge, then strike. The first looks closely at how the parts are wired and
// ends once the cut has begun. The parameterised one goes on until the halves, kill and coin can
// be counted, using the kill counter that EnemyFixture starts in SetUp.
class EnemyContent : public EnemyFixture {
 protected:
  void SetUp() override {
    // The templates carry slicing components, so these types are registered before a test loads
    // one.
    engine::RegisterSlicingTypes();
    EnemyFixture::SetUp();
  }
};

TEST_F(EnemyContent, TheTemplateMakesAnEnemyThatWalksToTheForgeAndCanBeCut) {
  engine::content::ContentLoader loader(std::string(SPINFORGE_TEST_FIXTURES_DIR) + "/enemies");
  std::vector<engine::content::ContentError> errors;
  auto enemyTemplate = loader.LoadTemplate("templates/Enemy.template.json", &errors);
  // Non-fatal, so the whole list of content errors is printed before the null check below ends the
  // test.
  for (const auto& e : errors) ADD_FAILURE() << e.ToString();
  ASSERT_NE(enemyTemplate, nullptr);

  Node& n = t.world().Instantiate(*enemyTemplate);
  Enemy& enemy = *n.GetComponent<Enemy>();
  enemy.Init(EnemyDifficulty::MEDIUM);
  enemy.SetPosition({0, 0, 20});
  auto* model = n.GetComponent<artkit::ArtModel>();
  EXPECT_EQ(enemy.hipsTransform.Get(), model->Bone("Hips"));
  EXPECT_EQ(enemy.lifebar->Get()->ownerTransform.Get(), model->Bone("Hips"));
  EXPECT_EQ(enemy.ragdollRigidbodies.size(), 11u);
  for (const auto& c : enemy.ragdollColliders) EXPECT_EQ(c->node().layer(), Enemy::kRagdollLayer);
  EXPECT_EQ(enemy.damage, 2);

  // At 60 frames a second this allows up to 300 steps, and stops at the first one where the flag
  // holds.
  ASSERT_TRUE(Until([&] { return enemy.isNextToForge; }, 5)) << At(enemy).ToString();
  auto& knife = *n.GetComponent<engine::SliceKnife>();
  const engine::Vec3 hips = model->Bone("Hips")->transform().position();
  EXPECT_GT(knife.point0->transform().position().y, hips.y) << "the cut just above the hips";
  // Passing the life that is left makes the blow lethal whatever the difficulty gave.
  enemy.Hit(enemy.currentLife);
  // No frame passes after the blow, so Hit itself must have started the cut.
  EXPECT_TRUE(n.GetComponent<engine::Sliceable>()->sliceInProgress()) << "the knife's cut was taken";
}

// The level's own enemy templates: each makes an enemy in its kind's shape, which walks to the
// Forge, is cut in two by its lethal blow, and counts as one kill and one coin.
struct TemplateCase {
  const char* name;
  const char* file;
  // Expected from the template and only compared, while `difficulty` is handed to Init; that is
  // how one Humanoid file serves both a HARD and a BOSS case.
  EnemyType type;
  EnemyDifficulty difficulty;
};

class LevelEnemyTemplate : public EnemyContent, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(LevelEnemyTemplate, WalksToTheForgeAndItsCutCountsOnce) {
  const TemplateCase& c = GetParam();
  // With the slicing work kept off the worker threads, the frame limits below don't depend on how
  // fast a thread finishes.
  engine::SliceWorkers::Of(t.world()).SetAsynchronous(false);
  std::vector<engine::content::ContentError> errors;
  auto enemyTemplate = engine::content::ContentLoader::Shared().LoadTemplate(c.file, &errors);
  for (const auto& e : errors) ADD_FAILURE() << e.ToString();
  ASSERT_NE(enemyTemplate, nullptr);
  // Read before the enemy exists, so the last check measures the gain: a purse of 0 must end at 1.
  const int purse = prefs->GetInt("CoinsAmount");

  Node& n = t.world().Instantiate(*enemyTemplate);
  Enemy& enemy = *n.GetComponent<Enemy>();
  enemy.Init(c.difficulty);
  enemy.SetPosition({0, 0, 20});
  EXPECT_EQ(enemy.enemyType, c.type);
  EXPECT_FALSE(enemy.ragdollRigidbodies.empty());
  ASSERT_NE(enemy.rightHandTransform.Get(), nullptr);
  ASSERT_TRUE(Until([&] { return enemy.isNextToForge; }, 6)) << At(enemy).ToString();

  enemy.Hit(enemy.currentLife);
  ASSERT_TRUE(Until([&] { return enemy.isDead; }, 1));
  // Sixty more frames after the first death, so a second kill or coin arriving late would still be
  // caught.
  Seconds(1);
  int halves = 0;
  // Adds 1 for each dead Enemy still active: the original and its copy give 2, an uncut enemy
  // would give 1.
  for (Enemy* e : t.world().FindAllActive<Enemy>()) halves += e->isDead;
  EXPECT_EQ(halves, 2) << "both halves are ragdolls";
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(prefs->GetInt("CoinsAmount"), purse + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Level, LevelEnemyTemplate,
    ::testing::Values(TemplateCase{"Humanoid", "templates/enemies/Humanoid.template.json",
                                   EnemyType::HUMANOID, EnemyDifficulty::HARD},
                      TemplateCase{"HumanoidBoss", "templates/enemies/Humanoid.template.json",
                                   EnemyType::HUMANOID, EnemyDifficulty::BOSS},
                      TemplateCase{"Brute", "templates/enemies/Brute.template.json", EnemyType::MONSTER,
                                   EnemyDifficulty::MEDIUM},
                      TemplateCase{"Runner", "templates/enemies/Runner.template.json", EnemyType::MONSTER,
                                   EnemyDifficulty::NORMAL},
                      TemplateCase{"MonsterBoss", "templates/enemies/Boss.template.json", EnemyType::MONSTER,
                                   EnemyDifficulty::BOSS}),
    testing_support::NamedBy<&TemplateCase::name>());

}  // namespace
}  // namespace enemy_test
