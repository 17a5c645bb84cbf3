#pragma once
// ReferenceBase: the base of every data-bank asset. Its key is its name (the default), so it shares
// its entry with every other user of that text key; or, with UseNameAsKey off, the asset object
// itself, reachable only through the asset.
//
// Lifetime: an engine asset (see engine::Asset). Threading: main thread only.

#include <string>

#include "databank/core/IKey.h"
#include "databank/core/IKeyDisplayName.h"
#include "databank/core/Key.h"
#include "engine/core/Asset.h"

namespace ZelvoGames::Internal::DataBank {

class ReferenceBase : public engine::Asset, public IKey, public IKeyDisplayName {
 public:
  ~ReferenceBase() override;

  // Authored. Will use the Scriptable name instead of the scriptable as a key in the DataBank System.
  bool UseNameAsKey = true;

  // The name as a text key when UseNameAsKey is on, otherwise this asset as an object key.
  DataBank::Key Key() const override;
  // Always the asset's name.
  std::string KeyName() const override;

 protected:
  explicit ReferenceBase(std::string name) : engine::Asset(std::move(name)) {}
};

}  // namespace ZelvoGames::Internal::DataBank
