#pragma once
// Registration entry point of the data bank's types (module "ZelvoGames.Internal.DataBank"): the
// data and event assets, the key handles content builds as records, the listener components and
// their template bases, the text link and the small utilities, with the handles and callback lists
// their fields hold. Call once at start-up after the engine's and before any library that uses the
// data bank; later calls do nothing.

namespace ZelvoGames::Internal::DataBank {
void RegisterDataBankTypes();
}
