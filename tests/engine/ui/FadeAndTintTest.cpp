// GroupFades fading, locking and letting pointers through whole panels, and the controls' colour
// transitions: what a player sees when a panel fades out or a button is pressed.
#include "UiFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/draw/UiRenderer.h"
#include "engine/ui/graphics/GroupFade.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"

namespace ui_test {
namespace {

using engine::Color;
using engine::Vec2;
using State = engine::Selectable::SelectionState;

// Screen centre of the fixture's 800 x 600 screen.
constexpr Vec2 kCentre{400, 300};

TEST_F(UiTest, GroupFadeAlphaMultipliesDownTheTreeUnlessIgnored) {
  auto& panel = Panel("Panel", {0, 0}, {300, 300});
  auto& outer = panel.node().AddComponent<engine::GroupFade>();
  auto& icon = Panel("Icon", {0, 0}, {50, 50}, &panel.node());
  auto& inner = icon.node().AddComponent<engine::GroupFade>();
  icon.color = {1, 1, 1, 0.8f};
  struct Case {
    float outer, inner;
    bool ignoreParents;
    float panelAlpha, iconAlpha;
  } cases[] = {
      {1, 1, false, 1, 0.8f},         {0.5f, 1, false, 0.5f, 0.4f}, {0.5f, 0.5f, false, 0.5f, 0.2f},
      {0.5f, 0.5f, true, 0.5f, 0.4f}, {2, -1, false, 1, 0},         {NAN, 1, false, 1, 0.8f},
  };
  for (const Case& c : cases) {
    outer.alpha = c.outer;
    inner.alpha = c.inner;
    inner.ignoreParentGroups = c.ignoreParents;
    engine::UiDrawList list;
    engine::BuildUiDrawList(list);
    std::vector<float> alphas;
    for (std::size_t v = 0; v < list.vertices.size(); v += 4) alphas.push_back(list.vertices[v].color.a);
    std::vector<float> expected;
    if (c.panelAlpha > 0) expected.push_back(c.panelAlpha);
    if (c.iconAlpha > 0) expected.push_back(c.iconAlpha);  // alpha 0 costs no quad at all
    ASSERT_EQ(alphas.size(), expected.size()) << c.outer << " " << c.inner;
    for (std::size_t i = 0; i < alphas.size(); ++i) EXPECT_NEAR(alphas[i], expected[i], 1e-5f);
    EXPECT_NEAR(engine::GroupFade::AlphaAt(icon.node()), c.iconAlpha / 0.8f, 1e-5f);
  }
}

TEST_F(UiTest, GroupFadeThatDoesNotBlockLetsPointersReachWhatIsBeneath) {
  std::vector<std::string> log;
  auto& back = Panel("Back", {0, 0}, {400, 400});
  back.node().AddComponent<Recorder>(&log);
  auto& front = Panel("Front", {0, 0}, {200, 200});
  front.node().AddComponent<Recorder>(&log);
  auto& group = front.node().AddComponent<engine::GroupFade>();
  Tap(kCentre);
  EXPECT_NE(std::find(log.begin(), log.end(), "Front:click"), log.end());
  log.clear();
  group.blocksRaycasts = false;
  Tap(kCentre);
  EXPECT_EQ(std::find(log.begin(), log.end(), "Front:click"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "Back:click"), log.end());
  // Still drawn: letting pointers through is not hiding.
  engine::UiDrawList list;
  engine::BuildUiDrawList(list);
  EXPECT_EQ(list.vertices.size(), 8u);
  // A disabled group no longer counts.
  group.SetEnabled(false);
  std::vector<engine::RaycastResult> hits;
  events->RaycastAll(kCentre, hits);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().node.Get(), &front.node());
}

// Every control stops reacting under a group that is not interactable, and shows it.
TEST_F(UiTest, NonInteractableGroupLocksEveryControlBelowIt) {
  auto& panel = Rect("Panel", {0, 0}, {800, 600});
  auto& group = panel.node().AddComponent<engine::GroupFade>();
  auto& bg = Panel("Button", {-300, 0}, {100, 100}, &panel.node());
  auto& button = bg.node().AddComponent<engine::Button>();
  button.targetGraphic = &bg;
  int clicks = 0;
  button.onClick.Add([&] { ++clicks; });
  auto& toggleImage = Panel("Toggle", {-100, 0}, {100, 100}, &panel.node());
  auto& toggle = toggleImage.node().AddComponent<engine::Toggle>();
  auto& sliderImage = Panel("Slider", {100, 0}, {100, 100}, &panel.node());
  auto& slider = sliderImage.node().AddComponent<engine::Slider>();
  auto& fieldImage = Panel("Field", {300, 0}, {100, 100}, &panel.node());
  auto& field = fieldImage.node().AddComponent<engine::InputField>();

  group.interactable = false;
  Tap({100, 300});
  Tap({300, 300});
  Tap({520, 300});
  Tap({700, 300});
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(toggle.isOn());
  EXPECT_EQ(slider.value(), 0);
  EXPECT_FALSE(field.isFocused());
  button.Press();
  EXPECT_EQ(clicks, 0) << "pressing from code obeys the lock too";
  for (const engine::Selectable* s :
       std::initializer_list<const engine::Selectable*>{&button, &toggle, &slider, &field})
    EXPECT_EQ(s->currentSelectionState(), State::Disabled);

  group.interactable = true;
  Tap({100, 300});
  Tap({300, 300});
  Tap({520, 300});
  Tap({700, 300});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(toggle.isOn());
  EXPECT_GT(slider.value(), 0.5f);
  EXPECT_TRUE(field.isFocused());
}

class Transitions : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    background = &Panel("Button", {0, 0}, {200, 100});
    background->color = {1, 0.5f, 1, 1};
    button = &background->node().AddComponent<engine::Button>();
    button->targetGraphic = background;
    button->colors.normalColor = {1, 1, 1, 1};
    button->colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
    button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button->colors.selectedColor = {0.8f, 0.8f, 0.8f, 1};
    button->colors.disabledColor = {0.4f, 0.4f, 0.4f, 0.5f};
    button->colors.fadeDuration = 0.1f;
    test.Step();  // one frame of 1/60 s for the fades to count
  }
  // 0.2 s of the control's own frames, past any fade. Stepping the engine would run the event
  // system on the (empty) real input, which cancels the test's pointers.
  void Settle() {
    for (int i = 0; i < 12; ++i) button->Update();
  }
  engine::Image* background = nullptr;
  engine::Button* button = nullptr;
};

TEST_F(Transitions, EachStateShowsItsColourOnTheTargetGraphic) {
  auto mouse = [&](Vec2 at, bool held, bool pressed = false, bool released = false) {
    Frame({Pointer(engine::kMousePointerId, at, held, pressed, released, engine::PointerKind::Mouse)});
    Settle();
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    State state;
    float tint;
  };
  // One step a line reads as the story it tells.
  // clang-format off
  const Step steps[] = {
      {"normal", [] {}, State::Normal, 1},
      {"hover", [&] { mouse(kCentre, false); }, State::Highlighted, 0.9f},
      {"press", [&] { mouse(kCentre, true, true); }, State::Pressed, 0.5f},
      {"release over it", [&] { mouse(kCentre, false, false, true); }, State::Highlighted, 0.9f},
      {"leave: selected", [&] { mouse({10, 10}, false); }, State::Selected, 0.8f},
      {"not interactable", [&] { button->interactable = false; Settle(); }, State::Disabled, 0.4f},
      {"interactable again", [&] { button->interactable = true; Settle(); }, State::Selected, 0.8f},
      {"press elsewhere: deselected", [&] { mouse({10, 10}, true, true); mouse({10, 10}, false, false, true); },
       State::Normal, 1},
  };
  // clang-format on
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(button->currentSelectionState(), s.state) << s.what;
    EXPECT_NEAR(background->tint().r, s.tint, 1e-4f) << s.what;
  }
  // Drawn colour = authored colour × tint; the authored colour itself is untouched.
  button->interactable = false;
  Settle();
  engine::UiDrawList list;
  engine::BuildUiDrawList(list);
  ASSERT_FALSE(list.vertices.empty());
  EXPECT_NEAR(list.vertices[0].color.r, 0.4f, 1e-4f);
  EXPECT_NEAR(list.vertices[0].color.g, 0.2f, 1e-4f);
  EXPECT_NEAR(list.vertices[0].color.a, 0.5f, 1e-4f);
  EXPECT_EQ(background->color, (Color{1, 0.5f, 1, 1}));
}

TEST_F(Transitions, FadesOverUnscaledTimeEvenWhenTheGameIsPaused) {
  engine::Time::SetTimeScale(0);
  button->colors.disabledColor = {0, 0, 0, 1};
  button->colors.fadeDuration = 0.2f;
  button->interactable = false;  // noticed by the control's own frame
  test.Step(0.1);                // half way
  EXPECT_NEAR(background->tint().r, 0.5f, 0.05f) << "half way through the fade";
  test.Frames(10, 0.05);
  EXPECT_NEAR(background->tint().r, 0.0f, 1e-4f);
  engine::Time::SetTimeScale(1);
}

TEST_F(Transitions, RetargetingAndDisablingLeaveNoStaleColour) {
  Frame({Pointer(0, kCentre, true, true)});
  Settle();
  EXPECT_NEAR(background->tint().r, 0.5f, 1e-4f);
  // A new target takes the colour; the old one goes back to white.
  auto& other = Panel("Other", {300, 200}, {10, 10});
  button->targetGraphic = &other;
  Settle();
  EXPECT_EQ(background->tint(), Color::White());
  EXPECT_NEAR(other.tint().r, 0.5f, 1e-4f);
  // Disabling the control while a finger is on it: shown as disabled, and no longer pressed when
  // it comes back (the finger's release went nowhere).
  button->SetEnabled(false);
  EXPECT_NEAR(other.tint().r, 0.4f, 1e-4f);
  Frame({Pointer(0, kCentre, false, false, true)});
  Frame({});
  button->SetEnabled(true);
  EXPECT_EQ(button->currentSelectionState(), State::Normal);
  EXPECT_EQ(other.tint(), Color::White());
  // No transition: the target shows its own colour only.
  button->transition = engine::Selectable::Transition::None;
  button->interactable = false;
  Settle();
  EXPECT_EQ(other.tint(), Color::White());
}

}  // namespace
}  // namespace ui_test
