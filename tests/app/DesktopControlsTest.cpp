// Windowed runs steer with the keyboard through the joystick's touch area on the lower left of the
// picture, and the area follows the picture's size.
#include <gtest/gtest.h>

#include "DesktopControls.h"
#include "engine/platform/Input.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::Key;

void Press(InputEvent::Type type, Key key) {
  InputEvent e;
  e.type = type;
  e.key = key;
  Input::Instance().Inject(e);
  Input::Instance().BeginFrame();
}

TEST(DesktopControls, KeysDragAVirtualPointerOnTheLowerLeftOfThePicture) {
  Input::Instance().Reset();
  {
    DesktopControls controls;
    struct Case {
      int width, height;
    } sizes[] = {{1280, 720}, {640, 1136}};  // a landscape window, then a portrait one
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
      Press(InputEvent::Type::KeyUp, Key::D);
      Input::Instance().BeginFrame();
    }
    controls.Fit(0, 0);  // a minimised window keeps the last area
    EXPECT_GT(controls.joystick().areaCentre().x, 0);
  }
  Input::Instance().Reset();
}

}  // namespace
