/*
 * Checks that the console's two value types are registered with the reflection registry under
 * their module and that their value field can be written through it. The test registers first,
 * since lookups by module or member depend on that, then writes through the found members into
 * local objects and reads the fields back directly.
 */
#include "console/ConsoleRegistration.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/JoystickData.h"
#include "console/ZoomSliderData.h"
#include "engine/reflection/Reflection.h"

namespace console_test {
namespace {

using engine::reflection::Registry;
using ZelvoGames::ZelvoConsole::JoystickData;
using ZelvoGames::ZelvoConsole::ZoomSliderData;

TEST(ConsoleRegistrationTest, ValueTypesAreInTheConsoleModuleWithTheirValueField) {
  ZelvoGames::ZelvoConsole::RegisterConsoleTypes();
  ZelvoGames::ZelvoConsole::RegisterConsoleTypes();  // a second call must not add anything

  const engine::reflection::Module* module = Registry::FindModule("ZelvoGames.ZelvoConsole");
  ASSERT_NE(module, nullptr);
  // Vector equality checks order and count as well, so a second registration that added the types
  // again would give four entries and fail here.
  EXPECT_EQ(module->types,
            (std::vector<rttr::type>{rttr::type::get<JoystickData>(), rttr::type::get<ZoomSliderData>()}));
  EXPECT_EQ(Registry::FullName(rttr::type::get<JoystickData>()), "ZelvoGames.ZelvoConsole.JoystickData");

  JoystickData stick;
  auto stickValue = Registry::FindMember(rttr::type::get<JoystickData>(), "value");
  ASSERT_TRUE(stickValue.has_value());
  EXPECT_TRUE(stickValue->Set(stick, engine::Vec2(0.5f, -0.5f)));
  EXPECT_EQ(stick.value, engine::Vec2(0.5f, -0.5f));

  ZoomSliderData zoom;
  auto zoomValue = Registry::FindMember(rttr::type::get<ZoomSliderData>(), "value");
  ASSERT_TRUE(zoomValue.has_value());
  EXPECT_EQ(Registry::Fields(rttr::type::get<ZoomSliderData>()).size(), 1u);
  EXPECT_TRUE(zoomValue->Set(zoom, 0.75));  // converted to the field's float
  EXPECT_EQ(zoom.value, 0.75f);
}

}  // namespace
}  // namespace console_test
