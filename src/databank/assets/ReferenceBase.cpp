/*
 * Computes the key afresh on each call, so a rename or a flipped UseNameAsKey shows at the next
 * one.
 */
#include "databank/assets/ReferenceBase.h"

namespace ZelvoGames::Internal::DataBank {

ReferenceBase::~ReferenceBase() = default;

DataBank::Key ReferenceBase::Key() const {
  return UseNameAsKey ? DataBank::Key(name()) : DataBank::Key::ForObject(*this);
}

std::string ReferenceBase::KeyName() const {
  return name();
}

}  // namespace ZelvoGames::Internal::DataBank
