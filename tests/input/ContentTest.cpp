// The virtual-input types as content: a fixture scene with a floating touch area, its picture and
// a data-asset file, loaded through the content loader and steered by a finger.
#include <gtest/gtest.h>

#include <string>

#include "JoystickFixture.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Resources.h"
#include "engine/reflection/Reflection.h"
#include "input/InputTypes.h"
#include "input/UIJoystick.h"

namespace input_test {
namespace {

using engine::reflection::Registry;
using ZelvoGames::Internal::VirtualInput::TwoAxisGestureDetection;
using ZelvoGames::Internal::VirtualInput::UIJoystick;

class FromContent : public InputTest {
 protected:
  void SetUp() override {
    ZelvoGames::Internal::VirtualInput::RegisterInputTypes();
    engine::content::ContentLoader::RegisterResourceLoader();
    engine::Resources::UnloadAll();
    engine::Resources::SetContentRoot(FixtureRoot("joystick"));
  }
  void TearDown() override {
    if (engine::Node* hud = t.world().FindNode("HUD")) t.world().DestroyImmediate(*hud);
    engine::Resources::UnloadAll();
    engine::Resources::SetContentRoot({});
  }
};

TEST_F(FromContent, ALevelsJoystickLoadsFromItsFilesAndSteers) {
  auto loaded = engine::content::ContentLoader::Shared().LoadScene("scenes/Joystick.scene.json", t.world());
  for (const auto& e : loaded.errors) ADD_FAILURE() << e.ToString();
  ASSERT_TRUE(loaded.ok());
  auto assets = engine::Resources::LoadAll<JoystickData>("data");
  ASSERT_EQ(assets.size(), 1u);
  JoystickData& asset = *assets[0];
  EXPECT_EQ(asset.name(), "JoystickData");
  auto* area = t.world().FindFirstActive<TwoAxisGestureDetection>();
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->floating);
  EXPECT_EQ(area->damping, 0.25f);
  auto* picture = t.world().FindFirstActive<UIJoystick>();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->handleSize, 0.8f);
  // The authored value, with the centre where the picture was laid out.
  JoystickInput value = asset.Value();
  EXPECT_EQ(value.radius, 120);
  EXPECT_EQ(value.orientationAngle, -1);
  EXPECT_EQ(value.positionInRect, (Vec2{0, -20}));
  EXPECT_FALSE(picture->background->node().active()) << "hidden until pressed";

  // The area is the screen's lower half, centre (400, 150). A press far from the centre moves it
  // there; a drag of 60 aims at 0.5, of which damping 0.25 goes three quarters in that frame.
  Send(engine::InputEvent::Type::PointerDown, {700, 200});
  t.Step();
  EXPECT_EQ(asset.Value().positionInRect, (Vec2{300, 50}));
  EXPECT_TRUE(picture->background->node().active());
  Send(engine::InputEvent::Type::PointerMove, {760, 200});
  t.Step();
  EXPECT_TRUE(Near(asset.Value().joystick, {0.375f, 0})) << asset.Value().joystick.ToString();
  EXPECT_TRUE(Near({picture->handle->localPosition().x, picture->handle->localPosition().y}, {45, 0}));
  Send(engine::InputEvent::Type::PointerUp, {760, 200});
  t.Step();
  EXPECT_FALSE(asset.Value().active);
  EXPECT_FALSE(picture->handle->node().active());
}

TEST_F(FromContent, TheTouchAreasFieldsCarryTheirHelpTexts) {
  rttr::type area = Registry::FindType("TwoAxisGestureDetection");
  ASSERT_TRUE(area.is_valid());
  auto help = [&](const char* field) {
    auto member = Registry::FindMember(area, field);
    return member && member->authored ? member->Help().value_or("") : std::string("(not authored)");
  };
  EXPECT_EQ(help("autoReset"), "Automatically reset the position of the joystick when not used.");
  EXPECT_EQ(help("floating"), "Center the joystick to where the user pressed.");
  EXPECT_EQ(help("useDelta"),
            "Only use the delta of the cursor position and not the center of the joystick.");
  EXPECT_EQ(help("damping"), "Apply damping to the joystick value.");
  EXPECT_EQ(help("dynamic"), "Move the center of the joystick automatically if touch is out of bounds.");
  EXPECT_EQ(help("previousPosition"), "(not authored)");
  EXPECT_TRUE(Registry::FindType("JoystickInputDataAccessor").is_valid());
}

}  // namespace
}  // namespace input_test
