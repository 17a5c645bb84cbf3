#pragma once
// InputTest: a running engine with engine::Input installed and an 800×600 screen. JoystickTest adds
// a screen-space canvas (1 canvas unit = 1 pixel), an event system fed from engine::Input, and one
// joystick data asset (radius 100, the half-plane limit off). Touch areas are built on demand;
// fingers are injected into engine::Input and each helper runs one frame, so every value is read
// as gameplay reads it after that frame.
//
// Local coordinates: an area that fills the screen has its centre at the screen's centre
// (400, 300), so local (x, y) is screen (400 + x, 300 + y).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "databank/core/ResetDataBank.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphics/Image.h"
#include "input/JoystickData.h"
#include "input/JoystickInput.h"
#include "input/TwoAxisGestureDetection.h"
#include "support/InjectInput.h"
#include "support/SourceFolder.h"
#include "support/TestEngine.h"

namespace input_test {

using engine::Vec2;
using ZelvoGames::Internal::VirtualInput::JoystickData;
using ZelvoGames::Internal::VirtualInput::JoystickInput;

inline constexpr Vec2 kScreenCentre{400, 300};
inline constexpr float kTolerance = 1e-5f;

inline JoystickInput Authored(float radius = 100, float orientationAngle = -1, Vec2 centre = {},
                              Vec2 joystick = {}) {
  JoystickInput value;
  value.joystick = joystick;
  value.positionInRect = centre;
  value.radius = radius;
  value.orientationAngle = orientationAngle;
  return value;
}

inline bool Near(Vec2 a, Vec2 b, float tolerance = kTolerance) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

// The fixture folder beside this header.
inline std::filesystem::path FixtureRoot(const std::string& name) {
  return testing_support::SourceFolderOf(__FILE__) / "fixtures" / name;
}

// A running engine with engine::Input installed and an 800×600 screen; nothing in the world yet.
class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    ZelvoGames::Internal::DataBank::ResetDataBank();
    engine::Input::Instance().Reset();
    engine::Screen::Reset();
    engine::Screen::SetSize(800, 600);
    engine::Log::ForgetOnce();
    input = engine::InstallInput(t.engine);
  }
  ~InputTest() override {
    engine::Input::Instance().Reset();
    engine::Screen::Reset();
  }

  // One finger event at a point of the screen; Down, Move and Up below then run one frame.
  static void Send(engine::InputEvent::Type type, Vec2 screen, int finger = 0) {
    testing_support::InjectTouch(type, screen, finger);
  }

  testing_support::TestEngine t;
  engine::Subscription input;
};

class JoystickTest : public InputTest {
 protected:
  JoystickTest() {
    canvasNode = &t.world().CreateNode("Canvas");
    canvasNode->AddComponent<engine::RectTransform>();
    canvasNode->AddComponent<engine::Canvas>();
    events = &t.world().CreateNode("EventSystem").AddComponent<engine::EventSystem>();
    Author(Authored());
  }
  ~JoystickTest() override { t.world().DestroyImmediate(*canvasNode); }

  // The asset's authored value, made live as the engine does when it loads the asset.
  void Author(const JoystickInput& value, JoystickData* asset = nullptr) {
    JoystickData& target = asset ? *asset : *data;
    target.SetEditorValue(value);
    target.OnEnabled();
  }
  JoystickInput Stored(const JoystickData* asset = nullptr) const { return (asset ? *asset : *data).Value(); }

  // A touch area between the anchors (fractions of the screen; the whole screen by default) with a
  // transparent raycast target, configured before its creation step runs.
  template <class Detector = ZelvoGames::Internal::VirtualInput::TwoAxisGestureDetection>
  Detector& AddArea(std::type_identity_t<std::function<void(Detector&)>> configure = {},
                    Vec2 anchorMin = {0, 0}, Vec2 anchorMax = {1, 1}, const std::string& name = "TouchArea") {
    engine::World::Batch batch(t.world());
    engine::Node& node = t.world().CreateNode(name, canvasNode);
    auto& rect = node.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    node.AddComponent<engine::Image>().color = engine::Color(1, 1, 1, 0);
    auto& detector = node.AddComponent<Detector>();
    detector.joystickData = data.get();
    if (configure) configure(detector);
    return detector;
  }

  void Down(Vec2 local, int finger = 0) {
    Send(engine::InputEvent::Type::PointerDown, kScreenCentre + local, finger);
    t.Step();
  }
  void Move(Vec2 local, int finger = 0) {
    Send(engine::InputEvent::Type::PointerMove, kScreenCentre + local, finger);
    t.Step();
  }
  void Up(Vec2 local = {}, int finger = 0) {
    Send(engine::InputEvent::Type::PointerUp, kScreenCentre + local, finger);
    t.Step();
  }

  std::unique_ptr<JoystickData> data = std::make_unique<JoystickData>("Joystick");
  engine::Node* canvasNode = nullptr;
  engine::EventSystem* events = nullptr;
};

}  // namespace input_test
