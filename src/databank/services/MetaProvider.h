#pragma once
// MetaProvider: a process-wide index of text metadata on text keys: each key carries any number of
// meta names with one text value each, and each meta name lists the keys it was set on.
//
//   MetaProvider::SetMetaValue("Sword", "rarity", "epic");
//   for (const std::string& key : MetaProvider::KeysHavingMetaWithValue("rarity", "epic")) ...
//   auto both = MetaProvider::KeysHavingMetaWithValue({{"rarity", "epic"}, {"slot", "hand"}});
//
// A meta name's key list grows by one entry at every SetMetaValue with that name, so a key set
// twice is listed twice (the queries by value repeat it too; the query over pairs does not, it
// returns a set). Texts compare exactly (case-sensitive).
//
// Lifetime: the index lives for the whole process and is never cleared (ResetDataBank empties it,
// for tests); the references and queries below stay valid as long as it does. Threading: main
// thread only.

#include <cstddef>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZelvoGames::Internal::DataBank {

class MetaProvider {
 public:
  using MetaMap = std::map<std::string, std::string, std::less<>>;
  using KeyList = std::vector<std::string>;
  using MetaPairs = std::vector<std::pair<std::string, std::string>>;

  // The keys of one meta name's list whose current value for that meta name is a given text,
  // evaluated while it is iterated: each iteration walks the list as it is then, so it reflects
  // changes made after the query was made.
  class KeyQuery {
   public:
    class Iterator {
     public:
      using value_type = std::string;
      using difference_type = std::ptrdiff_t;

      Iterator() = default;
      const std::string& operator*() const { return (*m_query->m_keys)[m_index]; }
      const std::string* operator->() const { return &**this; }
      Iterator& operator++() {
        ++m_index;
        Skip();
        return *this;
      }
      Iterator operator++(int) {
        Iterator before = *this;
        ++*this;
        return before;
      }
      friend bool operator==(const Iterator& a, std::default_sentinel_t) { return a.Done(); }
      friend bool operator==(const Iterator& a, const Iterator& b) {
        return a.m_query == b.m_query && (a.Done() ? b.Done() : a.m_index == b.m_index);
      }

     private:
      friend class KeyQuery;
      explicit Iterator(const KeyQuery* query) : m_query(query) { Skip(); }
      bool Done() const { return !m_query || !m_query->m_keys || m_index >= m_query->m_keys->size(); }
      void Skip();

      const KeyQuery* m_query = nullptr;
      std::size_t m_index = 0;
    };

    Iterator begin() const { return Iterator(this); }
    std::default_sentinel_t end() const { return {}; }
    // Walks the query once.
    bool empty() const { return begin() == end(); }
    std::vector<std::string> ToVector() const;

   private:
    friend class MetaProvider;
    KeyQuery(const KeyList* keys, std::string metaKeyName, std::string metaValue)
        : m_keys(keys), m_metaKeyName(std::move(metaKeyName)), m_metaValue(std::move(metaValue)) {}

    const KeyList* m_keys;  // null when the meta name was unknown at the time of the query
    std::string m_metaKeyName;
    std::string m_metaValue;
  };

  MetaProvider() = delete;

  // Sets key's metaKeyName to metaValue (replacing an earlier value) and appends key to the meta
  // name's key list, even when it is already listed there.
  static void SetMetaValue(std::string_view key, std::string_view metaKeyName, std::string_view metaValue);
  // The value, or "" when the key or its meta name is not present.
  static std::string GetMetaValue(std::string_view key, std::string_view metaKeyName);
  static bool HasKey(std::string_view key);

  // The key's live meta map. Throws std::out_of_range naming the key when it has no metadata.
  static const MetaMap& GetAllMetaForKey(std::string_view key);
  // The meta name's live key list, duplicates included. Throws std::out_of_range naming the meta
  // name when no key ever had it.
  static const KeyList& KeysHavingMeta(std::string_view metaKeyName);

  // The keys listed under metaKeyName whose value for it is metaValue (see KeyQuery); empty when the
  // meta name is not present at the time of the call.
  static KeyQuery KeysHavingMetaWithValue(std::string_view metaKeyName, std::string_view metaValue);
  // The keys that carry every listed (meta name, value) pair; empty for an empty list.
  static std::set<std::string> KeysHavingMetaWithValue(const MetaPairs& pairs);
};

}  // namespace ZelvoGames::Internal::DataBank
