// Runs with input steer with the keyboard through the joystick's touch area: the level's own area
// when the area finder gives one, else a fixed rectangle on the lower left of the picture that
// follows the picture's size.
#include <gtest/gtest.h>

#include <cmath>

#include "DesktopControls.h"
#include "engine/platform/Input.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/LogCapture.h"
#include "support/TestEngine.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::Key;

// Injected events wait until BeginFrame, so this starts the frame in which the key changes. The
// joystick's answer to the key arrives through Input as well, which is why the tests call
// BeginFrame once more before they look at the pointer.
void Press(InputEvent::Type type, Key key) {
  InputEvent e;
  e.type = type;
  e.key = key;
  Input::Instance().Inject(e);
  Input::Instance().BeginFrame();
}

TEST(DesktopControls, KeysDragAVirtualPointerOnTheLowerLeftOfThePicture) {
  // Input is one instance for the whole process, so state left by other tests is cleared first.
  // The inner scope ends the controls' life before the closing Reset.
  Input::Instance().Reset();
  {
    DesktopControls controls;
    struct Case {
      int width, height;
    } sizes[] = {{1280, 720}, {640, 1136}};  // a landscape window, then a portrait one
    // The same controls go through both sizes, so the second Fit must move the area and not merely
    // set it up; the bounds are relative to each size, e.g. x below 640 and then below 320.
    for (const Case& size : sizes) {
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
      controls.Fit(size.width, size.height);
      Press(InputEvent::Type::KeyDown, Key::D);
      Input::Instance().BeginFrame();  // the press, then the drag
      const engine::PointerState* p = Input::Instance().FindPointer(controls.joystick().pointerId());
      ASSERT_NE(p, nullptr);
      const engine::Vec2 centre = controls.joystick().areaCentre();
      EXPECT_LT(centre.x, size.width * 0.5f) << "left half";
      EXPECT_LT(centre.y, size.height * 0.5f) << "lower half (lower-left origin)";
      EXPECT_GT(p->position.x, centre.x) << "D steers right";
      EXPECT_NEAR(p->position.y, centre.y, 1e-3f);
      EXPECT_LT(p->position.x, size.width * 0.5f) << "the full deflection stays on the area's side";
      // Lets go before the next size, so that its press starts afresh at the new centre.
      Press(InputEvent::Type::KeyUp, Key::D);
      Input::Instance().BeginFrame();
    }
    controls.Fit(0, 0);  // a minimised window keeps the last area
    EXPECT_GT(controls.joystick().areaCentre().x, 0);
  }
  Input::Instance().Reset();
}

TEST(DesktopControls, TheAreaFinderPlacesTheAreaAndTheFixedRectangleStandsInWhenItFindsNone) {
  Input::Instance().Reset();
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  // Clears the memory of messages that are logged once, or a warning already given by another test
  // would be missing from the count at the end.
  engine::Log::ForgetOnce();
  {
    DesktopControls controls;
    std::optional<DesktopControls::Area> found;
    int calls = 0;
    // The finder reads `found` by reference, so each assignment below changes what the next Fit
    // gets. It starts empty, which stands for a scene without an area.
    controls.SetAreaFinder([&](int width, int height) {
      ++calls;
      EXPECT_EQ(width, 1280);
      EXPECT_EQ(height, 720);
      return found;
    });
    const engine::DesktopJoystick& joystick = controls.joystick();
    const DesktopControls::Area fixed = DesktopControls::FixedArea(1280, 720);

    controls.Fit(1280, 720);  // no area in the scene yet
    EXPECT_EQ(joystick.areaCentre(), fixed.lowerLeft + fixed.size * 0.5f);
    // The fixed radius is 12% of the picture's height, 86.4 pixels at 720.
    EXPECT_FLOAT_EQ(joystick.radius(), 720 * 0.12f);

    found = DesktopControls::Area{{900, 100}, {200, 300}, 0};  // radius 0: the fixed rectangle's
    controls.Fit(1280, 720);
    // The centre is the corner plus half the size: (900 + 100, 100 + 150).
    EXPECT_EQ(joystick.areaCentre(), engine::Vec2(1000, 250));
    EXPECT_FLOAT_EQ(joystick.radius(), fixed.radius);
    found->radius = 40;
    controls.Fit(1280, 720);
    EXPECT_FLOAT_EQ(joystick.radius(), 40) << "asked every frame: the area follows the layout";
    EXPECT_EQ(calls, 3);

    Press(InputEvent::Type::KeyDown, Key::A);
    Input::Instance().BeginFrame();
    const engine::PointerState* p = Input::Instance().FindPointer(joystick.pointerId());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->pressPosition, engine::Vec2(1000, 250)) << "pressed at the found area's centre";
    EXPECT_EQ(p->position, engine::Vec2(960, 250)) << "A drags one radius left";
    Press(InputEvent::Type::KeyUp, Key::A);

    // A zero width, a coordinate that is not a number and an infinite radius are each refused.
    // Each is fitted twice, so six calls must leave three warnings.
    for (DesktopControls::Area bad :
         {DesktopControls::Area{{0, 0}, {0, 10}, 0}, DesktopControls::Area{{NAN, 0}, {10, 10}, 0},
          DesktopControls::Area{{0, 0}, {10, 10}, INFINITY}}) {
      found = bad;
      controls.Fit(1280, 720);
      controls.Fit(1280, 720);
      EXPECT_EQ(joystick.areaCentre(), fixed.lowerLeft + fixed.size * 0.5f) << bad.size.ToString();
    }
    EXPECT_EQ(log.lines.size(), 3u) << "each bad area said once, not every frame:\n" << log.All();
  }
  Input::Instance().Reset();
}

TEST(DesktopControls, AnOverlayElementGivesItsScreenRectangleAndItsRadiusInPixels) {
  engine::Screen::Reset();
  engine::Screen::SetSize(800, 600);
  testing_support::TestEngine test;
  engine::Node& canvasNode = test.world().CreateNode("Canvas");
  canvasNode.AddComponent<engine::RectTransform>();
  engine::Canvas& canvas = canvasNode.AddComponent<engine::Canvas>();
  canvas.constantScaleFactor = 2;  // two pixels per canvas unit
  engine::Node& areaNode = test.world().CreateNode("JoystickArea", &canvasNode);
  auto& area = areaNode.AddComponent<engine::RectTransform>();
  // With both anchors on the canvas's lower-left corner the size delta is the size itself, and the
  // position counts from that corner.
  area.SetAnchorMin({0, 0});
  area.SetAnchorMax({0, 0});
  area.SetSizeDelta({100, 80});
  area.SetAnchoredPosition({60, 40});  // the centre, from the lower-left corner
  test.Step();

  // Centre (60, 40) units = (120, 80) pixels; size (100, 80) units = (200, 160) pixels.
  std::optional<DesktopControls::Area> found = DesktopControls::AreaOf(area, 30);
  ASSERT_TRUE(found);
  // The corner is (120 - 100, 80 - 80) pixels; the radius scales likewise, 30 units to 60 pixels.
  EXPECT_EQ(found->lowerLeft, engine::Vec2(20, 0));
  EXPECT_EQ(found->size, engine::Vec2(200, 160));
  EXPECT_FLOAT_EQ(found->radius, 60);
  EXPECT_FLOAT_EQ(DesktopControls::AreaOf(area)->radius, 0) << "no radius: the fixed rectangle's";

  // No step follows the change: AreaOf looks at the render mode when it is called.
  canvas.renderMode = engine::Canvas::RenderMode::WorldSpace;
  EXPECT_FALSE(DesktopControls::AreaOf(area)) << "a world-space panel has no fixed place on screen";
  engine::Node& loose = test.world().CreateNode("Loose");
  EXPECT_FALSE(DesktopControls::AreaOf(loose.AddComponent<engine::RectTransform>())) << "no canvas";
  engine::Screen::Reset();
}

}  // namespace
