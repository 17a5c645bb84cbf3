/*
 * Answers both key queries from the current dataKey, so an edited field shows at once.
 */
#include "databank/accessors/DataAccessorBase.h"

namespace ZelvoGames::Internal::DataBank {

DataAccessorBase::~DataAccessorBase() = default;

DataBank::Key DataAccessorBase::Key() const {
  // Qualified, since plain Key names this method here.
  return DataBank::Key(dataKey);
}

std::string DataAccessorBase::KeyName() const {
  return dataKey;
}

}  // namespace ZelvoGames::Internal::DataBank
