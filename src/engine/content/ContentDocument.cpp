/*
 * Turns file text into a ContentValue tree by listening to the events of nlohmann's SAX parser. A
 * container's start pushes a frame, a key notes where the next value goes, and a container's end
 * pops the frame and files its value in the parent like any scalar; a value that finds no parent
 * is the root. Handlers return true to go on and false to stop the parser. Those that stop it also
 * set a failed flag, which Parse reads before it takes the root.
 */
#include "engine/content/ContentDocument.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/JsonPointer.h"

namespace engine::content {
namespace {

using Json = nlohmann::json;

// Builds the tree from the parser's events. Containers under construction live on a stack of
// values (not pointers into their parents, which move as they grow) and join their parent when
// they close.
class TreeBuilder : public nlohmann::json_sax<Json> {
 public:
  TreeBuilder(std::string_view text, const std::string& file, ContentReport& report)
      : m_text(text), m_file(file), m_report(report) {}

  bool null() override { return Value(ContentValue()); }
  bool boolean(bool value) override { return Value(ContentValue::Boolean(value)); }
  bool number_integer(number_integer_t value) override { return Value(ContentValue::Integer(value)); }
  bool number_unsigned(number_unsigned_t value) override {
    // The parser reports non-negative integers as unsigned. Those up to 9223372036854775807 become
    // Integer, so 5 and -5 have the same type; 9223372036854775808 and above stay Unsigned.
    if (value <= static_cast<number_unsigned_t>(INT64_MAX))
      return Value(ContentValue::Integer(static_cast<std::int64_t>(value)));
    return Value(ContentValue::Unsigned(value));
  }
  bool number_float(number_float_t value, const string_t& text) override {
    return Value(ContentValue::Float(value, text));
  }
  bool string(string_t& value) override { return Value(ContentValue::String(std::move(value))); }
  bool binary(binary_t&) override { return Value(ContentValue()); }  // not produced by JSON text

  bool start_object(std::size_t) override { return Open(ContentValue::Object()); }
  bool key(string_t& key) override {
    Frame& frame = m_stack.back();
    // insert gives false for a key this object already had. The flag stays in the frame because
    // the value may be a nested container, which is filed here only when it closes.
    frame.repeated = !frame.keys.insert(key).second;
    if (frame.repeated)
      m_report.Add(m_file, JsonPointer::Child(frame.pointer, key),
                   "the key " + ContentError::Quote(key) +
                       " appears twice in this object (keep one; the other would be lost)");
    frame.key = std::move(key);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(ContentValue::Array()); }
  bool end_array() override { return Close(); }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    m_report.Add(m_file, "", SyntaxMessage(position, ex.what()));
    m_failed = true;
    return false;
  }

  bool failed() const { return m_failed; }
  ContentValue TakeRoot() { return std::move(m_root); }

 private:
  struct Frame {
    ContentValue value;
    std::string pointer;
    std::string key;  // the pending key of an object
    bool repeated = false;
    std::unordered_set<std::string> keys;
  };

  // Pointer of the value about to arrive. In an array the item count is the index it will get, so
  // with two items in /nodes the next is /nodes/2.
  std::string PointerOfNext() const {
    if (m_stack.empty()) return "";
    const Frame& f = m_stack.back();
    return f.value.isArray() ? JsonPointer::Child(f.pointer, f.value.items().size())
                             : JsonPointer::Child(f.pointer, f.key);
  }

  bool Open(ContentValue container) {
    // The stack holds the containers still open, so 200 may be open at once and the 201st is
    // refused. The flag is set here because returning false ends the parse without a parse_error
    // event.
    if (m_stack.size() >= ContentDocument::kMaxDepth) {
      m_report.Add(m_file, PointerOfNext(),
                   "values nest deeper than " + std::to_string(ContentDocument::kMaxDepth) +
                       " levels; flatten the file");
      m_failed = true;
      return false;
    }
    std::string pointer = PointerOfNext();
    m_stack.push_back({std::move(container), std::move(pointer), {}, false, {}});
    return true;
  }

  bool Close() {
    // The frame leaves the stack first, so that Value finds the parent on top, or an empty stack
    // for the root.
    Frame frame = std::move(m_stack.back());
    m_stack.pop_back();
    return Value(std::move(frame.value));
  }

  bool Value(ContentValue value) {
    if (m_stack.empty()) {
      m_root = std::move(value);
      return true;
    }
    Frame& f = m_stack.back();
    if (f.value.isArray()) {
      f.value.items().push_back(std::move(value));
    } else {
      // A repeated key was reported; the later value replaces the earlier so the tree stays an
      // object of unique keys.
      if (f.repeated)
        for (auto& member : f.value.members())
          if (member.first == f.key) {
            // The member keeps its first place: {"a":1,"b":2,"a":3} gives a as 3, then b as 2.
            member.second = std::move(value);
            return true;
          }
      f.value.members().emplace_back(std::move(f.key), std::move(value));
    }
    return true;
  }

  // "syntax error at line 3, column 7: while parsing object key - ...". The library's own text
  // carries an exception id and sometimes its own position; the line and column are recomputed
  // from the byte offset so every message has them in the same form.
  std::string SyntaxMessage(std::size_t position, std::string what) const {
    if (auto close = what.find("] "); what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    if (what.rfind("parse error", 0) == 0) {
      auto colon = what.find(": ");
      what = colon == std::string::npos ? std::string() : what.substr(colon + 2);
    }
    if (what.rfind("syntax error ", 0) == 0) what = what.substr(13);
    std::size_t line = 1, column = 1;
    std::size_t end = std::min(position, m_text.size());
    for (std::size_t i = 0; i + 1 < end; ++i) {
      if (m_text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    const std::string where = "line " + std::to_string(line) + ", column " + std::to_string(column);
    if (what.rfind("number overflow parsing ", 0) == 0)
      return "number too large at " + where + ": " + what.substr(24) + " (no number type can hold it)";
    return "syntax error at " + where + (what.empty() ? std::string() : ": " + what);
  }

  std::string_view m_text;
  const std::string& m_file;
  ContentReport& m_report;
  std::vector<Frame> m_stack;
  ContentValue m_root;
  bool m_failed = false;
};

}  // namespace

bool ContentDocument::Parse(std::string_view text, const std::string& file, ContentValue& out,
                            ContentReport& report) {
  TreeBuilder builder(text, file, report);
  Json::sax_parse(text, &builder, Json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
  // A failed parse leaves out untouched.
  if (builder.failed()) return false;
  out = builder.TakeRoot();
  return true;
}

bool ContentDocument::ReadFile(const std::filesystem::path& path, const std::string& file, std::string& text,
                               ContentReport& report) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    report.Add(file, "", "file not found (looked for " + path.string() + ")");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  // An empty file sets failbit on buffer, not on in, so it reads as empty text and gives true;
  // Parse then reports the syntax error.
  if (in.is_open()) buffer << in.rdbuf();
  if (!in.is_open() || in.bad()) {
    report.Add(file, "", "cannot read the file (check its permissions)");
    return false;
  }
  text = buffer.str();
  return true;
}

}  // namespace engine::content
