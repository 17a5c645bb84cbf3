// Loading clean content: a scene with every value kind, wiring across nodes and to assets,
// template instances with overrides, template fields, and asset folders through Resources.
#include <gtest/gtest.h>

#include <algorithm>

#include "ContentTestSupport.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/SceneList.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "support/TestEngine.h"

namespace content_test {
namespace {

using engine::Node;
using engine::content::SceneList;

class ContentLoadTest : public ContentRootTest {
 protected:
  ContentLoadTest() : ContentRootTest(FixtureRoot("good")) {}

  // Loads the main scene into the engine's world and returns its top-level nodes by name.
  Node& Root(const std::string& name) {
    for (const auto& r : t.world().roots())
      if (r->name() == name) return *r;
    ADD_FAILURE() << "no root named " << name;
    return *t.world().roots().front();
  }
  void LoadMain() {
    auto loaded = loader().LoadScene("scenes/Main.scene.json", t.world());
    ASSERT_TRUE(loaded.ok()) << ::testing::PrintToString(Texts(loaded.errors));
    ASSERT_EQ(loaded.roots.size(), 4u);
  }
  Stash* StashNamed(const std::string& name) {
    for (Stash* s : engine::Resources::LoadAll<Stash>("data"))
      if (s->name() == name) return s;
    return nullptr;
  }

  testing_support::TestEngine t;
};

TEST_F(ContentLoadTest, SceneListRegistersTheScenesAndTheSceneRunsItsWiring) {
  auto errors = SceneList::Register(t.engine.scenes());
  ASSERT_TRUE(errors.empty()) << ::testing::PrintToString(Texts(errors));
  ASSERT_EQ(t.engine.scenes().sceneCount(), 2);
  EXPECT_EQ(t.engine.scenes().sceneName(0), "Main");
  EXPECT_EQ(t.engine.scenes().sceneName(1), "Second");

  ASSERT_TRUE(t.engine.scenes().LoadSceneNow(0));
  t.Step();

  auto* receiver = Root("Receiver").GetComponent<Receiver>();
  ASSERT_NE(receiver, nullptr);
  // onFire in file order, then onScore passing the gadget's count through to Scale(int).
  EXPECT_EQ(receiver->calls,
            (std::vector<std::string>{"Ping()", "Scale(int 3)", "Scale(float 0.500000)", "SetTitle(hi)",
                                      "SetFlag(true)", "TakeNode(Child)", "Scale(int 7)"}));
  EXPECT_EQ(StashNamed("Coins")->amount, 6) << "the call wired to the asset ran once";
  auto* gadget = Root("Gadget").GetComponent<Gadget>();
  EXPECT_EQ(gadget->onFire.entries().front().label, "Receiver.Ping");
  EXPECT_EQ(gadget->onFire.entries().back().label, "Stash.Bump");

  // Loading the scene again builds it afresh from the file.
  ASSERT_TRUE(t.engine.scenes().LoadSceneNow(1));
  ASSERT_EQ(t.world().roots().size(), 1u);
  EXPECT_EQ(t.world().roots().front()->name(), "Lonely");
}

TEST_F(ContentLoadTest, FieldsOfEveryKindAndTheNodeKeys) {
  LoadMain();
  Node& node = Root("Gadget");
  EXPECT_EQ(node.layer(), 8);
  EXPECT_EQ(node.tag(), "Player");
  EXPECT_EQ(node.transform().localPosition(), engine::Vec3(1, 2, 3));
  EXPECT_NEAR(node.transform().localEulerAngles().y, 90.0f, 1e-3);
  EXPECT_EQ(node.transform().localScale(), engine::Vec3(2, 2, 2));
  ASSERT_EQ(node.childCount(), 1u);
  Node& child = *node.child(0);
  EXPECT_FALSE(child.active());

  const Gadget& g = *node.GetComponent<Gadget>();
  EXPECT_TRUE(g.flag);
  EXPECT_EQ(g.count, 7);
  EXPECT_EQ(g.small, 255);
  EXPECT_FLOAT_EQ(g.speed, 2.5f);
  EXPECT_DOUBLE_EQ(g.precise, 0.125);
  EXPECT_EQ(g.title, "hello");
  EXPECT_EQ(g.v2, engine::Vec2(1, 2));
  EXPECT_EQ(g.v3, engine::Vec3(1, 0, 3)) << "fields left out of an object keep their defaults";
  EXPECT_EQ(g.q, engine::Quat(0, 0, 0, 1));
  EXPECT_EQ(g.color, engine::Color(0.5f, 0.25f, 1, 1)) << "[r, g, b] keeps the default alpha";
  EXPECT_EQ(g.mood, Mood::Angry);
  EXPECT_EQ(g.numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(g.secret, 0);

  ASSERT_EQ(g.waypoints.size(), 2u);
  EXPECT_EQ(g.waypoints[0].label, "a");
  EXPECT_EQ(g.waypoints[0].count, 2);
  EXPECT_EQ(g.waypoints[0].offset, engine::Vec3(0, 1, 0));
  EXPECT_EQ(g.waypoints[0].target.Get(), &Root("Receiver")) << "a handle inside a record of a list";
  ASSERT_TRUE(g.waypoints[0].prefab);
  EXPECT_EQ(g.waypoints[0].prefab->name(), "Spark");
  EXPECT_EQ(g.waypoints[1].label, "b");
  EXPECT_FALSE(g.waypoints[1].target.WasSet());

  EXPECT_EQ(g.target.Get(), &child) << "a node declared after the field that refers to it";
  EXPECT_EQ(g.receiver.Get(), Root("Receiver").GetComponent<Receiver>());
  ASSERT_NE(g.stash.Get(), nullptr);
  EXPECT_EQ(g.stash.Get(), StashNamed("Coins")) << "the scene and Resources share one asset object";
}

TEST_F(ContentLoadTest, TemplateInstancesAreFreshCopiesWithTheirOverrides) {
  LoadMain();
  Node& hit1 = Root("Hit1");
  Node& hit2 = Root("Hit");  // no "name" in the instance: the template root's
  EXPECT_EQ(hit1.transform().localPosition(), engine::Vec3(5, 0, 0));

  Node* arm1 = hit1.Find("Body/Arm");
  Node* arm2 = hit2.Find("Body/Arm");
  ASSERT_TRUE(arm1 && arm2);
  auto* gadget1 = arm1->GetComponent<Gadget>();
  auto* gadget2 = arm2->GetComponent<Gadget>();
  // References inside a template point into the same copy.
  EXPECT_EQ(gadget1->receiver.Get(), hit1.GetComponent<Receiver>());
  EXPECT_EQ(gadget2->receiver.Get(), hit2.GetComponent<Receiver>());
  EXPECT_EQ(gadget1->target.Get(), arm1);
  // Overrides reach a nested node and the root, and read this scene's ids.
  EXPECT_EQ(gadget1->count, 1);
  EXPECT_EQ(gadget2->count, 42);
  EXPECT_EQ(gadget2->target.Get(), &Root("Receiver"));
  EXPECT_TRUE(hit1.GetComponent<Receiver>()->enabled());
  EXPECT_FALSE(hit2.GetComponent<Receiver>()->enabled());

  // The nested template instance keeps its own root and takes the instance's position.
  Node* spark = hit1.Find("Spark");
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(spark->tag(), "Effect");
  EXPECT_EQ(spark->transform().localPosition(), engine::Vec3(0, 1, 0));

  t.Step();
  // Each copy's wiring calls its own root, never the other copy or the cached template.
  EXPECT_EQ(hit1.GetComponent<Receiver>()->calls, (std::vector<std::string>{"Ping()"}));
  EXPECT_EQ(hit2.GetComponent<Receiver>()->calls, (std::vector<std::string>{"Ping()"}));
  auto cached = loader().LoadTemplate("templates/Hit.template.json");
  ASSERT_TRUE(cached);
  EXPECT_TRUE(cached->GetComponent<Receiver>()->calls.empty());
}

TEST_F(ContentLoadTest, TemplateFieldsShareOneCachedTreeOutsideAnyWorld) {
  LoadMain();
  const Gadget& g = *Root("Gadget").GetComponent<Gadget>();
  std::vector<engine::content::ContentError> errors;
  auto cached = loader().LoadTemplate("templates/Hit.template.json", &errors);
  EXPECT_TRUE(errors.empty());
  ASSERT_TRUE(g.prefab);
  EXPECT_EQ(g.prefab, cached);
  EXPECT_EQ(cached->world(), nullptr);
  EXPECT_EQ(cached->name(), "Hit");

  Node& copy = t.world().Instantiate(*g.prefab);
  EXPECT_EQ(copy.name(), "Hit(Clone)");
  ASSERT_NE(copy.Find("Body/Arm"), nullptr);
  EXPECT_EQ(copy.Find("Body/Arm")->GetComponent<Gadget>()->count, 1);
}

// Unloading the resources also drops the cached templates that point at their assets: a template
// read afterwards holds the folder's new objects, never a handle to the old ones.
TEST_F(ContentLoadTest, ATemplateReadAfterTheResourcesAreUnloadedHoldsTheirNewAssets) {
  auto first = loader().LoadTemplate("templates/Keeper.template.json");
  ASSERT_TRUE(first);
  ASSERT_NE(first->GetComponent<Gadget>()->stash.Get(), nullptr);
  EXPECT_EQ(first->GetComponent<Gadget>()->stash.Get(), StashNamed("Coins"));

  engine::Resources::UnloadAll();
  auto again = loader().LoadTemplate("templates/Keeper.template.json");
  ASSERT_TRUE(again);
  EXPECT_NE(again, first) << "read anew";
  Stash* coins = again->GetComponent<Gadget>()->stash.Get();
  ASSERT_NE(coins, nullptr) << "the old template's asset is gone; the new one has the reloaded one";
  EXPECT_EQ(coins, StashNamed("Coins"));
}

TEST_F(ContentLoadTest, AssetFoldersLoadThroughResourcesEnabledOnce) {
  std::vector<std::string> names;
  for (Stash* s : engine::Resources::LoadAll<Stash>("data")) names.push_back(s->name());
  // Sorted file order (data/legacy.json is another loader's), then file order.
  EXPECT_EQ(names, (std::vector<std::string>{"Gems", "Coins", "Keys"}));
  EXPECT_TRUE(engine::Resources::Errors("data").empty())
      << ::testing::PrintToString(engine::Resources::Errors("data"));
  Stash* coins = StashNamed("Coins");
  EXPECT_EQ(coins->amount, 5);
  EXPECT_EQ(coins->label, "coins");
  EXPECT_EQ(coins->other.Get(), StashNamed("Gems")) << "a reference to another file of the same folder";
  EXPECT_EQ(coins->enabledCount, 1);

  LoadMain();  // refers to the folder again: same objects, not enabled again
  EXPECT_EQ(coins->enabledCount, 1);
  EXPECT_EQ(Root("Gadget").GetComponent<Gadget>()->stash.Get(), coins);
}

}  // namespace
}  // namespace content_test
