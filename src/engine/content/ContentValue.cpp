/*
 * Holds one parsed JSON value as a kind plus the field that belongs to that kind. The factory
 * functions set both together, and the readers here switch on the kind, since the other fields
 * keep their defaults. WholeNumber is the exact way to read an integer, while number() goes
 * through double and may round.
 */
#include "engine/content/ContentValue.h"

#include <cmath>

namespace engine::content {

ContentValue ContentValue::Boolean(bool value) {
  ContentValue v;
  v.m_kind = Kind::Bool;
  v.m_bool = value;
  return v;
}

ContentValue ContentValue::Integer(std::int64_t value) {
  ContentValue v;
  v.m_kind = Kind::Integer;
  v.m_integer = value;
  return v;
}

ContentValue ContentValue::Unsigned(std::uint64_t value) {
  ContentValue v;
  v.m_kind = Kind::Unsigned;
  v.m_unsigned = value;
  return v;
}

ContentValue ContentValue::Float(double value, std::string text) {
  // The text is kept beside the number so that Describe can show what was written, such as 1.10
  // instead of 1.100000.
  ContentValue v;
  v.m_kind = Kind::Float;
  v.m_float = value;
  v.m_text = std::move(text);
  return v;
}

ContentValue ContentValue::String(std::string value) {
  ContentValue v;
  v.m_kind = Kind::String;
  v.m_text = std::move(value);
  return v;
}

ContentValue ContentValue::Array() {
  ContentValue v;
  v.m_kind = Kind::Array;
  return v;
}

ContentValue ContentValue::Object() {
  ContentValue v;
  v.m_kind = Kind::Object;
  return v;
}

double ContentValue::number() const {
  switch (m_kind) {
    case Kind::Integer:
      return static_cast<double>(m_integer);
    case Kind::Unsigned:
      return static_cast<double>(m_unsigned);
    case Kind::Float:
      return m_float;
    default:
      return 0;
  }
}

const ContentValue* ContentValue::Find(std::string_view key) const {
  // A linear search in file order, so the first of two equal keys wins. The result points into
  // this value and is invalid once its members change.
  for (const Member& m : m_members)
    if (m.first == key) return &m.second;
  return nullptr;
}

// On No neither output is written; on Huge only the sign is. For example, -3.0 gives negative with
// magnitude 3, 2.5 gives No and 1e30 gives Huge.
ContentValue::Whole ContentValue::WholeNumber(bool& negative, std::uint64_t& magnitude) const {
  switch (m_kind) {
    case Kind::Integer:
      negative = m_integer < 0;
      // Negating INT64_MIN overflows; go through the unsigned type instead.
      magnitude =
          negative ? ~static_cast<std::uint64_t>(m_integer) + 1 : static_cast<std::uint64_t>(m_integer);
      return Whole::Yes;
    case Kind::Unsigned:
      negative = false;
      magnitude = m_unsigned;
      return Whole::Yes;
    case Kind::Float: {
      // The finite test matters because infinity equals its own truncation and would otherwise
      // pass as whole.
      if (!std::isfinite(m_float) || std::trunc(m_float) != m_float) return Whole::No;
      double size = std::fabs(m_float);
      negative = m_float < 0;
      // 2^64 is exactly representable; anything at or above it fits no integer type.
      if (size >= 18446744073709551616.0) return Whole::Huge;
      magnitude = static_cast<std::uint64_t>(size);
      return Whole::Yes;
    }
    default:
      return Whole::No;
  }
}

std::string ContentValue::Describe() const {
  switch (m_kind) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return m_bool ? "true" : "false";
    case Kind::Integer:
      return std::to_string(m_integer);
    case Kind::Unsigned:
      return std::to_string(m_unsigned);
    case Kind::Float:
      return m_text.empty() ? std::to_string(m_float) : m_text;
    case Kind::String: {
      // A long string is cut to 37 bytes plus three dots, 40 in all, to keep messages short.
      std::string shown = m_text.size() > 40 ? m_text.substr(0, 37) + "..." : m_text;
      return "\"" + shown + "\"";
    }
    case Kind::Array:
      if (m_items.empty()) return "an empty array";
      return "an array of " + std::to_string(m_items.size()) + (m_items.size() == 1 ? " item" : " items");
    case Kind::Object:
      return m_members.empty() ? "an empty object" : "an object";
  }
  return "a value";
}

}  // namespace engine::content
