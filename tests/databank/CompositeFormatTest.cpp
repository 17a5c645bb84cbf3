/*
 * Runs CompositeFormat::Apply over two tables, one of formats that must succeed and one of formats
 * that must fail. A success has no error and gives the expected text. A failure hands the format
 * back unchanged as the text and explains in the error what is wrong and at which character. Each
 * table has its own fixture class and its own parameter struct, and a new case is just a new row.
 */
#include "databank/text/CompositeFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "databank/core/AnyValue.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "support/CaseName.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

// One successful call. The type inside value matters as much as the number, since 4.5f and 4.5, or
// int and 64-bit -1, may print differently.
struct FormatCase {
  const char* format;
  AnyValue value;
  const char* expected;
};

class CompositeFormatTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CompositeFormatTable, Formats) {
  const FormatCase& c = GetParam();
  CompositeFormat::Result result = CompositeFormat::Apply(c.format, c.value);
  // A soft check, so the text is still compared and printed when an error is reported.
  EXPECT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.text, c.expected) << "format " << c.format << " of " << c.value.ToString();
}

// Not-a-number goes in as a float and infinity as a double, so the special values are tried in
// both widths.
const float kNan = std::numeric_limits<float>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Some rows in steps. "{{{0}}}" with 5 reads as an escaped '{', the item, then an escaped '}',
// giving "{5}". The tie 0.125 is exact in binary and rounds up to 0.13, but 1.005f is stored
// slightly below 1.005 and gives 1.00. With E2, 9.996 rounds to 10.00 and so carries into the
// exponent: 1.00E+001. "[ 007]" shows that D3 pads with zeros first and the width 4 adds the space
// afterwards. "é" gets three spaces for width 4, so width counts characters and not bytes.
INSTANTIATE_TEST_SUITE_P(
    Items, CompositeFormatTable,
    ::testing::Values(
        // the item, alignment and literal text
        FormatCase{"{0}", 12, "12"}, FormatCase{"Coins: {0}!", 12, "Coins: 12!"},
        FormatCase{"{0}{0}", 7, "77"}, FormatCase{"{0}", 4.5f, "4.5"}, FormatCase{"{0}", "text", "text"},
        FormatCase{"{0}", true, "true"}, FormatCase{"{0}", AnyValue(), ""},
        FormatCase{"no items", 1, "no items"}, FormatCase{"", 1, ""}, FormatCase{"{{{0}}}", 5, "{5}"},
        FormatCase{"{{0}}", 5, "{0}"}, FormatCase{"[{0,5}]", 42, "[   42]"},
        FormatCase{"[{0,-5}]", 42, "[42   ]"}, FormatCase{"[{0,2}]", 12345, "[12345]"},
        FormatCase{"[{0 , 4 :D3}]", 7, "[ 007]"}, FormatCase{"[{0,4}]", "é", "[   é]"},
        FormatCase{"{0:}", 3, "3"},
        // D: whole numbers, zero-padded
        FormatCase{"{0:D}", 42, "42"}, FormatCase{"{0:D3}", 7, "007"}, FormatCase{"{0:D3}", -7, "-007"},
        FormatCase{"{0:d5}", 123456, "123456"},
        FormatCase{"{0:D}", std::numeric_limits<int>::min(), "-2147483648"},
        FormatCase{"{0:D}", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        // F: fixed point, half away from zero on the exact value
        FormatCase{"{0:F}", 3.14159, "3.14"}, FormatCase{"{0:F2}", 1.5f, "1.50"},
        FormatCase{"{0:F0}", 2.5, "3"}, FormatCase{"{0:F0}", -2.5, "-3"}, FormatCase{"{0:F2}", 0.125, "0.13"},
        FormatCase{"{0:F2}", 1.005f, "1.00"}, FormatCase{"{0:F1}", 9.96, "10.0"},
        FormatCase{"{0:F3}", 12, "12.000"}, FormatCase{"{0:F0}", 12, "12"},
        FormatCase{"{0:F2}", 1e20, "100000000000000000000.00"},
        // N: thousands separators
        FormatCase{"{0:N}", 12980.0f, "12,980.00"}, FormatCase{"{0:N0}", 1234567, "1,234,567"},
        FormatCase{"{0:N2}", -1234.567, "-1,234.57"}, FormatCase{"{0:N0}", 999.5, "1,000"},
        FormatCase{"{0:N1}", 0.04, "0.0"},
        // P: percent
        FormatCase{"{0:P}", 0.45f, "45.00 %"}, FormatCase{"{0:P0}", 0.45, "45 %"},
        FormatCase{"{0:P1}", -0.1234, "-12.3 %"}, FormatCase{"{0:P0}", 12, "1,200 %"},
        // X: hexadecimal, two's complement in the value's own width
        FormatCase{"{0:X}", 255, "FF"}, FormatCase{"{0:x4}", 255, "00ff"},
        FormatCase{"{0:X}", -1, "FFFFFFFF"}, FormatCase{"{0:X}", std::int64_t{-1}, "FFFFFFFFFFFFFFFF"},
        FormatCase{"{0:X2}", 0, "00"},
        // E: scientific, exponent of at least three digits
        FormatCase{"{0:E}", 12345.6789, "1.234568E+004"}, FormatCase{"{0:E2}", 12345, "1.23E+004"},
        FormatCase{"{0:e1}", -0.00123, "-1.2e-003"}, FormatCase{"{0:E2}", 9.996, "1.00E+001"},
        FormatCase{"{0:E0}", 0.0, "0E+000"},
        // G: general
        FormatCase{"{0:G}", 0.25f, "0.25"}, FormatCase{"{0:G3}", 3.14159, "3.14"},
        FormatCase{"{0:G2}", 1234, "1.2E+03"}, FormatCase{"{0:g3}", 0.000012345, "1.23e-05"},
        FormatCase{"{0:G4}", 100.0, "100"},
        // not-a-number and infinities
        FormatCase{"{0:F2}", kNan, "NaN"}, FormatCase{"{0:N0}", kInf, "Infinity"},
        FormatCase{"{0:E}", -kInf, "-Infinity"},
        // vectors format each component; texts and bools ignore the specifier
        FormatCase{"{0}", engine::Vec2{1, 2}, "(1.00, 2.00)"},
        FormatCase{"{0:F1}", engine::Vec3{1, -2, 3.25f}, "(1.0, -2.0, 3.3)"},
        FormatCase{"{0:F0}", engine::Quat{0, 0, 0, 1}, "(0, 0, 0, 1)"}, FormatCase{"{0:F2}", "abc", "abc"},
        FormatCase{"{0:N0}", false, "false"}),
    [](const ::testing::TestParamInfo<FormatCase>& tc) {
      // Several rows share a format, such as "{0}", and GoogleTest needs unique names within a
      // suite. The index in front provides that.
      return std::to_string(tc.index) + "_" + testing_support::CaseName(tc.param.format);
    });

// One call that must fail. The value is chosen so that the format, or its clash with the value's
// type, is the cause.
struct BadCase {
  const char* format;
  AnyValue value;
  const char* fragment;  // part of the message
};

class CompositeFormatErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(CompositeFormatErrors, LeaveTheFormatUnchangedAndSayWhatAndWhere) {
  const BadCase& c = GetParam();
  CompositeFormat::Result result = CompositeFormat::Apply(c.format, c.value);
  EXPECT_FALSE(result.ok());
  // Callers can show the text even after an error, because it is the format as given and not a
  // half-finished result.
  EXPECT_EQ(result.text, c.format);
  // The message must quote the whole format as well as hold the fragment, so a log line can be
  // traced to its source text.
  EXPECT_NE(result.error.find(std::string("format \"") + c.format + "\""), std::string::npos) << result.error;
  EXPECT_NE(result.error.find(c.fragment), std::string::npos) << result.error;
}

// Character positions count from 1: in "Coins: {0" the brace is the eighth character. The
// twenty-digit index and width do not fit an integer type and must end in the limit messages
// rather than wrap round. "{0:Q}" with a text shows that an unknown specifier is an error even for
// values that ignore valid ones.
INSTANTIATE_TEST_SUITE_P(
    BadFormats, CompositeFormatErrors,
    ::testing::Values(
        BadCase{"Coins: {0", 1, "the item at character 8 has no closing '}'"},
        BadCase{"{", 1, "the item at character 1 has no closing '}'"},
        BadCase{"{0:F2", 1, "has no closing '}'"}, BadCase{"total}", 1, "'}' at character 6 closes no item"},
        BadCase{"{1}", 1, "asks for argument 1, but there is only one value"},
        BadCase{"{99999999999999999999}", 1, "asks for argument 1000000 or more"},
        BadCase{"{}", 1, "has no argument index"}, BadCase{"{x}", 1, "unexpected 'x' at character 2"},
        BadCase{"{ 0}", 1, "unexpected ' ' at character 2"},
        BadCase{"{0,}", 1, "alignment of the item at character 1 is not a whole number"},
        BadCase{"{0,1001}", 1, "wider than 1000 characters"},
        BadCase{"{0,99999999999999999999}", 1, "wider than 1000 characters"},
        BadCase{"{0:Q}", 1, "unknown format specifier \"Q\""},
        BadCase{"{0:F2x}", 1, "unknown format specifier \"F2x\""},
        BadCase{"{0:0.00}", 1.5, "unknown format specifier \"0.00\""},
        BadCase{"{0:Q}", "text", "unknown format specifier"},
        BadCase{"{0:F100}", 1.5, "precision in \"F100\" of the item at character 1 is more than 99"},
        BadCase{"{0:D3}", 1.5f, "needs a whole number, but the value is a float"},
        BadCase{"{0:X}", engine::Vec2{1, 2}, "needs a whole number"},
        BadCase{"{0:F{0}}", 1, "unexpected '{' at character 5"}),
    [](const ::testing::TestParamInfo<BadCase>& tc) {
      // "{0:Q}" occurs twice in this table, so the index is needed here too.
      return std::to_string(tc.index) + "_" + testing_support::CaseName(tc.param.format);
    });

}  // namespace
}  // namespace ZelvoGames::Internal::DataBank
