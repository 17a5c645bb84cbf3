#pragma once
// CompositeFormat: formats one value into a text, with the composite format items of the text link
// and of StringScriptableData::Format:
//
//   "{0}"          the value's text form (AnyValue::ToString)
//   "{0,5}"        right-aligned in 5 characters; "{0,-5}" left-aligned (at most 1000)
//   "{0:F2}"       with a format specifier; "{0,8:N0}" with both
//   "{{" and "}}"  literal braces
//
// Format specifiers (invariant culture: '.' for decimals, ',' between thousands), each optionally
// followed by a precision of 0 to 99:
//
//   D, D3    whole numbers only: at least 3 digits, zero-padded ("-042")
//   F, F2    fixed point, 2 decimals by default ("3.14")
//   N, N0    like F with thousands separators ("12,980.00")
//   P, P0    percent: the value times 100, 2 decimals by default, then " %" ("45.00 %")
//   X, X4    whole numbers only: hexadecimal, at least 4 digits; x for lower case ("00FF"); a
//            negative value shows its two's complement in the value's own width ("FFFFFFFF")
//   E, E2    scientific, 6 decimals by default, exponent of at least 3 digits ("1.23E+004")
//   G, G3    general: the text form, or with a precision that many significant digits
//
// Rounding is half away from zero on the value's exact decimal expansion (2.5 → "3", 1.005f →
// "1.00", because 1.005f is slightly below 1.005). Not-a-number and infinities show as "NaN",
// "Infinity" and "-Infinity". Vectors and quaternions apply the specifier to each component:
// "(1.00, 2.00)". Texts, bools and other kinds ignore a specifier and show their text form; an
// empty value shows "".
//
// A bad format (an unclosed '{', a lone '}', an index other than 0, a bad alignment, an unknown
// specifier, D or X on a number with decimals) never throws: Apply returns the format text
// unchanged together with a message naming the format, what is wrong and at which character.
//
//   CompositeFormat::Apply("Coins: {0:N0}", AnyValue(12980)).text   // "Coins: 12,980"
//
// Threading: pure functions, any thread.

#include <string>
#include <string_view>

#include "databank/core/AnyValue.h"

namespace ZelvoGames::Internal::DataBank {

class CompositeFormat {
 public:
  static constexpr int kMaxAlignment = 1000;
  static constexpr int kMaxPrecision = 99;

  struct Result {
    // The formatted text; the format text unchanged when error is set.
    std::string text;
    // Empty on success; otherwise, e.g.: format "{1}": the item at character 1 asks for argument
    // 1, but there is only one value, {0}.
    std::string error;

    bool ok() const { return error.empty(); }
  };

  CompositeFormat() = delete;

  static Result Apply(std::string_view format, const AnyValue& value);

  // Apply, and on a bad format one warning in the log, starting with context (who formats, e.g.
  // "TextDataLink on node 'Coins'"); returns Result::text either way.
  static std::string ApplyOrWarn(std::string_view format, const AnyValue& value, std::string_view context);
};

}  // namespace ZelvoGames::Internal::DataBank
