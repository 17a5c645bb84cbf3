/*
 * Expands a format text such as "{0,8:F2}" with a single value. Formatter scans the text once,
 * copies literals and hands each item to Item, which parses index, alignment and specifier, gets
 * the text from ValueText and pads it. ValueText sends numbers to NumberText, and vectors through
 * ComponentsText to the same function, so one set of rules serves both. Decimals are rounded on
 * digit strings by Fixed and Scientific rather than in floating point. The first error ends the
 * scan, and the result is then the unchanged format together with a message.
 */
#include "databank/text/CompositeFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "databank/core/KeyView.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

// Digits asked of to_chars beyond the rounding position. A double that is not exactly halfway
// between two results at precision p <= 99 differs from halfway within fewer extra digits than
// this, so rounding the long expansion by its first dropped digit rounds the exact value.
constexpr int kGuardDigits = 100;

struct Specifier {
  char letter = 0;  // upper case; 0 for none
  bool lower = false;
  int precision = -1;  // -1 when not given
};

// A number taken out of an AnyValue: whole numbers keep their exact value and their width (for X),
// everything else is a double.
struct Number {
  bool whole = false;
  bool negative = false;
  std::uint64_t magnitude = 0;  // whole numbers
  std::uint64_t bits = 0;       // whole numbers: two's complement in the value's width
  int width = 0;                // whole numbers: bits of the value's type
  double real = 0;              // the value as a double (exact for float and for |whole| < 2^53)
  bool isFloat = false;         // a float rather than a double, for the shortest text form
};

// Fills number and returns true only if the value holds a T; otherwise number is left untouched,
// so TakeNumber can try one type after another on the same Number.
template <class T>
bool TakeWhole(const AnyValue& value, Number& number) {
  const T* held = value.TryGet<T>();
  if (!held) return false;
  number.whole = true;
  number.width = static_cast<int>(sizeof(T) * 8);
  number.real = static_cast<double>(*held);
  if constexpr (std::is_signed_v<T>) {
    number.negative = *held < 0;
    // Negate in unsigned arithmetic: -INT64_MIN does not fit in a signed value.
    number.magnitude = number.negative ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(*held))
                                       : static_cast<std::uint64_t>(*held);
  } else {
    number.magnitude = *held;
  }
  // Going through the unsigned type of the same size keeps the bits within the value's own width:
  // an 8-bit -1 becomes 255 and prints as FF under X, a 32-bit -1 prints as FFFFFFFF.
  number.bits = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(*held));
  return true;
}

template <class T>
bool TakeReal(const AnyValue& value, Number& number) {
  const T* held = value.TryGet<T>();
  if (!held) return false;
  number.real = static_cast<double>(*held);
  number.negative = std::signbit(number.real);
  number.isFloat = std::is_same_v<T, float>;
  return true;
}

std::optional<Number> TakeNumber(const AnyValue& value) {
  Number n;
  if (TakeWhole<int>(value, n) || TakeWhole<long>(value, n) || TakeWhole<long long>(value, n) ||
      TakeWhole<short>(value, n) || TakeWhole<unsigned>(value, n) || TakeWhole<unsigned long>(value, n) ||
      TakeWhole<unsigned long long>(value, n) || TakeWhole<unsigned short>(value, n) ||
      TakeWhole<std::uint8_t>(value, n) || TakeWhole<std::int8_t>(value, n) || TakeReal<float>(value, n) ||
      TakeReal<double>(value, n))
    return n;
  return std::nullopt;
}

std::string Decimal(std::uint64_t value) {
  char buffer[24];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

std::string Grouped(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A comma goes before a digit when the digits left, itself included, are a multiple of three:
    // 1234567 has 7 digits, so commas come before indexes 1 and 4, giving 1,234,567.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Adds one unit in the last place of a string of decimal digits; true when it carried out of the
// first digit (the string is then all zeros).
bool Increment(std::string& digits) {
  // Works from the last digit: each 9 turns into 0 and passes the carry on, and the first other
  // digit takes it. An empty string counts as a carry, which Fixed relies on at precision 0.
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

struct FixedDigits {
  std::string integer;   // at least "0", no leading zeros
  std::string fraction;  // exactly precision digits
};

// magnitude × 10^shift with precision decimals. magnitude is finite and not negative.
FixedDigits Fixed(double magnitude, int precision, int shift) {
  // The largest finite double has 309 digits before the point, so 340 leaves room for them and the
  // point.
  std::string buffer(340 + precision + shift + kGuardDigits, '\0');
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                              std::chars_format::fixed, precision + shift + kGuardDigits);
  std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  const std::size_t dot = text.find('.');
  std::string integer(text.substr(0, dot));
  std::string fraction(text.substr(dot + 1));
  // The shift moves the point through the digits instead of multiplying by a power of ten, which
  // could add a rounding error. With shift 2, 0.125 gives "0" and "125...", then "012" and "5...",
  // so one decimal reads 12.5.
  integer += fraction.substr(0, static_cast<std::size_t>(shift));
  fraction.erase(0, static_cast<std::size_t>(shift));
  // Looks at the first dropped digit, so exact halves round away from zero: 0.125 at two decimals
  // gives 0.13. The double 2.675 is stored slightly below that decimal, expands to 2.67499... and
  // gives 2.67.
  const bool roundUp = fraction[static_cast<std::size_t>(precision)] >= '5';
  fraction.resize(static_cast<std::size_t>(precision));
  // The carry runs from the fraction into the integer and then into a new leading 1. For 999.5 at
  // precision 0 the fraction is empty and passes the carry on at once, "999" becomes "000", and
  // the 1 in front makes "1000".
  if (roundUp && Increment(fraction) && Increment(integer)) integer.insert(integer.begin(), '1');
  const std::size_t first = integer.find_first_not_of('0');
  integer = first == std::string::npos ? "0" : integer.substr(first);
  return {integer, fraction};
}

struct ScientificDigits {
  std::string digits;  // precision + 1 significant digits
  int exponent = 0;
};

// magnitude as d.ddd × 10^exponent with precision decimals. magnitude is finite and not negative.
ScientificDigits Scientific(double magnitude, int precision) {
  // Sized for a precision up to kMaxPrecision, so callers must not pass more; ParseSpecifier
  // enforces that limit.
  char buffer[16 + CompositeFormat::kMaxPrecision + kGuardDigits];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                              precision + kGuardDigits);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c != '.') digits += c;
  int exponent = 0;
  std::string_view exponentText = text.substr(e + 1);
  // from_chars accepts a minus sign but no plus sign, so the plus is removed first.
  if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  const bool roundUp = digits[static_cast<std::size_t>(precision) + 1] >= '5';
  digits.resize(static_cast<std::size_t>(precision) + 1);
  // A carry out of the first digit means the value reached the next power of ten. 9.5 at precision
  // 0 goes from "9" to "0", then "10", then "1" once the extra zero is dropped, with the exponent
  // raised from 0 to 1.
  if (roundUp && Increment(digits)) {
    digits.insert(digits.begin(), '1');
    digits.pop_back();
    ++exponent;
  }
  if (magnitude == 0) exponent = 0;
  return {digits, exponent};
}

std::string ExponentText(int exponent, int minDigits, bool lower) {
  std::string digits = Decimal(static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent));
  // Pads with zeros only up to minDigits; a longer exponent is kept whole. Exponent 5 reads E+005
  // with three digits and E+05 with two.
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return std::string(lower ? "e" : "E") + (exponent < 0 ? "-" : "+") + digits;
}

std::string ShortestText(const Number& n) {
  char buffer[64];
  // A float is converted back before printing: 0.1f widened to double would print as
  // 0.10000000149011612 instead of 0.1.
  auto end = n.isFloat ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(n.real)).ptr
                       : std::to_chars(buffer, buffer + sizeof buffer, n.real).ptr;
  return std::string(buffer, end);
}

// The text of a finite magnitude under a specifier that applies to every number (F N P E G).
std::string RealText(double magnitude, const Specifier& specifier) {
  switch (specifier.letter) {
    case 'F':
    case 'N': {
      FixedDigits f = Fixed(magnitude, specifier.precision < 0 ? 2 : specifier.precision, 0);
      std::string text = specifier.letter == 'N' ? Grouped(f.integer) : f.integer;
      if (!f.fraction.empty()) text += "." + f.fraction;
      return text;
    }
    case 'P': {
      FixedDigits f = Fixed(magnitude, specifier.precision < 0 ? 2 : specifier.precision, 2);
      std::string text = Grouped(f.integer);
      if (!f.fraction.empty()) text += "." + f.fraction;
      return text + " %";
    }
    case 'E': {
      ScientificDigits s = Scientific(magnitude, specifier.precision < 0 ? 6 : specifier.precision);
      std::string text = s.digits.substr(0, 1);
      if (s.digits.size() > 1) text += "." + s.digits.substr(1);
      return text + ExponentText(s.exponent, 3, specifier.lower);
    }
    default: {  // 'G' with a precision of 1 or more
      ScientificDigits s = Scientific(magnitude, specifier.precision - 1);
      std::string digits = s.digits;
      // Uses the exponent after rounding. 1234.5 has exponent 3: G6 takes the plain form and trims
      // 1234.50 to 1234.5, while G3 gives 1.23E+03. 999.5 under G3 rounds up to exponent 3 and so
      // becomes 1E+03.
      if (s.exponent > -5 && s.exponent < specifier.precision) {
        std::string integer, fraction;
        if (s.exponent < 0) {
          integer = "0";
          // A negative exponent needs -exponent - 1 zeros after the point: 0.015625 under G3 has
          // digits "156" and exponent -2, so one zero goes first and the text is 0.0156.
          fraction = std::string(static_cast<std::size_t>(-s.exponent - 1), '0') + digits;
        } else {
          integer = digits.substr(0, static_cast<std::size_t>(s.exponent) + 1);
          fraction = digits.substr(static_cast<std::size_t>(s.exponent) + 1);
        }
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
        return fraction.empty() ? integer : integer + "." + fraction;
      }
      std::string fraction = digits.substr(1);
      while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
      std::string text = digits.substr(0, 1);
      if (!fraction.empty()) text += "." + fraction;
      return text + ExponentText(s.exponent, 2, specifier.lower);
    }
  }
}

// The text of a number under a specifier, or nullopt with why when the specifier does not apply.
std::optional<std::string> NumberText(const Number& n, const Specifier& specifier, std::string& why) {
  // G without a precision, or as G0, means the same as no specifier, so RealText sees G only with
  // a precision of 1 or more.
  if (specifier.letter == 0 || (specifier.letter == 'G' && specifier.precision <= 0)) {
    return n.whole ? std::string(n.negative ? "-" : "") + Decimal(n.magnitude) : ShortestText(n);
  }
  if (specifier.letter == 'D' || specifier.letter == 'X') {
    if (!n.whole) {
      why = std::string("needs a whole number, but the value is a ") + (n.isFloat ? "float" : "double") +
            "; use F0 or N0 for a number without decimals";
      return std::nullopt;
    }
    std::string digits;
    if (specifier.letter == 'D') {
      digits = Decimal(n.magnitude);
    } else {
      static constexpr char kUpper[] = "0123456789ABCDEF";
      static constexpr char kLower[] = "0123456789abcdef";
      const char* table = specifier.lower ? kLower : kUpper;
      std::uint64_t bits = n.bits;
      // X prints the stored bits, so a negative number shows its two's complement and gets no
      // minus sign. The loop body runs once even for zero, which gives "0".
      do {
        digits.insert(digits.begin(), table[bits & 0xF]);
        bits >>= 4;
      } while (bits != 0);
    }
    // The precision is a minimum digit count and the sign does not count towards it: -42 under D5
    // gives -00042.
    if (static_cast<int>(digits.size()) < specifier.precision)
      digits.insert(0, static_cast<std::size_t>(specifier.precision) - digits.size(), '0');
    return specifier.letter == 'D' && n.negative ? "-" + digits : digits;
  }
  // NaN and infinity must be answered before RealText, because Fixed and Scientific cut up the
  // digits of a finite number and to_chars writes none for these.
  if (std::isnan(n.real)) return std::string("NaN");
  if (std::isinf(n.real)) return std::string(n.negative ? "-Infinity" : "Infinity");
  if (n.whole && (specifier.letter == 'F' || specifier.letter == 'N')) {
    // Exact, whatever the size of the number.
    std::string digits = Decimal(n.magnitude);
    std::string text = specifier.letter == 'N' ? Grouped(digits) : digits;
    const int precision = specifier.precision < 0 ? 2 : specifier.precision;
    if (precision > 0) text += "." + std::string(static_cast<std::size_t>(precision), '0');
    return n.negative ? "-" + text : text;
  }
  // The sign is taken from the number before rounding, so -0.001 under F2 gives -0.00. Whole
  // numbers reach this line under P, E and G and are formatted from their double value.
  std::string text = RealText(std::fabs(n.real), specifier);
  return n.negative ? "-" + text : text;
}

template <class V, std::size_t N>
std::optional<std::string> ComponentsText(const V& value, const float (&components)[N],
                                          const Specifier& specifier, std::string& why) {
  if (specifier.letter == 0) return AnyValue(value).ToString();
  std::string text = "(";
  for (std::size_t i = 0; i < N; ++i) {
    Number n;
    n.real = components[i];
    n.negative = std::signbit(n.real);
    // The flag whole stays false, so D and X fail on a vector with the explanation from
    // NumberText, and one failed component fails the whole text.
    n.isFloat = true;
    std::optional<std::string> part = NumberText(n, specifier, why);
    if (!part) return std::nullopt;
    if (i > 0) text += ", ";
    text += *part;
  }
  return text + ")";
}

// The text of value under specifier, or nullopt with why.
std::optional<std::string> ValueText(const AnyValue& value, const Specifier& specifier, std::string& why) {
  // An absent value gives empty text whatever the specifier, and the alignment can still pad it.
  if (!value.HasValue()) return std::string();
  if (std::optional<Number> n = TakeNumber(value)) return NumberText(*n, specifier, why);
  if (const auto* v = value.TryGet<engine::Vec2>()) {
    const float c[] = {v->x, v->y};
    return ComponentsText(*v, c, specifier, why);
  }
  if (const auto* v = value.TryGet<engine::Vec3>()) {
    const float c[] = {v->x, v->y, v->z};
    return ComponentsText(*v, c, specifier, why);
  }
  if (const auto* q = value.TryGet<engine::Quat>()) {
    const float c[] = {q->x, q->y, q->z, q->w};
    return ComponentsText(*q, c, specifier, why);
  }
  // Texts, bools and kinds without a numeric form have nothing to apply a specifier to.
  return value.ToString();
}

bool IsDigit(char c) {
  // Compares with the ASCII range, so the locale has no say and bytes of multi-byte characters,
  // which may be negative as char, are simply not digits.
  return c >= '0' && c <= '9';
}

// Characters as a reader counts them: UTF-8 continuation bytes do not start one.
std::size_t CharacterCount(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

class Formatter {
 public:
  // Keeps a view and a reference, so both arguments must outlive the Formatter; Apply uses it
  // within one expression.
  Formatter(std::string_view format, const AnyValue& value) : m_format(format), m_value(value) {}

  CompositeFormat::Result Run() {
    std::string out;
    std::size_t i = 0;
    const std::size_t n = m_format.size();
    while (i < n) {
      const char c = m_format[i];
      if (c == '{') {
        // Doubled braces are tested first, since a single one would open an item. "{{{0}}}" with
        // the value 5 gives a literal brace, the item and another literal brace: {5}.
        if (i + 1 < n && m_format[i + 1] == '{') {
          out += '{';
          i += 2;
          continue;
        }
        if (!Item(i, out)) return Failed();
      } else if (c == '}') {
        if (i + 1 < n && m_format[i + 1] == '}') {
          out += '}';
          i += 2;
          continue;
        }
        return Fail("'}' at character " + Column(i) + " closes no item; write \"}}\" for a literal brace");
      } else {
        out += c;
        ++i;
      }
    }
    return {std::move(out), {}};
  }

 private:
  static std::string Column(std::size_t index) { return std::to_string(index + 1); }

  CompositeFormat::Result Fail(std::string detail) {
    m_error = "format " + KeyView(m_format).ToString() + ": " + std::move(detail);
    return Failed();
  }
  CompositeFormat::Result Failed() { return {std::string(m_format), m_error}; }
  bool Error(std::string detail) {
    Fail(std::move(detail));
    return false;
  }

  void SkipSpaces(std::size_t& i) const {
    while (i < m_format.size() && m_format[i] == ' ') ++i;
  }

  // Parses and formats the item that starts with the '{' at i; leaves i after its '}'.
  bool Item(std::size_t& i, std::string& out) {
    const std::size_t start = i;
    const std::string where = "the item at character " + Column(start);
    const std::size_t n = m_format.size();
    ++i;
    if (i >= n) return Unclosed(where);
    if (!IsDigit(m_format[i])) {
      if (m_format[i] == '}') return Error(where + " has no argument index; write {0}");
      return Unexpected(i, where);
    }
    std::uint64_t index = 0;
    while (i < n && IsDigit(m_format[i])) {
      // Stops adding digits once the index reaches a million, so a long run of digits cannot
      // overflow, yet the loop still consumes them all.
      if (index < 1000000) index = index * 10 + static_cast<std::uint64_t>(m_format[i] - '0');
      ++i;
    }
    if (index != 0)
      return Error(where + " asks for argument " +
                   (index >= 1000000 ? std::string("1000000 or more") : Decimal(index)) +
                   ", but there is only one value, {0}");
    SkipSpaces(i);

    long alignment = 0;
    if (i < n && m_format[i] == ',') {
      ++i;
      SkipSpaces(i);
      bool negative = false;
      if (i < n && m_format[i] == '-') {
        negative = true;
        ++i;
      }
      if (i >= n || !IsDigit(m_format[i]))
        return Error("the alignment of " + where + " is not a whole number; write e.g. {0,5} or {0,-5}");
      while (i < n && IsDigit(m_format[i])) {
        if (alignment <= CompositeFormat::kMaxAlignment) alignment = alignment * 10 + (m_format[i] - '0');
        ++i;
      }
      if (alignment > CompositeFormat::kMaxAlignment)
        return Error("the alignment of " + where + " is wider than " +
                     std::to_string(CompositeFormat::kMaxAlignment) + " characters");
      if (negative) alignment = -alignment;
      SkipSpaces(i);
    }

    Specifier specifier;
    std::string_view specText;
    if (i < n && m_format[i] == ':') {
      const std::size_t specStart = ++i;
      while (i < n && m_format[i] != '}') {
        if (m_format[i] == '{') return Unexpected(i, where);
        ++i;
      }
      specText = m_format.substr(specStart, i - specStart);
      // Runs before the check for the closing brace, so "{0:Q" reports the unknown specifier and
      // "{0:F2" the missing brace.
      if (!ParseSpecifier(specText, specifier, where)) return false;
    }
    if (i >= n) return Unclosed(where);
    if (m_format[i] != '}') return Unexpected(i, where);
    ++i;

    std::string why;
    std::optional<std::string> text = ValueText(m_value, specifier, why);
    if (!text) return Error("the format specifier \"" + std::string(specText) + "\" of " + where + " " + why);
    const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    const std::size_t length = CharacterCount(*text);
    // A positive alignment pads on the left and a negative one on the right; longer text is not
    // cut. 2.5 under {0,6:F1} gets three spaces in front, under {0,-6:F1} three behind.
    if (length < width) {
      if (alignment > 0) out.append(width - length, ' ');
      out += *text;
      if (alignment < 0) out.append(width - length, ' ');
    } else {
      out += *text;
    }
    return true;
  }

  bool ParseSpecifier(std::string_view text, Specifier& specifier, const std::string& where) {
    if (text.empty()) return true;  // "{0:}" is the plain text form
    const char first = text.front();
    const char upper = (first >= 'a' && first <= 'z') ? static_cast<char>(first - 'a' + 'A') : first;
    bool known = std::string_view("DEFGNPX").find(upper) != std::string_view::npos && upper != 0;
    std::string_view digits = text.substr(1);
    // Every character after the letter must be a digit, so "F2x" is unknown as a whole rather than
    // read as F2.
    for (char c : digits) known = known && IsDigit(c);
    if (!known)
      return Error("unknown format specifier \"" + std::string(text) + "\" in " + where +
                   "; use D, E, F, G, N, P or X, optionally followed by a precision (e.g. F2)");
    specifier.letter = upper;
    // The case matters for X, E and G, which can write letters into the text; the other specifiers
    // ignore it.
    specifier.lower = first != upper;
    if (!digits.empty()) {
      int precision = 0;
      for (char c : digits) {
        precision = precision * 10 + (c - '0');
        // Checked after each digit, so the number cannot overflow however many digits follow.
        // Leading zeros are accepted: F002 means F2.
        if (precision > CompositeFormat::kMaxPrecision)
          return Error("the precision in \"" + std::string(text) + "\" of " + where + " is more than " +
                       std::to_string(CompositeFormat::kMaxPrecision));
      }
      specifier.precision = precision;
    }
    return true;
  }

  bool Unclosed(const std::string& where) {
    return Error(where + " has no closing '}'; close it, or write \"{{\" for a literal brace");
  }
  bool Unexpected(std::size_t at, const std::string& where) {
    return Error("unexpected '" + std::string(1, m_format[at]) + "' at character " + Column(at) + " in " +
                 where + "; an item is {0}, {0,alignment} or {0:specifier}, and \"{{\" is a literal brace");
  }

  std::string_view m_format;
  const AnyValue& m_value;
  std::string m_error;
};

}  // namespace

CompositeFormat::Result CompositeFormat::Apply(std::string_view format, const AnyValue& value) {
  return Formatter(format, value).Run();
}

std::string CompositeFormat::ApplyOrWarn(std::string_view format, const AnyValue& value,
                                         std::string_view context) {
  Result result = Apply(format, value);
  if (!result.ok())
    engine::Log::Warning("{}: {}; the text shows the format unchanged", context, result.error);
  // On failure the text is the format itself, so the caller has something to show either way.
  return std::move(result.text);
}

}  // namespace ZelvoGames::Internal::DataBank
