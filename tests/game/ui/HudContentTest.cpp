// The HUD as content: a fixture scene laid out like the level's HUD, loaded through the content
// loader, on a portrait and a landscape phone. Its wiring (the purse texts, the vibration button,
// the events that slide the wave and victory panels in and out) runs as the game drives it, and
// what the player sees stays on the screen without overlapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "artkit/ArtKitTypes.h"
#include "databank/core/EventProvider.h"
#include "engine/content/SceneList.h"
#include "engine/core/Node.h"
#include "engine/haptics/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/RenderingTypes.h"
#include "engine/rendering/Screen.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "game/GameFixture.h"
#include "game/flow/Extensions.h"
#include "game/ui/UIManager.h"
#include "game/ui/VibrationButton.h"
#include "support/CaseName.h"
#include "support/LogCapture.h"

namespace {

using ZelvoGames::Internal::DataBank::EventProvider;

// A phone's screen size in pixels, the parameter of the suite. It is a different type from
// engine::Screen, which is why the engine's one is written with its namespace.
struct Screen {
  const char* name;
  int width, height;
};

// A rectangle in screen pixels, from a RectTransform's corners.
struct Box {
  float left, bottom, right, top;
  // Edges count as inside: a box from 0 to 720 fits a screen 720 wide.
  bool Inside(int width, int height) const {
    return left >= 0 && bottom >= 0 && right <= width && top <= height;
  }
  // The comparisons are strict, so boxes that only share an edge do not overlap: with one ending
  // at x = 100 and the other starting there, 100 < 100 is false.
  bool Overlaps(const Box& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
  std::string ToString() const {
    return "[" + std::to_string(left) + ", " + std::to_string(bottom) + " .. " + std::to_string(right) +
           ", " + std::to_string(top) + "]";
  }
};

class HudContent : public GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  // Screen and input state is shared by the whole process, so leftovers from an earlier test are
  // cleared here. The size is set after the reset and before SetUp starts the scene, so the HUD is
  // laid out for this phone from its first frame.
  HudContent() {
    engine::Screen::Reset();
    engine::Screen::SetSize(GetParam().width, GetParam().height);
    engine::Input::Instance().Reset();
  }
  ~HudContent() override {
    engine::Input::Instance().Reset();
    engine::Screen::Reset();
  }
  // Registers the component types and the content folder before Start, which loads the scene that
  // needs them. Each scene list error is a failure of its own that does not stop the function, so
  // all are reported; a failed Start is fatal, and googletest then skips the test body.
  void SetUp() override {
    engine::RegisterRenderingTypes();
    engine::RegisterUiTypes();
    engine::RegisterTweenTypes();
    artkit::RegisterArtKitTypes();
    engine::Resources::SetContentRoot(std::string(SPINFORGE_TEST_FIXTURES_DIR) + "/hud");
    for (const auto& e : engine::content::SceneList::Register(t.engine.scenes()))
      ADD_FAILURE() << e.ToString();
    ASSERT_TRUE(t.engine.Start(0));
  }

  engine::Node& Find(const char* name) {
    engine::Node* n = t.world().FindNode(name);
    EXPECT_NE(n, nullptr) << name;
    return *n;
  }
  const std::string& TextOf(const char* name) { return Find(name).GetComponent<engine::Text>()->text; }
  // Corners 0 and 2 are the bottom left and top right, which describe the whole rectangle as long
  // as it is not rotated.
  Box BoxOf(const char* name) {
    const auto corners = Find(name).GetComponent<engine::RectTransform>()->worldCorners();
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
  }
  void ExpectOnScreen(const char* name) {
    const Box b = BoxOf(name);
    EXPECT_TRUE(b.Inside(GetParam().width, GetParam().height)) << name << " at " << b.ToString();
  }
  // Presses and releases at the centre of the box with a frame after each event, so the UI sees
  // the two in separate frames. Both carry the same pointer id and so form one touch. A box from
  // 100 to 200 is tapped at 150.
  void Tap(const Box& b) {
    for (auto type : {engine::InputEvent::Type::PointerDown, engine::InputEvent::Type::PointerUp}) {
      engine::InputEvent e;
      e.type = type;
      e.kind = engine::PointerKind::Touch;
      e.pointerId = 0;
      e.position = {(b.left + b.right) / 2, (b.bottom + b.top) / 2};
      engine::Input::Instance().Inject(e);
      t.Step();
    }
  }

  // As a member initialiser this runs before the constructor body, so input is installed before it
  // is reset there. It is released after the destructor body but before the base fixture, which
  // holds the engine.
  engine::Subscription input = engine::InstallInput(t.engine);
};

TEST_P(HudContent, ThePurseAndTheVibrationButtonAreWiredAndTheTopRowFitsTheScreen) {
  // The purse is written one frame after Start, so a single frame would still show the authored
  // text.
  t.Frames(2);
  EXPECT_EQ(TextOf("Coins Text"), "0");
  Extensions::Set<int>(Datakeys::CoinsAmount, 250);
  EXPECT_EQ(TextOf("Coins Text"), "250");
  EXPECT_EQ(TextOf("Total Coins Text"), "250");

  for (const char* name : {"Vibration Button", "Coins"}) ExpectOnScreen(name);
  EXPECT_FALSE(BoxOf("Vibration Button").Overlaps(BoxOf("Coins")));
  // Both panels wait just outside the screen, with y growing upwards: the wave panel above the top
  // edge (bottom at 1280 or more on the 720 x 1280 phone), the victory panel below y = 0.
  EXPECT_GE(BoxOf("Wave Panel").bottom, GetParam().height) << "the wave panel shows before the fight";
  EXPECT_LE(BoxOf("Victory Panel").top, 0) << "the victory panel shows before the win";

  auto* icon = Find("Vibration Button").GetComponent<engine::Image>();
  auto* button = Find("Vibration Button").GetComponent<VibrationButton>();
  EXPECT_TRUE(engine::Haptics::enabled());
  EXPECT_EQ(icon->sprite, button->onSprite);
  Tap(BoxOf("Vibration Button"));
  EXPECT_FALSE(engine::Haptics::enabled());
  EXPECT_EQ(icon->sprite, button->offSprite);
  // Without this check the comparison above could pass with both sprites null.
  ASSERT_NE(button->offSprite.Get(), nullptr);
  EXPECT_EQ(button->offSprite->name(), "VibrationOff");
  // The default of -5 is neither on nor off, so a setting that was never saved fails here instead
  // of reading as 0.
  EXPECT_EQ(prefs->GetInt("UsingVibrations", -5), 0);
}

TEST_P(HudContent, TheFightsStartAndTheWinSlideThePanelsInAndFillTheirTexts) {
  // Captures from before the first frame to the end, so the single line expected at the bottom
  // covers everything the HUD does in this test.
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  t.Frames(2);
  Extensions::Set<int>(Datakeys::CurrentLevel, 4);
  // Starts the bar at a value other than 0, so the later check proves that the level start emptied
  // it.
  Find("Progress Fill").GetComponent<engine::Image>()->SetFillAmount(0.6f);
  EventProvider<>::Invoke("OnLevelStart");
  UIManager::Instance().UpdateCurrentWave(1, 3, 10);
  // Sixty frames of 1/60 s give the slide one second to finish before positions are measured.
  t.Frames(60);
  // The stored level counts from 0 and the labels from 1, so 4 is shown as 5, with 6 as the next.
  EXPECT_EQ(TextOf("Level Text"), "5");
  EXPECT_EQ(TextOf("Next Level Text"), "6");
  EXPECT_FLOAT_EQ(Find("Progress Fill").GetComponent<engine::Image>()->fillAmount(), 0);
  EXPECT_EQ(TextOf("Wave Text"), "Wave 1 / 3");
  ExpectOnScreen("Wave Panel");
  for (const char* name : {"Vibration Button", "Coins"})
    EXPECT_FALSE(BoxOf("Wave Panel").Overlaps(BoxOf(name))) << name;

  // The reward as the victory panel shows it, for each kind of reward.
  const std::pair<int, const char*> rewards[] = {{45, "+45"}, {0, "0"}, {-2, "-2"}};
  // The text is read without a frame in between, so the event itself has to write it. Only a gain
  // gets a plus sign: 45 reads "+45", 0 stays "0" and -2 keeps its own minus.
  for (const auto& [reward, shown] : rewards) {
    Extensions::Set<int>(Datakeys::CoinsInLevel, reward);
    EventProvider<>::Invoke("OnPlayerWin");
    EXPECT_EQ(TextOf("Reward Text"), shown);
  }
  t.Frames(60);
  ExpectOnScreen("Victory Panel");
  EXPECT_GE(BoxOf("Wave Panel").bottom, GetParam().height) << "the wave panel slid out with the win";
  // The fixture has no player: the confetti plays where it stands.
  for (auto* s : Find("Confetti").GetComponentsInChildren<engine::ParticleSystem>(true))
    EXPECT_TRUE(s->IsAlive()) << s->node().name();
  // The win was raised three times, yet the missing player is reported once.
  ASSERT_EQ(log.lines.size(), 1u) << log.All();
  EXPECT_NE(log.lines[0].find("no PlayerController"), std::string::npos);
}

// The tall phone has a ratio of 20:9 against 16:9 for the other two, so the layout is tried at a
// second shape. googletest accepts only letters, digits and underscores in test names, so "tall
// portrait" cannot be used as it stands.
INSTANTIATE_TEST_SUITE_P(Phones, HudContent,
                         ::testing::Values(Screen{"portrait", 720, 1280}, Screen{"landscape", 1280, 720},
                                           Screen{"tall portrait", 1080, 2400}),
                         testing_support::NamedBy<&Screen::name>());

}  // namespace
