/*
 * Checks the promises of a type-erased value: equality that needs the same held type, a text form,
 * typed access that is checked, and copies that share what they hold. The tests up to the last
 * build their values directly and never touch the bank. The last one writes through
 * DataProvider<AnyValue>, so it uses the fixture that resets the bank before and after the case.
 * It leans on the same idea of equality as the first test, because an equal write must bring no
 * further notification.
 */
#include "databank/core/AnyValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "databank/DataBankFixture.h"
#include "databank/core/AnyValueCastError.h"
#include "databank/core/DataProvider.h"
#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

// Offers equality but no text conversion, which makes it the plainest user type the tests put in
// an AnyValue. TextForm then expects at least its type name in the text.
struct NoText {
  int id = 0;
  bool operator==(const NoText&) const = default;
};

struct EqualityCase {
  const char* what;
  AnyValue a;
  AnyValue b;
  bool equal;
};

TEST(AnyValueTest, EqualityNeedsSameTypeAndEqualValue) {
  const std::vector<EqualityCase> cases = {
      {"empty, empty", AnyValue(), AnyValue(), true},
      {"empty, int 0", AnyValue(), AnyValue(0), false},
      {"int 1, int 1", AnyValue(1), AnyValue(1), true},
      {"int 1, int 2", AnyValue(1), AnyValue(2), false},
      {"int 1, float 1", AnyValue(1), AnyValue(1.0f), false},
      {"float 1, double 1", AnyValue(1.0f), AnyValue(1.0), false},
      {"text, same text from other storage", AnyValue("abc"), AnyValue(std::string("abc")), true},
      {"text case differs", AnyValue("abc"), AnyValue("ABC"), false},
      {"vector3 equal", AnyValue(engine::Vec3(1, 2, 3)), AnyValue(engine::Vec3(1, 2, 3)), true},
      {"vector3 one component differs", AnyValue(engine::Vec3(1, 2, 3)), AnyValue(engine::Vec3(1, 2, 4)),
       false},
      {"user type equal", AnyValue(NoText{7}), AnyValue(NoText{7}), true},
      {"user type differs", AnyValue(NoText{7}), AnyValue(NoText{8}), false},
  };
  // Both directions are compared, so an equality that looks at one side's type alone would show up
  // in the reversed line.
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.what;
    EXPECT_EQ(c.b == c.a, c.equal) << c.what << " (reversed)";
  }
}

TEST(AnyValueTest, TextForm) {
  const std::vector<std::pair<AnyValue, std::string>> cases = {
      {AnyValue(), ""},
      {AnyValue(true), "true"},
      {AnyValue(-12), "-12"},
      {AnyValue(1.5f), "1.5"},
      {AnyValue(0.1f), "0.1"},
      {AnyValue(2.0), "2"},
      {AnyValue("coins"), "coins"},
      {AnyValue(engine::Vec3(1, 2, 3)), engine::Vec3(1, 2, 3).ToString()},
      {AnyValue(engine::Quat()), engine::Quat().ToString()},
      {AnyValue(engine::Color::Green()), engine::Color::Green().ToString()},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(value.ToString(), text) << value.KindName();
  // Searches for the bare name because the full spelling of a type in an unnamed namespace differs
  // between compilers.
  EXPECT_NE(AnyValue(NoText{}).ToString().find("NoText"), std::string::npos);
}

TEST(AnyValueTest, GetAndTryGetCheckTheHeldType) {
  const AnyValue value = 5;
  EXPECT_EQ(value.Get<int>(), 5);
  ASSERT_NE(value.TryGet<int>(), nullptr);
  EXPECT_EQ(value.TryGet<float>(), nullptr);
  EXPECT_EQ(AnyValue().TryGet<int>(), nullptr);

  // Written as try and catch rather than EXPECT_THROW because the message is compared word for
  // word. FAIL() leaves the test if nothing is thrown.
  try {
    value.Get<float>();
    FAIL() << "expected AnyValueCastError";
  } catch (const AnyValueCastError& error) {
    EXPECT_STREQ(
        error.what(),
        "the value holds int, not float: read it with Get<int>() or check with TryGet<float>() first");
  }
  EXPECT_THROW(AnyValue().Get<int>(), std::bad_cast);
}

TEST(AnyValueTest, CopiesShareTheValueAndStayEqual) {
  const AnyValue original = std::string("long enough text to live on the heap, not in the buffer");
  const AnyValue copy = original;
  EXPECT_EQ(copy, original);
  // TryGet returns pointers, so this compares addresses and not texts: both values must refer to
  // one and the same string object.
  EXPECT_EQ(copy.TryGet<std::string>(), original.TryGet<std::string>());
}

class AnyValueProviderTest : public Testing::DataBankTest {};

TEST_F(AnyValueProviderTest, RawChannelSkipsUnchangedWrites) {
  Testing::Recorder<AnyValue> raw;
  DataProvider<AnyValue>::RegisterOnValueChange("k", raw.Handler());

  // Five writes give three notifications: the empty value, 3 and 3.0f. The second and fourth
  // writes repeat the value before them, while 3.0f counts as a change from 3 because the held
  // type differs.
  DataProvider<AnyValue>::SetValue("k", AnyValue());  // first write: notifies even when empty
  DataProvider<AnyValue>::SetValue("k", AnyValue());
  DataProvider<AnyValue>::SetValue("k", 3);
  DataProvider<AnyValue>::SetValue("k", 3);
  DataProvider<AnyValue>::SetValue("k", 3.0f);

  ASSERT_EQ(raw.seen.size(), 3u);
  EXPECT_FALSE(raw.seen[0].HasValue());
  EXPECT_TRUE(raw.seen[2].Is<float>());
}

}  // namespace
}  // namespace ZelvoGames::Internal::DataBank
