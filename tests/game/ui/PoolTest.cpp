// The world and screen pools: pre-made inactive copies handed out by template name, growth of
// expandable items, and where the copies live.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/ui/Pool.h"
#include "game/ui/UIPool.h"
#include "support/TestEngine.h"

namespace {

using Template = std::shared_ptr<const engine::Node>;

// Items of the same name are told apart by their templates' tags, which the copies keep.
Template MakeTemplate(const std::string& name, const std::string& tag = "Untagged") {
  // The position is deliberately not the origin, so a copy that lost its template's placement can
  // be told from one that kept it.
  auto node = std::make_shared<engine::Node>(name);
  node->SetTag(tag);
  node->transform().SetLocalPosition({1, 2, 3});
  return node;
}

// One description of an item for both pools, whose own item types differ in that the screen pool's
// also names a canvas. Items<P> turns it into the type that P takes.
struct ItemSpec {
  Template objectToPool;
  int amountToPool;
  bool shouldExpand;
};

// Declared without a body, so testing a pool type that has no specialisation fails to compile.
template <class P>
struct Items;
template <>
struct Items<Pool> {
  static ObjectPoolItem Make(const ItemSpec& s, engine::Node*) {
    return {s.objectToPool, s.amountToPool, s.shouldExpand};
  }
  // A canvas exists in the world pool's scene too, but its copies must stay at the root.
  static engine::Node* ExpectedParent(engine::Node*) { return nullptr; }
};
template <>
struct Items<UIPool> {
  // The fields are filled by position, and the canvas comes second, right after the template.
  static UIObjectPoolItem Make(const ItemSpec& s, engine::Node* canvas) {
    return {s.objectToPool, canvas, s.amountToPool, s.shouldExpand};
  }
  static engine::Node* ExpectedParent(engine::Node* canvas) { return canvas; }
};

// Every TYPED_TEST on this fixture runs once for Pool and once for UIPool. The base class depends
// on the type parameter, so the tests must reach its members through this->.
template <class P>
class PoolBehaviour : public ::testing::Test {
 protected:
  // The items are added while the scene is being built, and the copies exist as soon as LoadScene
  // returns, with no frame needed. Calling it again loads a new scene and repoints pool and
  // canvas, so nodes from the earlier build must not be used any more.
  P& Build(const std::vector<ItemSpec>& specs) {
    t.LoadScene([&](engine::World& w) {
      canvas = &w.CreateNode("Canvas");
      pool = &w.CreateNode("Pools").AddComponent<P>();
      for (const ItemSpec& s : specs) pool->itemsToPool.push_back(Items<P>::Make(s, canvas));
    });
    return *pool;
  }
  // Takes a copy and puts it to use, as a caller would.
  engine::Node* Take(const std::string& name) {
    // The pool tells a copy in use by its active flag. Without the activation below, the next call
    // would be given the same copy again.
    engine::Node* copy = pool->GetPooledObject(name);
    if (copy) {
      EXPECT_FALSE(copy->active()) << "a pool hands out inactive copies";
      copy->SetActive(true);
    }
    return copy;
  }

  testing_support::TestEngine t;
  engine::Node* canvas = nullptr;
  P* pool = nullptr;
};

using PoolTypes = ::testing::Types<Pool, UIPool>;
struct PoolTypeNames {
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, Pool> ? "WorldPool" : "ScreenPool";
  }
};
TYPED_TEST_SUITE(PoolBehaviour, PoolTypes, PoolTypeNames);

TYPED_TEST(PoolBehaviour, CreationMakesInactiveCopiesNamedLikeTheirTemplatesUnderTheRightParent) {
  auto& built = this->Build({{MakeTemplate("Hit"), 2, false}, {MakeTemplate("Upgrade"), 1, false}});
  EXPECT_EQ(TypeParam::Instance(), &built);
  ASSERT_EQ(built.pooledObjects.size(), 3u);
  std::vector<std::string> names;
  for (const auto& h : built.pooledObjects) {
    engine::Node* copy = h.Get();
    ASSERT_NE(copy, nullptr);
    names.push_back(copy->name());
    EXPECT_FALSE(copy->active());
    EXPECT_EQ(copy->parent(), Items<TypeParam>::ExpectedParent(this->canvas));
    EXPECT_EQ(copy->transform().localPosition(), engine::Vec3(1, 2, 3));
  }
  // Copies are made item by item in list order: two of "Hit", then one of "Upgrade".
  EXPECT_EQ(names, (std::vector<std::string>{"Hit", "Hit", "Upgrade"}));
}

struct ExhaustedCase {
  bool shouldExpand;
  bool expectCopy;
};

TYPED_TEST(PoolBehaviour, WithEveryCopyInUseOnlyAnExpandableItemGrows) {
  for (ExhaustedCase c : {ExhaustedCase{true, true}, ExhaustedCase{false, false}}) {
    SCOPED_TRACE(c.shouldExpand ? "expandable" : "fixed");
    this->Build({{MakeTemplate("Hit"), 2, c.shouldExpand}});
    ASSERT_NE(this->Take("Hit"), nullptr);
    ASSERT_NE(this->Take("Hit"), nullptr);
    // Asks the pool directly instead of through Take, so the new copy is still inactive when its
    // state is checked below.
    engine::Node* extra = this->pool->GetPooledObject("Hit");
    EXPECT_EQ(extra != nullptr, c.expectCopy);
    // Both copies are in use at this point, so an expandable item grows from 2 to 3 while a fixed
    // one stays at 2 and returns null.
    EXPECT_EQ(this->pool->pooledObjects.size(), c.expectCopy ? 3u : 2u);
    if (extra) {
      EXPECT_EQ(extra->name(), "Hit");
      EXPECT_FALSE(extra->active());
      EXPECT_EQ(extra->parent(), Items<TypeParam>::ExpectedParent(this->canvas));
    }
    // An unknown name gives null even when the pool's item is expandable, as there is no template
    // to copy.
    EXPECT_EQ(this->pool->GetPooledObject("Nothing"), nullptr);
  }
}

TYPED_TEST(PoolBehaviour, ACopyItsUserDeactivatesIsHandedOutAgain) {
  this->Build({{MakeTemplate("Hit"), 2, false}});
  engine::Node* a = this->Take("Hit");
  engine::Node* b = this->Take("Hit");
  ASSERT_NE(a, b);
  // b stays active, so a is the only copy that the pool can return.
  a->SetActive(false);
  EXPECT_EQ(this->pool->GetPooledObject("Hit"), a);
}

TYPED_TEST(PoolBehaviour, ItemsSharingATemplateNameServeInListOrderAndOnlyTheFirstExpandableGrows) {
  // The first two calls use up the ready copies of "first" and "second". The next two find none
  // free and grow "second", the first expandable item, so "third", which starts with no copies, is
  // never reached.
  this->Build({{MakeTemplate("Hit", "first"), 1, false},
               {MakeTemplate("Hit", "second"), 1, true},
               {MakeTemplate("Hit", "third"), 0, true}});
  std::vector<std::string> tags;
  for (int i = 0; i < 4; ++i) {
    engine::Node* copy = this->Take("Hit");
    ASSERT_NE(copy, nullptr);
    tags.push_back(copy->tag());
  }
  EXPECT_EQ(tags, (std::vector<std::string>{"first", "second", "second", "second"}));
}

TYPED_TEST(PoolBehaviour, ACopySomeoneDestroyedIsForgotten) {
  this->Build({{MakeTemplate("Hit"), 2, false}});
  engine::Node* a = this->pool->GetPooledObject("Hit");
  this->t.world().Destroy(*a);
  this->t.Step();
  engine::Node* b = this->pool->GetPooledObject("Hit");
  ASSERT_NE(b, nullptr);
  // Asking for a copy leaves only the living one in the list. The item is fixed, so the lost copy
  // is not replaced, and once b is active the pool has nothing left to give.
  EXPECT_EQ(this->pool->pooledObjects.size(), 1u);
  b->SetActive(true);
  EXPECT_EQ(this->pool->GetPooledObject("Hit"), nullptr);
}

TYPED_TEST(PoolBehaviour, ItemsWithoutATemplateOrWithANegativeCountAreReportedAndTheRestIsPooled) {
  // Drops lines captured earlier, so the count of two below belongs to this test alone.
  engine::Log::ClearCaptured();
  this->Build({{nullptr, 3, true}, {MakeTemplate("Hit"), -2, false}, {MakeTemplate("Upgrade"), 1, false}});
  EXPECT_EQ(this->pool->pooledObjects.size(), 1u);
  EXPECT_NE(this->pool->GetPooledObject("Upgrade"), nullptr);
  std::vector<std::string> lines;
  // Keeps only lines about the item list, since other messages may be captured as well. The number
  // in brackets is the item's position in the list, counted from 0.
  for (const auto& line : engine::Log::Captured())
    if (line.message.find("itemsToPool[") != std::string::npos) lines.push_back(line.message);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("itemsToPool[0] has no objectToPool"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("itemsToPool[1] ('Hit') has amountToPool -2"), std::string::npos) << lines[1];
}

// The newest pool takes over Instance as soon as it is added, without a frame. Destroying it
// leaves Instance null: it does not fall back to the first pool, although that one still exists.
TEST(PoolInstance, IsThePoolCreatedLastAndEmptiesWithIt) {
  testing_support::TestEngine t;
  Pool* first = nullptr;
  t.LoadScene([&](engine::World& w) { first = &w.CreateNode("first").AddComponent<Pool>(); });
  ASSERT_EQ(Pool::Instance(), first);
  Pool& second = t.world().CreateNode("second").AddComponent<Pool>();
  EXPECT_EQ(Pool::Instance(), &second);
  t.world().Destroy(second.node());
  t.Step();
  EXPECT_EQ(Pool::Instance(), nullptr);
}

TEST(PoolInstance, BelongsToItsWorld) {
  testing_support::TestEngine t;
  UIPool* mine = nullptr;
  t.LoadScene([&](engine::World& w) { mine = &w.CreateNode("screen").AddComponent<UIPool>(); });
  ASSERT_EQ(UIPool::Instance(), mine);
  {
    // A second engine lives only inside this block. While its world is the current one Instance
    // answers for that world, null at first and then its own pool; when the block ends, the outer
    // world's pool is returned again.
    testing_support::TestEngine other;
    other.LoadScene([](engine::World&) {});
    EXPECT_EQ(UIPool::Instance(), nullptr) << "a pool of another world is never handed out";
    UIPool& theirs = other.world().CreateNode("screen").AddComponent<UIPool>();
    EXPECT_EQ(UIPool::Instance(), &theirs);
  }
  EXPECT_EQ(UIPool::Instance(), mine) << "the torn-down world took its pool with it";
}

}  // namespace
