#include "databank/listeners/TypedScriptableDataListeners.h"

namespace ZelvoGames::Internal::DataBank {
// Out of line so that each class's vtable and type information live in this one object file.

IntScriptableDataListener::~IntScriptableDataListener() = default;
FloatScriptableDataListener::~FloatScriptableDataListener() = default;
StringScriptableDataListener::~StringScriptableDataListener() = default;
QuaternionScriptableDataListener::~QuaternionScriptableDataListener() = default;

}  // namespace ZelvoGames::Internal::DataBank
