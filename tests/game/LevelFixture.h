#pragma once
// The real level (content/, build index 0) in a clean game world, played through the input
// path: pointer and key events go into engine::Input and reach the game through the event system
// and the desktop joystick, as in the program. The picture is 1280×720 unless a case says otherwise.
//
//   LevelFixture::Load();            // in a case: registers every type, loads the level
//   Press({640, 360}); Frames(10); Release({640, 360});
//   TapOn(*buyButton);               // a finger on a HUD element

#include <gtest/gtest.h>

#include <string>

#include "artkit/ArtKitTypes.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/content/SceneList.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/DesktopJoystick.h"
#include "engine/platform/Input.h"
#include "engine/rendering/RenderingTypes.h"
#include "engine/rendering/Screen.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/graphics/Sprite.h"
#include "engine/vcam/VcamTypes.h"
#include "game/GameFixture.h"
#include "support/InjectInput.h"

class LevelFixture : public GameFixture {
 protected:
  LevelFixture() {
    engine::RegisterPhysicsTypes();
    engine::RegisterNavigationTypes();
    engine::RegisterRenderingTypes();
    engine::RegisterAnimationTypes();
    engine::RegisterVcamTypes();
    engine::RegisterUiTypes();
    engine::RegisterTweenTypes();
    artkit::RegisterArtKitTypes();
    engine::Sprite::RegisterSpriteLoader();
    engine::Input::Instance().Reset();
  }
  ~LevelFixture() override { engine::Input::Instance().Reset(); }

  // Loads build index 0 of the real content on a picture of width × height; any content error
  // fails the case.
  void Load(int width = 1280, int height = 720) {
    engine::Screen::SetSize(width, height);
    engine::Resources::SetContentRoot(SPINFORGE_TEST_CONTENT_DIR);
    auto errors = engine::content::SceneList::Register(
        t.engine.scenes(), engine::content::SceneList::kDefaultPath, engine::content::ContentLoader::Shared(),
        [](const std::string& scene, const std::vector<engine::content::ContentError>& found) {
          for (const auto& e : found) ADD_FAILURE() << scene << ": " << e.ToString();
        });
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    input = engine::InstallInput(t.engine);
    ASSERT_TRUE(t.engine.Start(0));
  }

  void Frames(int n) { t.Frames(n); }

  // A finger's events in screen pixels, lower-left origin (as engine::Input has them).
  static void Press(engine::Vec2 at, int finger = 0) {
    testing_support::InjectTouch(engine::InputEvent::Type::PointerDown, at, finger);
  }
  static void Move(engine::Vec2 at, int finger = 0) {
    testing_support::InjectTouch(engine::InputEvent::Type::PointerMove, at, finger);
  }
  static void Release(engine::Vec2 at, int finger = 0) {
    testing_support::InjectTouch(engine::InputEvent::Type::PointerUp, at, finger);
  }
  // A tap: down, one frame, up, one frame.
  void Tap(engine::Vec2 at) {
    Press(at);
    Frames(1);
    Release(at);
    Frames(1);
  }
  // A tap in the middle of a HUD element.
  void TapOn(const engine::Node& element) { Tap(testing_support::CentreOnScreen(element)); }

  engine::Subscription input;
};
