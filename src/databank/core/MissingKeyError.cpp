/*
 * Composes the text of a failed read's exception and keeps the key and kind for the catcher.
 */
#include "databank/core/MissingKeyError.h"

namespace ZelvoGames::Internal::DataBank {

// The base is initialised before the members, so the message uses kindName before it is moved
// from.
MissingKeyError::MissingKeyError(KeyView key, std::string kindName)
    : std::out_of_range("no " + kindName + " value stored under key " + key.ToString() +
                        ": set it first (SetValue, or enable the data asset that seeds it) or read it with "
                        "TryGetValue"),
      m_key(key),
      m_kindName(std::move(kindName)) {}

}  // namespace ZelvoGames::Internal::DataBank
