// Coins: the player touching one (a solid contact in the physics world) moves one coin of the
// level's reward into the purse, once, and the coin goes; anything else touching it leaves it.
#include <climits>

#include "ShopFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/Extensions.h"

namespace {

// Counts the solid contacts a node hears begin, into a count that outlives the node.
class ContactCounter final : public engine::Component {
  SPINFORGE_COMPONENT(ContactCounter)
  int* begins = nullptr;
  void OnCollisionBegin(const engine::Collision&) override { ++*begins; }
};

class Coins : public ShopFixture {
 protected:
  void SetUp() override {
    Load();
    t.Step();
    coin = t.world().FindNode("Coin");
    coin->AddComponent<ContactCounter>().begins = &begins;
    Extensions::Set<int>(Datakeys::CoinsAmount, 3);
    Extensions::Set<int>(Datakeys::CoinsInLevel, 15);
  }
  int Purse() { return Extensions::Get<int>(Datakeys::CoinsAmount); }
  int Reward() { return Extensions::Get<int>(Datakeys::CoinsInLevel); }
  bool CoinGone() { return t.world().FindNode("Coin") == nullptr; }

  engine::Node* coin = nullptr;
  int begins = 0;  // solid contacts the coin heard
};

TEST_F(Coins, TwoCollidersOfThePlayerTouchingItInOneStepPayOnce) {
  // A second solid collider on the player, so both reach the coin in the same physics step.
  player->AddComponent<engine::BoxCollider>().SetSize({1.2f, 1.2f, 1.2f});
  player->transform().SetPosition(coin->transform().position());
  t.Frames(3);
  EXPECT_EQ(begins, 2) << "both colliders reported";
  EXPECT_EQ(Purse(), 4);
  EXPECT_EQ(Reward(), 14);
  EXPECT_TRUE(CoinGone());
  EXPECT_EQ(prefs->GetInt("CoinsAmount"), 4) << "the purse is stored";
}

TEST_F(Coins, ACoinTouchedByANodeNotTaggedPlayerStays) {
  engine::Node& crate = t.world().CreateNode("Crate");
  crate.transform().SetPosition({20, 0.5f, 20});
  crate.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  crate.AddComponent<engine::BoxCollider>();
  t.Step();
  crate.transform().SetPosition(coin->transform().position());
  t.Frames(3);
  EXPECT_GE(begins, 1) << "they did touch";
  EXPECT_EQ(Purse(), 3);
  EXPECT_EQ(Reward(), 15);
  EXPECT_FALSE(CoinGone());
}

TEST_F(Coins, TheUnpaidRewardNeverGoesBelowZeroAndThePurseNeverWraps) {
  Extensions::Set<int>(Datakeys::CoinsAmount, INT_MAX);
  Extensions::Set<int>(Datakeys::CoinsInLevel, 0);
  player->transform().SetPosition(coin->transform().position());
  t.Frames(3);
  EXPECT_TRUE(CoinGone());
  EXPECT_EQ(Purse(), INT_MAX);
  EXPECT_EQ(Reward(), 0) << "a negative reward would take coins from the purse at the win";
}

}  // namespace
