/*
 * Gives the common base of the service assets its out-of-line destructor.
 */
#include "databank/services/ServiceBase.h"

namespace ZelvoGames::Internal::DataBank {

ServiceBase::~ServiceBase() = default;

}  // namespace ZelvoGames::Internal::DataBank
