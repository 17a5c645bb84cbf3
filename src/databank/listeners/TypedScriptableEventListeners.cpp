#include "databank/listeners/TypedScriptableEventListeners.h"

namespace ZelvoGames::Internal::DataBank {
// Out of line so that each class's vtable and type information live in this one object file.

BoolScriptableEventListener::~BoolScriptableEventListener() = default;
IntScriptableEventListener::~IntScriptableEventListener() = default;
FloatScriptableEventListener::~FloatScriptableEventListener() = default;
StringScriptableEventListener::~StringScriptableEventListener() = default;
QuaternionScriptableEventListener::~QuaternionScriptableEventListener() = default;

}  // namespace ZelvoGames::Internal::DataBank
