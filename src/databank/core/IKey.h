#pragma once
// IKey: something that stores or raises under one data-bank key (data assets, key handles).

#include "databank/core/Key.h"

namespace ZelvoGames::Internal::DataBank {

class IKey {
 public:
  virtual ~IKey() = default;
  // The key this object reads, writes or raises under. May change between calls (e.g. when an
  // asset is renamed), so callers read it anew each time.
  virtual DataBank::Key Key() const = 0;
};

}  // namespace ZelvoGames::Internal::DataBank
