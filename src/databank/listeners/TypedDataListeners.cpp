#include "databank/listeners/TypedDataListeners.h"

namespace ZelvoGames::Internal::DataBank {

// Out of line so that each class's vtable and type information live in this one object file.
IntDataListener::~IntDataListener() = default;
FloatDataListener::~FloatDataListener() = default;
DoubleDataListener::~DoubleDataListener() = default;
StringDataListener::~StringDataListener() = default;
Vector2DataListener::~Vector2DataListener() = default;
Vector3DataListener::~Vector3DataListener() = default;
QuaternionDataListener::~QuaternionDataListener() = default;

}  // namespace ZelvoGames::Internal::DataBank
