// The joystick's picture, drawn from the stored value while fingers steer a full-screen touch area:
// where it puts the joystick's centre, the base's and knob's sizes, turn and place on screen, and
// showing them only while the joystick is held.
#include <gtest/gtest.h>

#include <array>

#include "JoystickFixture.h"
#include "engine/core/Quaternion.h"
#include "input/TwoAxisGestureDetection.h"
#include "input/UIJoystick.h"

namespace input_test {
namespace {

using ZelvoGames::Internal::VirtualInput::TwoAxisGestureDetection;
using ZelvoGames::Internal::VirtualInput::UIJoystick;

class Picture : public JoystickTest {
 protected:
  // The picture inside the area, anchored at its centre at local `at`; base and knob as its
  // children, siblings of each other.
  UIJoystick& AddPicture(engine::Node& area, Vec2 at, bool autoHide = false, float handlePosition = 1) {
    engine::World::Batch batch(t.world());
    engine::Node& node = t.world().CreateNode("Joystick", &area);
    node.AddComponent<engine::RectTransform>().SetAnchoredPosition(at);
    base = &Part("Base", node);
    knob = &Part("Knob", node);
    auto& picture = node.AddComponent<UIJoystick>();
    picture.joystickData = data.get();
    picture.background = base;
    picture.handle = knob;
    picture.autoHide = autoHide;
    picture.handlePosition = handlePosition;
    return picture;
  }
  engine::RectTransform& Part(const char* name, engine::Node& parent) {
    engine::Node& node = t.world().CreateNode(name, &parent);
    auto& rect = node.AddComponent<engine::RectTransform>();
    node.AddComponent<engine::Image>().raycastTarget = false;
    return rect;
  }
  static Vec2 ScreenCentre(const engine::RectTransform& rect) {
    std::array<engine::Vec3, 4> c = rect.worldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }

  engine::RectTransform* base = nullptr;
  engine::RectTransform* knob = nullptr;
};

TEST_F(Picture, PutsTheJoysticksCentreWhereItWasLaidOutAndDrawsTheBaseAndKnobFromTheRadius) {
  Author(Authored(100, 30));
  auto& area = AddArea();
  AddPicture(area.node(), {0, -150});
  EXPECT_EQ(Stored().positionInRect, (Vec2{0, -150}));
  EXPECT_EQ(Stored().radius, 100) << "the rest of the value is kept";
  EXPECT_EQ(base->sizeDelta(), (Vec2{200, 200}));  // 2 × radius
  EXPECT_EQ(knob->sizeDelta(), (Vec2{150, 150}));  // radius × handleSize 1.5
  // Turned 30° about the screen normal: +x towards +y.
  engine::Vec3 x = base->transform().localRotation() * engine::Vec3{1, 0, 0};
  EXPECT_NEAR(x.x, 0.8660254f, kTolerance);
  EXPECT_NEAR(x.y, 0.5f, kTolerance);
  EXPECT_TRUE(Near(ScreenCentre(*knob), kScreenCentre + Vec2{0, -150}));
}

TEST_F(Picture, MovesTheKnobWithTheStoredJoystickScaledByHandlePosition) {
  auto& area = AddArea();
  AddPicture(area.node(), {0, -150}, false, 0.5f);
  Down({30, -110});  // (30, 40) from the centre: joystick (0.3, 0.4)
  ASSERT_TRUE(Near(Stored().joystick, {0.3f, 0.4f}));
  // 0.5 × joystick × radius 100 from the picture's centre.
  engine::Vec3 knobAt = knob->localPosition();
  EXPECT_TRUE(Near({knobAt.x, knobAt.y}, {15, 20})) << knobAt.ToString();
  EXPECT_TRUE(Near(ScreenCentre(*knob), kScreenCentre + Vec2{15, -130}));
  Move({0, -400});  // straight down, past the rim: joystick (0, −1)
  knobAt = knob->localPosition();
  EXPECT_TRUE(Near({knobAt.x, knobAt.y}, {0, -50})) << knobAt.ToString();
}

TEST_F(Picture, FollowsAFloatingCentreToThePress) {
  auto& area = AddArea([](TwoAxisGestureDetection& d) { d.floating = true; });
  auto& picture = AddPicture(area.node(), {0, -150});
  Down({200, 100});  // far from (0, −150): the centre jumps there
  EXPECT_EQ(Stored().positionInRect, (Vec2{200, 100}));
  EXPECT_TRUE(Near(ScreenCentre(*engine::RectTransform::Of(picture.node())), kScreenCentre + Vec2{200, 100}));
  EXPECT_TRUE(Near(ScreenCentre(*knob), kScreenCentre + Vec2{200, 100}));
}

TEST_F(Picture, AutoHideShowsBaseAndKnobOnlyWhileTheJoystickIsHeld) {
  auto& area = AddArea([](TwoAxisGestureDetection& d) { d.floating = true; });
  AddPicture(area.node(), {0, -150}, true);
  EXPECT_FALSE(base->node().active());
  EXPECT_FALSE(knob->node().active());
  Down({100, 0});
  EXPECT_TRUE(base->node().active());
  EXPECT_TRUE(knob->node().active());
  Move({150, 0});
  EXPECT_TRUE(knob->node().active());
  Up({150, 0});
  EXPECT_FALSE(base->node().active());
  EXPECT_FALSE(knob->node().active());
}

TEST_F(Picture, StopsFollowingWhileDisabledAndCatchesUpWhenEnabledAgain) {
  auto& area = AddArea();
  auto& picture = AddPicture(area.node(), {0, 0}, true);
  picture.SetEnabled(false);
  Down({50, 0});
  EXPECT_FALSE(knob->node().active()) << "a disabled picture does not listen";
  EXPECT_EQ(knob->localPosition(), (engine::Vec3{0, 0, 0}));
  picture.SetEnabled(true);
  EXPECT_TRUE(knob->node().active());
  EXPECT_TRUE(Near({knob->localPosition().x, knob->localPosition().y}, {50, 0}));
  Up({50, 0});
  EXPECT_FALSE(knob->node().active());
}

}  // namespace
}  // namespace input_test
