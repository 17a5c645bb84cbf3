// The UI inside running frames: pointer and keyboard input injected into engine::Input reach the
// event system and an entry field, and the UI types are in the reflection registry for content.
#include "UiFixture.h"
#include "engine/reflection/Reflection.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/ScrollList.h"

namespace ui_test {
namespace {

using engine::InputEvent;
using engine::Vec2;

// Unlike UiTest's Frame and Tap, which call the event system directly, these tests inject into
// engine::Input and let test.Step() carry the input to the UI.
class UiFrames : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Input is a singleton shared by all tests in the process, so events or held pointers from an
    // earlier test are dropped before this engine is connected to it.
    engine::Input::Instance().Reset();
    input = engine::InstallInput(test.engine);
  }
  void TearDown() override {
    engine::Input::Instance().Reset();
    UiTest::TearDown();
  }
  // Only injects the event; the tests call test.Step() afterwards and check the result then.
  // Positions are screen pixels with y pointing up.
  void Send(InputEvent::Type type, Vec2 at = {}, int id = 0) {
    InputEvent e;
    e.type = type;
    e.pointerId = id;
    e.kind = engine::PointerKind::Touch;
    e.position = at;
    engine::Input::Instance().Inject(e);
  }
  // Held for the whole test. As a member of the derived fixture it is destroyed before the engine
  // in UiTest.
  engine::Subscription input;
};

TEST_F(UiFrames, InjectedTouchesClickButtonsAndTypingReachesTheFocusedField) {
  // The centre anchor is at (400, 300), so this button sits at (400, 400) and the field below at
  // (400, 200), which are the points touched later.
  auto& image = Panel("Buy", {0, 100}, {200, 80});
  auto& button = image.node().AddComponent<engine::Button>();
  int clicks = 0;
  button.onClick.Add([&] { ++clicks; });
  auto& box = Panel("Field", {0, -100}, {200, 40});
  auto& field = box.node().AddComponent<engine::InputField>();
  field.contentType = engine::InputField::ContentType::DecimalNumber;

  Send(InputEvent::Type::PointerDown, {400, 400});
  test.Step();
  Send(InputEvent::Type::PointerUp, {400, 400});
  test.Step();
  EXPECT_EQ(clicks, 1);

  Send(InputEvent::Type::PointerDown, {400, 200});
  Send(InputEvent::Type::PointerUp, {400, 200});  // down and up within one frame still click
  test.Step();
  // Text goes to the focused field, so the typing below means nothing unless the touch gave it
  // focus.
  ASSERT_TRUE(field.isFocused());
  InputEvent typed;
  typed.type = InputEvent::Type::Text;
  // The trailing x is no part of a decimal number, so the field must keep 3.5 and drop the rest.
  typed.text = "3.5x";
  engine::Input::Instance().Inject(typed);
  test.Step();
  EXPECT_EQ(field.text(), "3.5");
  InputEvent enter;
  enter.type = InputEvent::Type::KeyDown;
  enter.key = engine::Key::Enter;
  engine::Input::Instance().Inject(enter);
  test.Step();
  EXPECT_FALSE(field.isFocused());
}

TEST(UiTypes, RegisterTheUiComponentsForContent) {
  using engine::reflection::Registry;
  engine::RegisterUiTypes();
  // The repeated call makes the checks below cover registering twice as well.
  engine::RegisterUiTypes();
  const auto* module = Registry::FindModule("Engine.UI");
  ASSERT_NE(module, nullptr);
  std::vector<std::string> types;
  for (const auto& t : module->types) types.push_back(Registry::FullName(t));
  for (const char* expected :
       {"Engine.RectTransform", "Engine.Canvas", "Engine.Image", "Engine.Text", "Engine.Button",
        "Engine.Toggle", "Engine.ToggleGroup", "Engine.Slider", "Engine.InputField", "Engine.FlowLayoutGroup",
        "Engine.VerticalLayoutGroup", "Engine.FitToContent", "Engine.ScrollList", "Engine.EventSystem"})
    EXPECT_NE(std::find(types.begin(), types.end(), expected), types.end()) << expected;

  testing_support::TestEngine test;
  engine::Node& node = test.world().CreateNode("Label");
  auto made = Registry::CreateComponent(Registry::FindType("Engine.Text"));
  ASSERT_NE(made, nullptr);
  // The cast is unchecked; it holds because the component was created from the type registered as
  // Engine.Text.
  auto& text = static_cast<engine::Text&>(node.AddComponentCopy(*made));
  auto size = Registry::FindMember(Registry::FindType("Engine.Text"), "fontSize");
  ASSERT_TRUE(size);
  // The value goes in as a double and must read back as 18 from the field itself.
  EXPECT_TRUE(size->Set(text, 18.0));
  EXPECT_EQ(text.fontSize, 18);
  auto anchored = Registry::FindMember(Registry::FindType("Engine.RectTransform"), "anchoredPosition");
  ASSERT_TRUE(anchored);
  // The test adds only a Text to the node, yet a RectTransform has to be there for it.
  auto* rt = node.GetComponent<engine::RectTransform>();
  ASSERT_NE(rt, nullptr);
  // A struct value is wrapped in a variant by hand, and reading it through the accessor shows that
  // the setter reached the live component.
  EXPECT_TRUE(anchored->Set(*rt, rttr::variant(Vec2{3, 4})));
  EXPECT_EQ(rt->anchoredPosition(), (Vec2{3, 4}));

  // The scroll list's parts are authored in content files: every field a page sets is marked.
  struct Authored {
    const char* type;
    std::vector<const char*> members;
  };
  const Authored authored[] = {
      {"Engine.ScrollList",
       {"content", "viewport", "horizontal", "vertical", "movementType", "elasticity", "inertia",
        "decelerationRate", "scrollSensitivity", "onValueChanged"}},
      {"Engine.VerticalLayoutGroup",
       {"padding", "spacing", "childAlignment", "childControlWidth", "childControlHeight",
        "childForceExpandWidth"}},
      {"Engine.FitToContent", {"horizontalFit", "verticalFit"}},
      {"Engine.Canvas", {"renderMode", "faceCamera", "scaleMode", "sortOrder"}},
  };
  // A missing member ends the test, since m is dereferenced next; a member that is merely unmarked
  // is reported and the loop goes on.
  for (const auto& a : authored)
    for (const char* name : a.members) {
      auto m = Registry::FindMember(Registry::FindType(a.type), name);
      ASSERT_TRUE(m) << a.type << "." << name;
      EXPECT_TRUE(m->authored) << a.type << "." << name;
    }
  auto& scroll = node.AddComponent<engine::ScrollList>();
  auto movement = Registry::FindMember(Registry::FindType("Engine.ScrollList"), "movementType");
  // The variant holds the enum value itself, not its number or name.
  EXPECT_TRUE(movement->Set(scroll, rttr::variant(engine::ScrollList::MovementType::Clamped)));
  EXPECT_EQ(scroll.movementType, engine::ScrollList::MovementType::Clamped);
}

}  // namespace
}  // namespace ui_test
