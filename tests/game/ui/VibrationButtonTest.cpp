// The vibration switch: the first run's default, a touch on the button, the setting kept across
// scene loads, and saves holding values the game never writes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/haptics/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Sprite.h"
#include "engine/ui/widgets/Button.h"
#include "game/GameFixture.h"
#include "game/ui/VibrationButton.h"
#include "support/CaseName.h"
#include "support/LogCapture.h"

namespace {

using engine::InputEvent;

// LoadLevel fills image, button and vibration, so a test calls it before Touch or ExpectOn, and a
// second LoadLevel repoints them at the new scene's components.
class VibrationButtonTest : public GameFixture {
 protected:
  // Screen and Input are shared by the whole process, so leftovers from an earlier test are
  // cleared first. The size is set after the reset, which would otherwise undo it.
  VibrationButtonTest() {
    engine::Screen::Reset();
    engine::Screen::SetSize(720, 1280);  // a portrait phone
    engine::Input::Instance().Reset();
  }
  ~VibrationButtonTest() override {
    engine::Input::Instance().Reset();
    engine::Screen::Reset();
  }

  // The level's managers, an event system and, on a canvas of the HUD's scaling, the button at the
  // top left: 72 units square, 20 in from the left and 16 down from the top.
  void LoadLevel(bool withButton = true) {
    t.LoadScene([this, withButton](engine::World& w) {
      w.CreateNode("Managers").AddComponent<GameManager>();
      w.CreateNode("Event System").AddComponent<engine::EventSystem>();
      engine::Node& canvas = w.CreateNode("HUD");
      canvas.AddComponent<engine::RectTransform>();
      auto& c = canvas.AddComponent<engine::Canvas>();
      c.scaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
      c.referenceResolution = {1280, 720};
      c.matchWidthOrHeight = 0.5f;
      engine::Node& node = w.CreateNode("Vibration Button", &canvas);
      auto& rect = node.AddComponent<engine::RectTransform>();
      // Both anchors and the pivot sit at the parent's top left corner, so the size delta is the
      // full size and the position places the button's own top left corner. With y pointing up, 16
      // down is -16.
      rect.SetAnchorMin({0, 1});
      rect.SetAnchorMax({0, 1});
      rect.SetPivot({0, 1});
      rect.SetSizeDelta({72, 72});
      rect.SetAnchoredPosition({20, -16});
      image = &node.AddComponent<engine::Image>();
      // Without a button the pointer keeps its old value, which is null in a fresh fixture.
      if (withButton) button = &node.AddComponent<engine::Button>();
      vibration = &node.AddComponent<VibrationButton>();
      vibration->onSprite = on.get();
      vibration->offSprite = off.get();
      vibration->image = image;
    });
  }
  // A finger down on the button's centre in one frame, up in the next. The portrait canvas scales
  // by 2^((log2(720/1280) + log2(1280/720)) / 2) = 1, so the centre is at (20 + 36, 1280 - 16 - 36).
  void Touch() {
    for (InputEvent::Type type : {InputEvent::Type::PointerDown, InputEvent::Type::PointerUp}) {
      InputEvent e;
      e.type = type;
      e.kind = engine::PointerKind::Touch;
      e.pointerId = 0;
      e.position = {56, 1228};
      engine::Input::Instance().Inject(e);
      t.Step();
    }
  }
  // The setting lives in four places that must agree: the haptics switch, the player's stats, the
  // icon and the save. The ASSERT leaves only this helper, before the null pointer would be read;
  // the calling test goes on.
  void ExpectOn(bool expected, const char* when) {
    EXPECT_EQ(engine::Haptics::enabled(), expected) << when;
    ASSERT_NE(GameManager::playerStats, nullptr);
    EXPECT_EQ(GameManager::playerStats->areVibrationsOn, expected) << when;
    EXPECT_EQ(image->sprite.Get(), expected ? on.get() : off.get()) << when << ": the icon";
    // The fallback -5 is neither 0 nor 1, so a key that was not written fails for both states.
    EXPECT_EQ(prefs->GetInt("UsingVibrations", -5), expected ? 1 : 0) << when << ": the save";
  }

  // Both sprites use the same white texture, so the icon checks compare sprite addresses and not
  // pictures.
  std::unique_ptr<engine::Sprite> on = std::make_unique<engine::Sprite>("VibrationOn", engine::kWhiteTexture);
  std::unique_ptr<engine::Sprite> off =
      std::make_unique<engine::Sprite>("VibrationOff", engine::kWhiteTexture);
  // Held as a member so that input stays installed for the whole test. The base class is built
  // first, so t.engine exists by the time this runs.
  engine::Subscription input = engine::InstallInput(t.engine);
  engine::Image* image = nullptr;
  engine::Button* button = nullptr;
  VibrationButton* vibration = nullptr;
};

// The save goes from 1 on the first run to 0 after the touch. The marker FirstEverVibrationSet
// then keeps the second load from applying the first run's default again.
TEST_F(VibrationButtonTest, TheFirstRunTurnsVibrationsOnATouchTurnsThemOffAndTheNextStartKeepsThemOff) {
  LoadLevel();
  t.Frames(2);
  EXPECT_EQ(prefs->GetInt("FirstEverVibrationSet"), 1);
  ExpectOn(true, "first run");

  Touch();
  ExpectOn(false, "after the touch");
  engine::Haptics::Medium();
  // The count is a total, so 0 also shows that neither the load nor the touch played a pulse.
  EXPECT_EQ(engine::Haptics::TotalCount(), 0) << "a pulse played while switched off";

  LoadLevel();  // the next start: a new scene on the same save
  t.Frames(2);
  ExpectOn(false, "next start");
  EXPECT_EQ(prefs->GetInt("FirstEverVibrationSet"), 1);

  // A press handled twice would go from off to on and back to off, so ending on proves a single
  // toggle.
  Touch();
  ExpectOn(true, "one touch in the new scene switches exactly once");
}

// stored is the raw number put in the save, and on is how the game is expected to read it.
struct SavedCase {
  const char* name;
  int stored;
  bool on;
};

class SavedVibrations : public VibrationButtonTest, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(SavedVibrations, ReadAsOnOnlyWhenExactlyOneAndAPressStoresTheOtherState) {
  const SavedCase& c = GetParam();
  // The marker has to be set before the level loads; otherwise this would count as a first run and
  // the default would replace the stored number.
  prefs->SetInt("FirstEverVibrationSet", 1);
  prefs->SetInt("UsingVibrations", c.stored);
  LoadLevel();
  t.Frames(2);
  EXPECT_EQ(engine::Haptics::enabled(), c.on);
  EXPECT_EQ(image->sprite.Get(), c.on ? on.get() : off.get());
  EXPECT_EQ(prefs->GetInt("UsingVibrations"), c.stored) << "reading the save must not rewrite it";
  // Press calls the button directly and no frame follows, so the new state must be in place when
  // it returns. A stored 2 reads as off, so the press turns vibrations on and saves 1; a stored 1
  // ends as 0.
  button->Press();
  EXPECT_EQ(engine::Haptics::enabled(), !c.on);
  EXPECT_EQ(prefs->GetInt("UsingVibrations"), c.on ? 0 : 1);
}

// Two, minus one and the large number tell a test for exactly 1 from a test for non-zero, which
// would read all three as on.
INSTANTIATE_TEST_SUITE_P(Cases, SavedVibrations,
                         ::testing::Values(SavedCase{"one is on", 1, true},
                                           SavedCase{"zero is off", 0, false},
                                           SavedCase{"two is off", 2, false},
                                           SavedCase{"minus one is off", -1, false},
                                           SavedCase{"a large number is off", 1000000, false}),
                         testing_support::NamedBy<&SavedCase::name>());

// A second listener would toggle twice per press and leave the first run's state, on, unchanged.
// Both the listener count and the state after one press would show it.
TEST_F(VibrationButtonTest, ThePressTogglesOnceHoweverOftenTheSwitchIsSetUp) {
  LoadLevel();
  t.Frames(2);
  vibration->SetVibration();  // a second set-up, say from a callback in content
  EXPECT_EQ(button->onClick.size(), 1u);
  button->Press();
  EXPECT_FALSE(engine::Haptics::enabled());
}

TEST_F(VibrationButtonTest, WithoutAButtonTheIconStillShowsAndTheLogSaysWhatIsMissing) {
  // Capturing starts before the load, so a warning given while the scene is set up is caught too.
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  LoadLevel(/*withButton=*/false);
  t.Frames(2);
  ExpectOn(true, "first run");
  // One line after two frames means the warning is not repeated per frame. The ASSERT also guards
  // the access to lines[0] below.
  ASSERT_EQ(log.lines.size(), 1u) << log.All();
  EXPECT_NE(log.lines[0].find("VibrationButton on 'Vibration Button': no Button on this node"),
            std::string::npos);
}

}  // namespace
