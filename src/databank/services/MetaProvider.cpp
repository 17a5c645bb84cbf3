/*
 * Keeps text metadata in two process-wide maps that SetMetaValue fills together: one leads from a
 * key to its meta names and values, the other from a meta name to the keys it was set on. Only the
 * first holds current values, so the queries by value walk the second and check each key against
 * the first through GetMetaValue. The query over pairs builds on the single-pair query.
 */
#include "databank/services/MetaProvider.h"

#include <algorithm>
#include <stdexcept>

#include "databank/core/KeyView.h"
#include "databank/core/ResetDataBank.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

struct MetaIndex {
  // Node-based maps: references to the inner maps and lists stay valid while others are added,
  // which KeysHavingMeta's references and the queries rely on.
  std::map<std::string, MetaProvider::MetaMap, std::less<>> keysToMeta;  // _keysToMeta
  std::map<std::string, MetaProvider::KeyList, std::less<>> metaToKeys;  // _metaToKeys
};

// Created at first use and never destroyed, like the bank's maps.
MetaIndex& Index() {
  static MetaIndex& index = *[] {
    // The reset callback calls Index() itself, so it may run only after this initialization has
    // finished. Clearing the maps frees the inner maps and lists, so references and queries taken
    // earlier must not be used after a reset.
    RegisterDataBankReset([] {
      Index().keysToMeta.clear();
      Index().metaToKeys.clear();
    });
    return new MetaIndex();
  }();
  return index;
}

std::string Quoted(std::string_view text) {
  return KeyView(text).ToString();
}

}  // namespace

// Stops at the first entry from m_index on whose current value matches, or at the end of the list.
// After "Sword" gets rarity epic and then rare, the list holds it twice: a query for epic passes
// over both entries, and one for rare yields both.
void MetaProvider::KeyQuery::Iterator::Skip() {
  while (!Done() && GetMetaValue((*m_query->m_keys)[m_index], m_query->m_metaKeyName) != m_query->m_metaValue)
    ++m_index;
}

std::vector<std::string> MetaProvider::KeyQuery::ToVector() const {
  std::vector<std::string> out;
  for (const std::string& key : *this) out.push_back(key);
  return out;
}

void MetaProvider::SetMetaValue(std::string_view key, std::string_view metaKeyName,
                                std::string_view metaValue) {
  MetaIndex& index = Index();
  auto meta = index.keysToMeta.find(key);
  if (meta == index.keysToMeta.end()) meta = index.keysToMeta.emplace(std::string(key), MetaMap()).first;
  meta->second.insert_or_assign(std::string(metaKeyName), std::string(metaValue));
  auto keys = index.metaToKeys.find(metaKeyName);
  if (keys == index.metaToKeys.end())
    keys = index.metaToKeys.emplace(std::string(metaKeyName), KeyList()).first;
  keys->second.emplace_back(key);
}

std::string MetaProvider::GetMetaValue(std::string_view key, std::string_view metaKeyName) {
  const MetaIndex& index = Index();
  auto meta = index.keysToMeta.find(key);
  if (meta == index.keysToMeta.end()) return {};
  auto value = meta->second.find(metaKeyName);
  return value == meta->second.end() ? std::string() : value->second;
}

bool MetaProvider::HasKey(std::string_view key) {
  return Index().keysToMeta.find(key) != Index().keysToMeta.end();
}

const MetaProvider::MetaMap& MetaProvider::GetAllMetaForKey(std::string_view key) {
  const MetaIndex& index = Index();
  auto meta = index.keysToMeta.find(key);
  if (meta == index.keysToMeta.end())
    throw std::out_of_range("no metadata for key " + Quoted(key) +
                            ": HasKey tells whether a key has any, and GetMetaValue answers \"\" instead");
  return meta->second;
}

const MetaProvider::KeyList& MetaProvider::KeysHavingMeta(std::string_view metaKeyName) {
  const MetaIndex& index = Index();
  auto keys = index.metaToKeys.find(metaKeyName);
  if (keys == index.metaToKeys.end())
    throw std::out_of_range("no key has the meta name " + Quoted(metaKeyName) +
                            ": set it with SetMetaValue first, or query KeysHavingMetaWithValue, which "
                            "answers an empty sequence");
  return keys->second;
}

MetaProvider::KeyQuery MetaProvider::KeysHavingMetaWithValue(std::string_view metaKeyName,
                                                             std::string_view metaValue) {
  const MetaIndex& index = Index();
  auto keys = index.metaToKeys.find(metaKeyName);
  // An unknown name gives the query a null list, so that query stays empty even if the name is set
  // later.
  const KeyList* list = keys == index.metaToKeys.end() ? nullptr : &keys->second;
  return KeyQuery(list, std::string(metaKeyName), std::string(metaValue));
}

std::set<std::string> MetaProvider::KeysHavingMetaWithValue(const MetaPairs& pairs) {
  std::set<std::string> result;
  if (pairs.empty()) return result;
  // The first pair seeds the result, then each pair removes the keys it does not match; repeating
  // the first changes nothing. If epic gives Bow and Sword and hand gives only Sword, Sword
  // remains.
  for (const std::string& key : KeysHavingMetaWithValue(pairs.front().first, pairs.front().second))
    result.insert(key);
  for (const auto& [metaKeyName, metaValue] : pairs) {
    std::set<std::string> matching;
    for (const std::string& key : KeysHavingMetaWithValue(metaKeyName, metaValue)) matching.insert(key);
    std::erase_if(result, [&](const std::string& key) { return matching.count(key) == 0; });
  }
  return result;
}

}  // namespace ZelvoGames::Internal::DataBank
