// The boss tag and the alert icons: the tag follows the boss with its offset and hides when told
// or when the boss goes; an icon sits on the screen border nearest its group, inset by 40 % of its
// size, hides while the group is on screen, and goes back to the pool after its scale-in and fade.
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Node.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "game/GameFixture.h"
#include "game/enemies/AlertIcon.h"
#include "game/enemies/BossTag.h"
#include "game/ui/UIPool.h"

namespace {

using engine::Node;
using engine::Vec3;

class BossTagTest : public GameFixture {
 protected:
  BossTagTest() {
    t.LoadScene([](engine::World&) {});
    // Built inactive and then activated, as a scene load creates it: wired before OnCreate.
    Node& root = t.world().CreateNode("Boss Tag");
    root.SetActive(false);
    tag = &root.AddComponent<BossTag>();
    text = &t.world().CreateNode("Boss Text", &root).AddComponent<engine::Text>();
    tag->text = text;
    root.SetActive(true);
    boss = &t.world().CreateNode("Boss");
    t.Step();
  }
  BossTag* tag = nullptr;
  engine::Text* text = nullptr;
  Node* boss = nullptr;
};

TEST_F(BossTagTest, FollowsTheBossWithItsOffsetUntilHidden) {
  EXPECT_EQ(&BossTag::Instance(), tag) << "the scene's own tag";
  EXPECT_FALSE(text->node().active()) << "hidden when created";

  boss->transform().SetPosition({4, 0, 2});
  tag->Init(boss, {0, 8, 0});
  EXPECT_TRUE(tag->isFollowing);
  EXPECT_TRUE(text->node().active());
  t.Step();
  EXPECT_EQ(tag->transform().position(), (Vec3{4, 8, 2}));
  boss->transform().SetPosition({-1, 0, 5});
  t.Step();
  EXPECT_EQ(tag->transform().position(), (Vec3{-1, 8, 5}));

  tag->Hide();
  boss->transform().SetPosition({9, 0, 9});
  t.Step();
  EXPECT_FALSE(text->node().active());
  EXPECT_EQ(tag->transform().position(), (Vec3{-1, 8, 5})) << "stays where it was";
}

TEST_F(BossTagTest, HidesWhenTheBossIsDestroyedWhileFollowed) {
  tag->Init(boss, {0, 8, 0});
  t.Step();
  t.world().Destroy(*boss);
  t.Frames(2);
  EXPECT_FALSE(tag->isFollowing);
  EXPECT_FALSE(text->node().active());
}

// An 800 × 600 screen, a camera at the origin looking along +z, an overlay canvas of the screen's
// size at scale 1, and a pool of one 100 × 100 icon on it.
class AlertIconTest : public GameFixture {
 protected:
  AlertIconTest() {
    engine::Screen::SetSize(800, 600);
    t.LoadScene([](engine::World&) {});
    Node& cameraNode = t.world().CreateNode("Main Camera");
    cameraNode.SetTag("MainCamera");
    cameraNode.AddComponent<engine::Camera>();
    canvas = &t.world().CreateNode("Alerts");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();

    auto iconTemplate = std::make_shared<Node>("GroupAlertIcon");
    auto& rect = iconTemplate->AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({100, 100});
    iconTemplate->AddComponent<engine::Image>();
    iconTemplate->AddComponent<AlertIcon>();
    Node& poolNode = t.world().CreateNode("UI Pool");
    poolNode.SetActive(false);
    poolNode.AddComponent<UIPool>().itemsToPool.push_back({iconTemplate, canvas, 1, false});
    poolNode.SetActive(true);
    group = &t.world().CreateNode("Group");
    t.Step();
  }
  ~AlertIconTest() override { engine::Screen::Reset(); }

  // Takes the icon from the pool and points it at the group, as a group does when dropped.
  AlertIcon& Alert() {
    Node* icon = UIPool::Instance()->GetPooledObject("GroupAlertIcon");
    EXPECT_NE(icon, nullptr);
    icon->SetActive(true);
    auto* alert = icon->GetComponent<AlertIcon>();
    alert->Init(group);
    return *alert;
  }

  Node* canvas = nullptr;
  Node* group = nullptr;
};

struct PlacementCase {
  const char* name;
  Vec3 group;  // world position; the camera sees z > 0
  bool shown;
  engine::Vec2 at;  // the icon's position on the canvas (centre origin)
};
void PrintTo(const PlacementCase& c, std::ostream* os) {
  *os << c.name;
}

class AlertIconPlacement : public AlertIconTest, public ::testing::WithParamInterface<PlacementCase> {};

// x = clamp(v.x, 0, 1) × 800 − 400, moved 40 inwards on the side it is off; likewise y with 600.
TEST_P(AlertIconPlacement, SitsOnTheBorderNearestTheGroupInsetBy40PercentOfItsSize) {
  const PlacementCase& c = GetParam();
  group->transform().SetPosition(c.group);
  AlertIcon& alert = Alert();
  t.Step();
  EXPECT_EQ(alert.uiOffset, (engine::Vec2{400, 300}));
  auto* image = alert.node().GetComponent<engine::Image>();
  EXPECT_EQ(image->enabled(), c.shown);
  if (!c.shown) return;
  const Vec3 at = alert.node().GetComponent<engine::RectTransform>()->localPosition();
  EXPECT_NEAR(at.x, c.at.x, 1e-3f);
  EXPECT_NEAR(at.y, c.at.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AlertIconPlacement,
    ::testing::Values(PlacementCase{"Left", {-100, 0, 10}, true, {-360, 0}},
                      PlacementCase{"Right", {100, 0, 10}, true, {360, 0}},
                      PlacementCase{"Top", {0, 100, 10}, true, {0, 260}},
                      PlacementCase{"Bottom", {0, -100, 10}, true, {0, -260}},
                      PlacementCase{"TopLeftCorner", {-100, 100, 10}, true, {-360, 260}},
                      // Straight behind: un-mirrored to the middle, shown at the bottom edge.
                      PlacementCase{"Behind", {0, 0, -10}, true, {0, -260}},
                      // Behind and to the right (mirrored it reads as left): the right corner.
                      PlacementCase{"BehindRight", {100, 0, -10}, true, {360, -260}},
                      PlacementCase{"OnScreen", {1, 1, 10}, false, {}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(AlertIconTest, ScalesInThenFadesAndReturnsToThePoolAfterAboutThreeAndAThirdSeconds) {
  group->transform().SetPosition({0, 0, 10});  // on screen: shows nothing, still times out
  AlertIcon& alert = Alert();
  Node& icon = alert.node();
  auto* image = icon.GetComponent<engine::Image>();
  EXPECT_EQ(icon.transform().localScale().x, 0);
  t.Frames(10);
  EXPECT_NEAR(icon.transform().localScale().x, 0.5f, 1e-3f) << "3 per second";
  t.Frames(20);
  EXPECT_EQ(icon.transform().localScale().x, 1);
  EXPECT_FALSE(image->enabled());
  // Scale-in: 20 frames to 1 (alpha 1 from then); fade: 3 s of 1/60 s frames, 180 more, so the
  // icon goes after 200 frames, 3.33 s.
  t.Frames(80);
  EXPECT_NEAR(image->color.a, 0.5f, 0.01f) << "90 frames into the fade";
  t.Frames(80);  // 3.17 s since Init
  EXPECT_TRUE(icon.active());
  t.Frames(20);  // 3.5 s
  EXPECT_FALSE(icon.active());
  EXPECT_EQ(image->color.a, 0);
  EXPECT_EQ(UIPool::Instance()->GetPooledObject("GroupAlertIcon"), &icon) << "free again";
}

TEST_F(AlertIconTest, GoesBackToThePoolAtOnceWhenItsGroupIsDestroyed) {
  group->transform().SetPosition({-100, 0, 10});
  AlertIcon& alert = Alert();
  t.Step();
  EXPECT_TRUE(alert.node().GetComponent<engine::Image>()->enabled());
  t.world().Destroy(*group);
  t.Frames(2);
  EXPECT_FALSE(alert.node().active());
}

}  // namespace
