#include "databank/listeners/TypedEventListeners.h"

namespace ZelvoGames::Internal::DataBank {

// Out of line so that each class's vtable and type information live in this one object file.
BoolEventListenerBase::~BoolEventListenerBase() = default;
IntEventListenerBase::~IntEventListenerBase() = default;
FloatEventListenerBase::~FloatEventListenerBase() = default;
DoubleEventListenerBase::~DoubleEventListenerBase() = default;
StringEventListenerBase::~StringEventListenerBase() = default;
Vector2EventListenerBase::~Vector2EventListenerBase() = default;
Vector3EventListenerBase::~Vector3EventListenerBase() = default;
QuaternionEventListenerBase::~QuaternionEventListenerBase() = default;

}  // namespace ZelvoGames::Internal::DataBank
