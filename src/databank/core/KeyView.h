#pragma once
// KeyView: a non-owning data-bank key, the form every provider operation takes. A key is either a
// text (equal to another text key with exactly the same characters, case-sensitive) or an object
// (equal only to itself, identified by engine::Object::InstanceId, which is never reused).
//
// Lookups with a KeyView never allocate: the providers' maps hash and compare KeyViews directly, so
// passing a literal, a std::string or a std::string_view costs no copy.
//
//   DataProvider<int>::SetValue("CoinsAmount", 5);              // text key
//   DataProvider<int>::SetValue(KeyView::ForObject(asset), 5);  // the asset is its own key
//
// Lifetime: a KeyView borrows the characters it was made from; keep it no longer than them. Store
// a Key when the key must outlive the call.
// Threading: plain value; the providers themselves are main-thread only.

#include <cassert>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Object;
}

namespace ZelvoGames::Internal::DataBank {

class KeyView {
 public:
  constexpr KeyView() noexcept = default;
  constexpr KeyView(std::string_view text) noexcept : m_text(text) {}
  KeyView(const std::string& text) noexcept : m_text(text) {}
  KeyView(const char* text) noexcept : m_text(text ? std::string_view(text) : std::string_view()) {
    assert(text && "a data-bank key cannot be a null text: pass \"\" or a real key");
  }

  // The object as its own key. The view borrows the object's name, used only in messages.
  static KeyView ForObject(const engine::Object& object) noexcept;
  // The object key with the given instance id (never 0: 0 marks a text key); label is shown in
  // messages only.
  static constexpr KeyView FromObjectId(std::uint64_t instanceId, std::string_view label) noexcept {
    KeyView view(label);
    view.m_objectId = instanceId;
    return view;
  }

  constexpr bool IsText() const noexcept { return m_objectId == 0; }
  constexpr bool IsObject() const noexcept { return m_objectId != 0; }
  // The characters of a text key; for an object key, the object's name when the view was made.
  constexpr std::string_view Text() const noexcept { return m_text; }
  // The object's instance id; 0 for a text key.
  constexpr std::uint64_t ObjectId() const noexcept { return m_objectId; }

  std::size_t HashCode() const noexcept {
    if (IsText()) return std::hash<std::string_view>{}(m_text);
    // Spread the sequential ids; the constant keeps small ids away from common text hashes.
    std::uint64_t x = m_objectId + 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return static_cast<std::size_t>(x ^ (x >> 31));
  }

  // For messages: a text key in double quotes with control characters escaped, e.g. "CoinsAmount";
  // an object key as object "CoinsAmount" (instance 12).
  std::string ToString() const;

  friend constexpr bool operator==(KeyView a, KeyView b) noexcept {
    return a.m_objectId == b.m_objectId && (a.m_objectId != 0 || a.m_text == b.m_text);
  }

  // Transparent hash and equality, so maps keyed by Key accept any KeyView in find().
  struct Hash {
    using is_transparent = void;
    // Deliberately not noexcept: libstdc++ caches hash codes in the nodes only for hashes that may
    // throw, and without the cache every lookup re-hashes stored texts to find its bucket's end,
    // which more than doubles the cost of an unchanged write.
    std::size_t operator()(KeyView key) const { return key.HashCode(); }
  };
  struct Equal {
    using is_transparent = void;
    bool operator()(KeyView a, KeyView b) const noexcept { return a == b; }
  };

 private:
  std::string_view m_text;
  std::uint64_t m_objectId = 0;  // instance ids start at 1, so 0 marks a text key
};

}  // namespace ZelvoGames::Internal::DataBank
