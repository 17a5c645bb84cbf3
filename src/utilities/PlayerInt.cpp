/*
 * Loads an int from the preference store at construction and writes it through on Set.
 */
#include "utilities/PlayerInt.h"

#include <utility>

#include "engine/prefs/PreferenceStore.h"

namespace ZelvoGames::Internal::Utilities {

// Members initialize in declaration order, so key is ready for GetInt.
PlayerInt::PlayerInt(std::string key_, int defaultValue)
    : key(std::move(key_)), value(engine::PreferenceStore::Current().GetInt(key, defaultValue)) {}

void PlayerInt::Set(int newValue) {
  value = newValue;
  engine::PreferenceStore::Current().SetInt(key, value);
}

std::string PlayerInt::ToString() const {
  return std::to_string(value);
}

}  // namespace ZelvoGames::Internal::Utilities
