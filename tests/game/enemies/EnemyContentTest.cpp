// An enemy template as content can write it (fixtures/enemies): copied into the real level, it
// finds its model's parts, walks to the Forge's zone and takes the knife's cut.
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "engine/content/ContentLoader.h"
#include "engine/slicing/SlicingTypes.h"

namespace enemy_test {
namespace {

class EnemyContent : public EnemyFixture {
 protected:
  void SetUp() override {
    engine::RegisterSlicingTypes();
    EnemyFixture::SetUp();
  }
};

TEST_F(EnemyContent, TheTemplateMakesAnEnemyThatWalksToTheForgeAndCanBeCut) {
  engine::content::ContentLoader loader(std::string(SPINFORGE_TEST_FIXTURES_DIR) + "/enemies");
  std::vector<engine::content::ContentError> errors;
  auto enemyTemplate = loader.LoadTemplate("templates/Enemy.template.json", &errors);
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

  ASSERT_TRUE(Until([&] { return enemy.isNextToForge; }, 5)) << At(enemy).ToString();
  auto& knife = *n.GetComponent<engine::SliceKnife>();
  const engine::Vec3 hips = model->Bone("Hips")->transform().position();
  EXPECT_GT(knife.point0->transform().position().y, hips.y) << "the cut just above the hips";
  enemy.Hit(enemy.currentLife);
  EXPECT_TRUE(n.GetComponent<engine::Sliceable>()->sliceInProgress()) << "the knife's cut was taken";
}

}  // namespace
}  // namespace enemy_test
