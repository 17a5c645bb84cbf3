#pragma once
// Key: the owned form of a data-bank key or event name (see KeyView for what makes two keys
// equal). The providers store Keys in their maps and look them up by KeyView, so building a Key
// (which may allocate for texts longer than the small-string buffer) happens only when an entry
// is created or a key is kept, e.g. by a Subscription.
//
//   Key coins = "CoinsAmount";            // text key
//   Key self = Key::ForObject(asset);     // the asset as its own key
//
// Threading: plain value.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "databank/core/KeyView.h"

namespace engine {
class Object;
}

namespace ZelvoGames::Internal::DataBank {

class Key {
 public:
  Key() = default;
  Key(std::string text) noexcept : m_text(std::move(text)) {}
  Key(std::string_view text) : m_text(text) {}
  Key(const char* text) : Key(KeyView(text)) {}
  explicit Key(KeyView view) : m_text(view.Text()), m_objectId(view.ObjectId()) {}

  // The object as its own key; its current name is kept for messages only.
  static Key ForObject(const engine::Object& object);

  bool IsText() const noexcept { return m_objectId == 0; }
  bool IsObject() const noexcept { return m_objectId != 0; }
  // The characters of a text key; for an object key, the object's name when the key was made.
  const std::string& Text() const noexcept { return m_text; }
  // The object's instance id; 0 for a text key.
  std::uint64_t ObjectId() const noexcept { return m_objectId; }

  operator KeyView() const noexcept { return KeyView::FromObjectId(m_objectId, m_text); }

  // See KeyView::ToString.
  std::string ToString() const { return KeyView(*this).ToString(); }

  friend bool operator==(const Key& a, const Key& b) noexcept { return KeyView(a) == KeyView(b); }

 private:
  std::string m_text;
  std::uint64_t m_objectId = 0;
};

// A map keyed by data-bank keys that accepts any KeyView (text, literal, object) in find() without
// building a Key.
template <class V>
using KeyMap = std::unordered_map<Key, V, KeyView::Hash, KeyView::Equal>;

}  // namespace ZelvoGames::Internal::DataBank
