#pragma once
// ContentValue: one value of a parsed content file (JSON with comments), as the loaders walk it.
// Objects keep their keys in file order, so messages and field writes follow the author's order.
// Numbers keep the kind the file wrote them in (whole numbers that fit 64 bits stay exact) and the
// text of a fractional number, so a message can quote what the author wrote.
//
// Lifetime: a plain value tree; the loaders keep a file's tree alive while they build from it.
// Threading: no shared state; any thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::content {

class ContentValue {
 public:
  enum class Kind { Null, Bool, Integer, Unsigned, Float, String, Array, Object };
  using Member = std::pair<std::string, ContentValue>;

  ContentValue() = default;
  static ContentValue Boolean(bool value);
  static ContentValue Integer(std::int64_t value);
  static ContentValue Unsigned(std::uint64_t value);  // whole numbers above INT64_MAX
  static ContentValue Float(double value, std::string text);
  static ContentValue String(std::string value);
  static ContentValue Array();
  static ContentValue Object();

  Kind kind() const { return m_kind; }
  bool isNull() const { return m_kind == Kind::Null; }
  bool isBool() const { return m_kind == Kind::Bool; }
  bool isNumber() const {
    return m_kind == Kind::Integer || m_kind == Kind::Unsigned || m_kind == Kind::Float;
  }
  bool isString() const { return m_kind == Kind::String; }
  bool isArray() const { return m_kind == Kind::Array; }
  bool isObject() const { return m_kind == Kind::Object; }

  bool boolean() const { return m_bool; }
  // Any number as a double (large whole numbers round).
  double number() const;
  const std::string& string() const { return m_text; }
  const std::vector<ContentValue>& items() const { return m_items; }
  const std::vector<Member>& members() const { return m_members; }
  std::vector<ContentValue>& items() { return m_items; }
  std::vector<Member>& members() { return m_members; }
  // The value of a key of an object; null when absent or when this is no object.
  const ContentValue* Find(std::string_view key) const;

  // A whole number as sign and magnitude, exact for every integer the file can hold. No for
  // fractional, non-finite and non-numeric values; Huge for whole numbers beyond 64 bits (1e30).
  // A fractional-looking 3.0 counts as whole.
  enum class Whole { No, Yes, Huge };
  Whole WholeNumber(bool& negative, std::uint64_t& magnitude) const;

  // What the value is, for messages: 3.5, "abc", true, null, an array of 2 items, an object.
  std::string Describe() const;

 private:
  Kind m_kind = Kind::Null;
  bool m_bool = false;
  std::int64_t m_integer = 0;
  std::uint64_t m_unsigned = 0;
  double m_float = 0;
  std::string m_text;  // a string's value, or a fractional number as written
  std::vector<ContentValue> m_items;
  std::vector<Member> m_members;
};

}  // namespace engine::content
