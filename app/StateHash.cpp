/*
 * Boils a run down to one 64-bit number. Of fetches the purse, CanonicalBytes lays out player,
 * save and purse as one byte string, and Fnv1a64 folds that string. The Put helpers fix the width
 * and byte order of the numbers, so any change to the layout changes the hashes of otherwise equal
 * runs.
 */
#include "StateHash.h"

#include <bit>
#include <cstdio>

#include "databank/core/DataProvider.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

void PutU32(std::string& out, std::uint32_t v) {
  // Shifting takes the low byte first whatever the host's own order: 0x01020304 is appended as 04
  // 03 02 01.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutI32(std::string& out, std::int32_t v) {
  PutU32(out, static_cast<std::uint32_t>(v));
}

void PutFloat(std::string& out, float v) {
  PutU32(out, std::bit_cast<std::uint32_t>(v));
}

const engine::Node* FindActiveTagged(const engine::Node& node, std::string_view tag) {
  // An inactive node ends the search of its whole subtree, even when a node below carries the tag.
  if (!node.activeInTree()) return nullptr;
  if (node.CompareTag(tag)) return &node;
  for (const auto& child : node.children())
    if (const engine::Node* found = FindActiveTagged(*child, tag)) return found;
  return nullptr;
}

}  // namespace

std::uint64_t StateHash::Fnv1a64(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (char c : bytes) {
    // Without the cast, a byte from 0x80 up could sign-extend where char is signed and disturb the
    // upper bits of the hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::string StateHash::CanonicalBytes(const engine::World* world, const engine::PreferenceStore& prefs,
                                      std::optional<int> purse) {
  std::string out = "spinforge-state-1";
  const engine::Node* player = nullptr;
  if (world)
    for (const auto& root : world->roots())
      if ((player = FindActiveTagged(*root, "Player"))) break;
  if (player) {
    const engine::Vec3 p = player->transform().position();
    out += 'P';
    PutFloat(out, p.x);
    PutFloat(out, p.y);
    PutFloat(out, p.z);
  } else {
    out += '-';
  }
  PutU32(out, static_cast<std::uint32_t>(prefs.values().size()));
  for (const auto& [key, value] : prefs.values()) {
    // The length marks where the key's bytes stop and its value starts, as keys vary in size.
    PutU32(out, static_cast<std::uint32_t>(key.size()));
    out += key;
    PutI32(out, value);
  }
  if (purse) {
    out += 'C';
    PutI32(out, *purse);
  } else {
    out += '-';
  }
  return out;
}

std::uint64_t StateHash::Of(const engine::World* world, const engine::PreferenceStore& prefs) {
  int coins = 0;
  std::optional<int> purse;
  // With no stored entry purse stays empty, so a missing purse ('-') hashes differently from a
  // purse of 0 ('C' and four zero bytes).
  if (ZelvoGames::Internal::DataBank::DataProvider<int>::TryGetValue("CoinsAmount", coins)) purse = coins;
  return Fnv1a64(CanonicalBytes(world, prefs, purse));
}

std::string StateHash::Text(std::uint64_t hash) {
  char text[32];
  std::snprintf(text, sizeof text, "state %016llx", static_cast<unsigned long long>(hash));
  return text;
}
