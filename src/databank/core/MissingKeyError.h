#pragma once
// MissingKeyError: thrown by DataProvider<T>::GetValue (and everything that reads through it: a data
// asset's Value, RawValue and text form) when nothing of kind T was ever stored under the key.
// Nothing is created by the failed read. Kinds are separate stores: an int stored under "Coins"
// does not make a float read of "Coins" succeed.
//
//   try { int coins = DataProvider<int>::GetValue("Coins"); } catch (const MissingKeyError& e) { ... }
//   // or, when absence is expected:  int coins; if (DataProvider<int>::TryGetValue("Coins", coins)) ...

#include <stdexcept>
#include <string>

#include "databank/core/Key.h"

namespace ZelvoGames::Internal::DataBank {

class MissingKeyError : public std::out_of_range {
 public:
  MissingKeyError(KeyView key, std::string kindName);

  const Key& key() const noexcept { return m_key; }
  // The value kind that was asked for, e.g. "int".
  const std::string& kindName() const noexcept { return m_kindName; }

 private:
  Key m_key;
  std::string m_kindName;
};

}  // namespace ZelvoGames::Internal::DataBank
