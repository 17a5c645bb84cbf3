#pragma once
// OrderedMap: a map that enumerates in the order keys were first inserted. Assigning to an existing
// key keeps its position. Entries are never removed (the debug registry only grows).
//
// Lifetime: references to values stay valid while entries are added (the storage is a deque);
// iterators do not.

#include <cstddef>
#include <deque>
#include <unordered_map>
#include <utility>

namespace ZelvoGames::ZelvoConsole {

template <class K, class V>
class OrderedMap {
 public:
  using Entry = std::pair<const K, V>;
  using const_iterator = typename std::deque<Entry>::const_iterator;

  // Null when key is absent.
  const V* Find(const K& key) const {
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
  }
  V* Find(const K& key) {
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
  }
  bool Contains(const K& key) const { return m_index.count(key) != 0; }

  // The value under key, appending a default-made one at the end when key is new.
  V& GetOrAdd(const K& key) {
    if (V* found = Find(key)) return *found;
    V& added = m_entries.emplace_back(key, V{}).second;
    m_index.emplace(key, m_entries.size() - 1);
    return added;
  }

  // Stores value under key: in place when key exists, appended otherwise.
  void InsertOrAssign(const K& key, V value) { GetOrAdd(key) = std::move(value); }

  // Position of key in enumeration order, or size() when absent.
  std::size_t IndexOf(const K& key) const {
    auto it = m_index.find(key);
    return it == m_index.end() ? m_entries.size() : it->second;
  }

  std::size_t size() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }
  const_iterator begin() const { return m_entries.begin(); }
  const_iterator end() const { return m_entries.end(); }

 private:
  std::deque<Entry> m_entries;
  std::unordered_map<K, std::size_t> m_index;
};

}  // namespace ZelvoGames::ZelvoConsole
