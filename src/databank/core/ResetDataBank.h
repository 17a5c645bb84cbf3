#pragma once
// ResetDataBank: empties every value map and every handler set of every kind the process has used
// so far (DataProvider<T>, EventProvider<> and every EventProvider<T>), the metadata index
// (MetaProvider) and the service slots (ServiceProvider<T>).
//
// For tests only: the game never calls it, because the bank's contents must survive scene loads for
// the life of the process. Tests call it between cases so that one case's values and handlers do
// not leak into the next. Never call it while an event is being raised.
//
// Threading: main thread only.

namespace ZelvoGames::Internal::DataBank {

void ResetDataBank();

// Called by each provider kind at its first use, with the operation that empties its maps.
void RegisterDataBankReset(void (*clear)());

}  // namespace ZelvoGames::Internal::DataBank
