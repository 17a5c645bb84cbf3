// Text entry: what each content type lets through, typing and editing keys, and editing that is
// ended and resumed from code, as the console's number widgets use it.
#include "UiFixture.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/InputField.h"
#include "support/CaseName.h"

namespace ui_test {
namespace {

using Type = engine::InputField::ContentType;

class InputFields : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto& box = Panel("Field", {0, 0}, {200, 30});
    field = &box.node().AddComponent<engine::InputField>();
    label = &Rect("Text", {0, 0}, {190, 30}, &box.node()).node().AddComponent<engine::Text>();
    label->raycastTarget = false;
    field->textComponent = label;
    field->onValueChanged.Add([this](std::string t) { changes.push_back(t); });
    field->onEndEdit.Add([this](std::string t) { ends.push_back(t); });
  }
  // The world outlives this fixture's members: a field still editing ends its edit when the world
  // tears it down, and must not report into vectors that are already gone.
  void TearDown() override {
    field->onValueChanged.Clear();
    field->onEndEdit.Clear();
    UiTest::TearDown();
  }
  engine::InputField* field = nullptr;
  engine::Text* label = nullptr;
  std::vector<std::string> changes, ends;
};

struct FilterCase {
  Type type;
  const char* set;
  const char* kept;
};

class ContentTypes : public InputFields, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(ContentTypes, KeepOnlyWhatTheTypeAllows) {
  field->contentType = GetParam().type;
  field->SetText(GetParam().set);
  EXPECT_EQ(field->text(), GetParam().kept);
  EXPECT_EQ(label->text, GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, ContentTypes,
    ::testing::Values(
        FilterCase{Type::Standard, "Hello, world", "Hello, world"},
        FilterCase{Type::Standard, "two\nlines", "twolines"}, FilterCase{Type::IntegerNumber, "12a3", "123"},
        FilterCase{Type::IntegerNumber, "-42", "-42"}, FilterCase{Type::IntegerNumber, "4-2", "42"},
        FilterCase{Type::IntegerNumber, "--1", "-1"}, FilterCase{Type::IntegerNumber, "1.5", "15"},
        FilterCase{Type::DecimalNumber, "-1.25", "-1.25"}, FilterCase{Type::DecimalNumber, "1.2.3", "1.23"},
        FilterCase{Type::DecimalNumber, "abc", ""},
        FilterCase{Type::Standard, "caf\xC3\xA9 \xFF!", "caf\xC3\xA9 \xEF\xBF\xBD!"}),
    [](const ::testing::TestParamInfo<FilterCase>& tc) {
      const char* type = tc.param.type == Type::Standard        ? "Standard"
                         : tc.param.type == Type::IntegerNumber ? "Integer"
                                                                : "Decimal";
      return std::string(type) + "_" + std::to_string(tc.index) + "_" +
             testing_support::CaseName(tc.param.set);
    });

TEST_F(InputFields, TypingAndKeysEditAtTheCaretWhileFocused) {
  field->contentType = Type::IntegerNumber;
  field->ProcessText("5");  // not editing yet
  EXPECT_EQ(field->text(), "");
  Tap({400, 300});  // pressing the field selects it and starts editing
  ASSERT_TRUE(field->isFocused());
  field->ProcessText("12x3");
  EXPECT_EQ(field->text(), "123");
  field->ProcessKey(engine::Key::Left);
  field->ProcessKey(engine::Key::Backspace);
  EXPECT_EQ(field->text(), "13");
  field->ProcessKey(engine::Key::Home);
  field->ProcessText("-");
  field->ProcessKey(engine::Key::End);
  field->ProcessText("-");  // a second minus, and not at the start
  EXPECT_EQ(field->text(), "-13");
  EXPECT_EQ(field->caretPosition(), 3);
  field->ProcessKey(engine::Key::Enter);
  EXPECT_FALSE(field->isFocused());
  // One notification per piece of typed text, one per editing key.
  EXPECT_EQ(changes, (std::vector<std::string>{"123", "13", "-13"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"-13"}));
}

TEST_F(InputFields, EscapeRestoresAndPressingElsewhereEnds) {
  field->SetText("abc");
  Tap({400, 300});
  field->ProcessText("d");
  field->ProcessKey(engine::Key::Escape);
  EXPECT_EQ(field->text(), "abc");
  EXPECT_EQ(ends, (std::vector<std::string>{"abc"}));
  Tap({400, 300});
  EXPECT_TRUE(field->isFocused());
  Tap({10, 10});  // nothing there: the selection is cleared and editing ends
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends.size(), 2u);
}

TEST_F(InputFields, EditingEndsAndResumesFromCode) {
  field->BeginEditing();
  EXPECT_TRUE(field->isFocused());
  field->EndEditing();
  field->EndEditing();  // once only
  EXPECT_EQ(ends.size(), 1u);
  field->characterLimit = 3;
  field->BeginEditing();
  field->ProcessText("abcdef");
  EXPECT_EQ(field->text(), "abc");
  field->interactable = false;
  field->EndEditing();
  field->BeginEditing();
  EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFields, APressPlacesTheCaretAtTheNearestCharacterBoundary) {
  field->SetText("abcdef");
  engine::RectTransform* rt = label->rectTransform();
  engine::UiRect r = rt->rect();
  // The screen point just right of glyph i's middle sits at boundary i + 1.
  auto screenOf = [&](float localX) { return rt->localToWorld().Apply({localX, r.y + r.height * 0.5f}); };
  const auto& glyphs = label->layout().glyphs;
  ASSERT_EQ(glyphs.size(), 6u);
  struct Case {
    float x;
    int caret;
  } cases[] = {{glyphs[2].x + glyphs[2].advance * 0.6f, 3},
               {glyphs[2].x + glyphs[2].advance * 0.4f, 2},
               {r.x + 1, 0},
               {r.xMax() - 1, 6}};
  for (const Case& c : cases) {
    Frame({Pointer(0, screenOf(c.x), true, true)});  // the first press also starts editing
    Frame({Pointer(0, screenOf(c.x), false, false, true)});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->caretPosition(), c.caret) << "x " << c.x;
  }
  field->ProcessText("Z");
  EXPECT_EQ(field->text(), "abcdefZ");
}

}  // namespace
}  // namespace ui_test
