// Toggles, toggle groups and sliders, driven by taps and by code as the console and the HUD do.
#include <cmath>

#include "UiFixture.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "support/LogCapture.h"

namespace ui_test {
namespace {

using engine::Vec2;

// Checks when toggles and sliders change state, when they tell their listeners, and in what order.
// Both fixtures build their widgets on the shared UI fixture and record notifications in a vector,
// so a test can compare the exact sequence. Widget positions are offsets from the screen point
// (400, 300): an entry at x = 100 is tapped at (500, 300). Toggle tests cover single entries and
// groups, slider tests cover range, rounding, bad input and dragging, and the last test copies a
// toggle template under the canvas.
class Toggles : public UiTest {
 protected:
  // Builds a toggle on an 80 by 40 image and logs its changes as "name:on" or "name:off". The
  // starting state is set before the listener is added, so the log begins empty. The lambda copies
  // `name` because the parameter may refer to a temporary string that is gone by the time it runs.
  engine::Toggle& Entry(const std::string& name, float x, bool on) {
    auto& image = Panel(name, {x, 0}, {80, 40});
    auto& t = image.node().AddComponent<engine::Toggle>();
    t.SetIsOnWithoutNotify(on);
    t.onValueChanged.Add([this, name](bool v) { log.push_back(name + (v ? ":on" : ":off")); });
    return t;
  }
  std::vector<std::string> log;
};

TEST_F(Toggles, SettingFromCodeNotifiesOnlyARealChange) {
  auto& t = Entry("Pin", 0, false);
  t.SetIsOn(false);
  t.SetIsOn(true);
  t.SetIsOn(true);
  // The silent switch off leaves no log entry but does change the state, so the tap that follows
  // turns the toggle on again. That is why "Pin:on" appears twice with no "Pin:off" between.
  t.SetIsOnWithoutNotify(false);
  Tap({400, 300});
  EXPECT_EQ(log, (std::vector<std::string>{"Pin:on", "Pin:on"}));
  t.interactable = false;
  Tap({400, 300});
  EXPECT_TRUE(t.isOn());
}

TEST_F(Toggles, AGroupSwitchesTheOldEntryOffBeforeTheNewOneOn) {
  auto& group = world().CreateNode("Menu").AddComponent<engine::ToggleGroup>();
  auto& a = Entry("A", -100, true);
  auto& b = Entry("B", 100, false);
  a.SetGroup(&group);
  b.SetGroup(&group);
  // Drops anything logged while joining, so that only the tap's effects are compared.
  log.clear();
  Tap({500, 300});  // B
  // The order matters to listeners: whoever hears "B:on" can rely on A being off already.
  EXPECT_EQ(log, (std::vector<std::string>{"A:off", "B:on"}));
  EXPECT_FALSE(a.isOn());

  // Without allowSwitchOff the entry that is on stays on when tapped again, or set off from code.
  log.clear();
  Tap({500, 300});
  b.SetIsOn(false);
  EXPECT_TRUE(b.isOn());
  EXPECT_TRUE(log.empty());

  a.SetIsOn(true);
  EXPECT_EQ(log, (std::vector<std::string>{"B:off", "A:on"}));
  EXPECT_EQ(group.ActiveToggles(), (std::vector<engine::Toggle*>{&a}));

  // With this set, the group may end up with no entry on.
  group.allowSwitchOff = true;
  log.clear();
  a.SetIsOn(false);
  EXPECT_EQ(log, (std::vector<std::string>{"A:off"}));
  EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(Toggles, JoiningAGroupWhileOnTurnsTheOthersOffAndLeavingFreesThem) {
  auto& group = world().CreateNode("Menu").AddComponent<engine::ToggleGroup>();
  auto& a = Entry("A", -100, true);
  auto& b = Entry("B", 100, true);
  // Both entries are on when they join, and the later one wins: A is turned off as B comes in.
  a.SetGroup(&group);
  b.SetGroup(&group);
  EXPECT_FALSE(a.isOn());
  EXPECT_TRUE(b.isOn());
  b.node().SetActive(false);  // a hidden entry leaves the group
  a.SetIsOn(true);
  // B is no longer a member, so turning A on does not touch it and both are on at once.
  EXPECT_TRUE(b.isOn());
  EXPECT_EQ(group.toggles(), (std::vector<engine::Toggle*>{&a}));
}

class Sliders : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto& bar = Rect("Slider", {0, 0}, {200, 20});
    bar.node().AddComponent<engine::Image>();  // the track: what pointers hit
    slider = &bar.node().AddComponent<engine::Slider>();
    auto& area = Rect("FillArea", {0, 0}, {0, 0}, &bar.node());
    // Anchors at the two opposite corners with zero extra size stretch the area over the whole
    // bar, so the fill's anchors are shares of the bar's width.
    area.SetAnchorMin({0, 0});
    area.SetAnchorMax({1, 1});
    auto& fill = Rect("Fill", {0, 0}, {0, 0}, &area.node());
    fill.node().AddComponent<engine::Image>();
    slider->fillRect = &fill;
    slider->onValueChanged.Add([this](float v) { values.push_back(v); });
  }
  engine::Slider* slider = nullptr;
  std::vector<float> values;
};

TEST_F(Sliders, ValuesAreClampedAndRoundedAndNotifyOnChange) {
  slider->SetMaxValue(100);
  slider->SetValue(150);
  EXPECT_EQ(slider->value(), 100);
  // Below the range the value stops at the minimum, 0, and this counts as a change from 100.
  slider->SetValue(-5);
  EXPECT_EQ(slider->value(), 0);
  slider->SetWholeNumbers(true);
  slider->SetValue(41.6f);
  EXPECT_EQ(slider->value(), 42);
  slider->SetValue(42.2f);  // rounds to the same value: no notification
  // NaN is ignored: the value stays 42 and nothing is added to `values`.
  slider->SetValue(NAN);
  EXPECT_EQ(slider->value(), 42);
  slider->SetMaxValue(30);  // the value follows a range that shrinks below it
  EXPECT_EQ(slider->value(), 30);
  EXPECT_EQ(values, (std::vector<float>{100, 0, 42, 30}));
  slider->SetValueWithoutNotify(10);
  // The silent change adds no fifth entry, yet the fill must still move to 10 / 30 of the bar.
  EXPECT_EQ(values.size(), 4u);
  // The fill covers the value's share of the bar.
  EXPECT_NEAR(slider->fillRect->anchorMax().x, 10.0f / 30, 1e-5f);
}

TEST_F(Sliders, NonFiniteSettingsAreReportedByNameAndChangeNothing) {
  slider->SetMaxValue(10);
  slider->SetValue(4);
  values.clear();
  struct Case {
    const char* field;
    void (*set)(engine::Slider&);
  };
  const Case cases[] = {
      {"minValue", [](engine::Slider& s) { s.SetMinValue(NAN); }},
      {"maxValue", [](engine::Slider& s) { s.SetMaxValue(INFINITY); }},
      {"normalizedValue", [](engine::Slider& s) { s.SetNormalizedValue(NAN); }},
      {"value", [](engine::Slider& s) { s.SetValue(-INFINITY); }},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case means the count of one line belongs to that setter alone.
    testing_support::LogCapture log(engine::LogLevel::Warning, true);
    c.set(*slider);
    ASSERT_EQ(log.lines.size(), 1u) << c.field;
    EXPECT_NE(log.lines[0].find("Slider on 'Slider'"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(c.field), std::string::npos) << log.lines[0];
    // The same 0, 10 and 4 are expected after each case, so one bad setter cannot disturb the
    // next.
    EXPECT_EQ(slider->minValue(), 0) << c.field;
    EXPECT_EQ(slider->maxValue(), 10) << c.field;
    EXPECT_EQ(slider->value(), 4) << c.field;
  }
  EXPECT_TRUE(values.empty());
}

TEST_F(Sliders, PressAndDragAlongTheBarSetTheValue) {
  slider->SetMaxValue(10);
  Frame({Pointer(0, {350, 300}, true, true)});  // a quarter along the 200-wide bar at 300..500
  EXPECT_NEAR(slider->value(), 2.5f, 1e-4f);
  Frame({Pointer(0, {352, 300}, true)});  // sliders follow from the first pixel
  // (352 - 300) / 200 = 0.26 of the bar, times 10 gives 2.6: a two-pixel move already counts as a
  // drag.
  EXPECT_NEAR(slider->value(), 2.6f, 1e-4f);
  Frame({Pointer(0, {900, 100}, true)});  // far past the end, off the bar
  EXPECT_EQ(slider->value(), 10);
  // Ends the drag, so the tap below is a new press. It lands on the bar's left end and would set 0
  // if the slider still responded.
  Frame({Pointer(0, {900, 100}, false, false, true)});
  slider->interactable = false;
  Tap({300, 300});
  EXPECT_EQ(slider->value(), 10);
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

// Screen pools copy templates under a canvas: the copy must lay out, draw and click on its own.
TEST_F(UiTest, CopiesOfATemplateWorkUnderACanvas) {
  auto tmpl = std::make_unique<engine::Node>("LifeBar");
  auto& rt = tmpl->AddComponent<engine::RectTransform>();
  rt.SetSizeDelta({100, 20});
  tmpl->AddComponent<engine::Image>();
  auto& toggle = tmpl->AddComponent<engine::Toggle>();
  auto& check = tmpl->AddChild(std::make_unique<engine::Node>("Check"));
  check.AddComponent<engine::RectTransform>();
  // Points at an image inside the template; in a copy this reference has to lead to the copy's own
  // Check child.
  toggle.graphic = &check.AddComponent<engine::Image>();
  toggle.SetIsOnWithoutNotify(false);

  engine::Node& copy = world().Instantiate(*tmpl, canvasNode);
  auto* copyToggle = copy.GetComponent<engine::Toggle>();
  ASSERT_NE(copyToggle, nullptr);
  EXPECT_EQ(copyToggle->graphic.Get(), copy.child(0)->GetComponent<engine::Image>());
  copy.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 0});
  Tap({400, 300});
  EXPECT_TRUE(copyToggle->isOn());
  // The template must stay off, which shows that the copy shares no state with it.
  EXPECT_FALSE(toggle.isOn());
  EXPECT_TRUE(copyToggle->graphic->enabled());
}

}  // namespace
}  // namespace ui_test
