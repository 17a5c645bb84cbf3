#pragma once
// DataAccessorBase: the untyped part of a key handle, a small value that carries a text key
// (`dataKey`, authored) and is usually a field of a component. DataAccessor<T> adds typed access.
// (In C++ a class and a class template cannot share the name DataAccessor, hence "Base".)
//
// Threading: plain value; what it forwards to is main-thread only.

#include <string>

#include "databank/core/IKey.h"
#include "databank/core/IKeyDisplayName.h"
#include "databank/core/Key.h"

namespace ZelvoGames::Internal::DataBank {

class DataAccessorBase : public IKey, public IKeyDisplayName {
 public:
  DataAccessorBase() = default;
  explicit DataAccessorBase(std::string key) : dataKey(std::move(key)) {}
  ~DataAccessorBase() override;

  // Authored: the text key, compared exactly (case-sensitive).
  std::string dataKey;

  // Both are dataKey.
  DataBank::Key Key() const override;
  std::string KeyName() const override;
};

}  // namespace ZelvoGames::Internal::DataBank
