/*
 * Both identity queries read eventKey afresh, so a changed field takes effect on the next call.
 */
#include "databank/accessors/EventAccessorBase.h"

namespace ZelvoGames::Internal::DataBank {

EventAccessorBase::~EventAccessorBase() = default;

DataBank::Key EventAccessorBase::Key() const {
  return DataBank::Key(eventKey);
}

std::string EventAccessorBase::KeyName() const {
  return eventKey;
}

}  // namespace ZelvoGames::Internal::DataBank
