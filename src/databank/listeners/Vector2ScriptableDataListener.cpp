/*
 * Routes vector changes and reference remaps through shared helpers covering the whole-value and
 * both per-axis lists.
 */
#include "databank/listeners/Vector2ScriptableDataListener.h"

#include "databank/listeners/AxisRelay.h"

namespace ZelvoGames::Internal::DataBank {

Vector2ScriptableDataListener::~Vector2ScriptableDataListener() = default;

void Vector2ScriptableDataListener::OnRaiseEvents(const engine::Vec2& value) {
  // List order matters: (3, 4) gives OnChanged((3, 4)), OnXChanged(3), OnYChanged(4).
  RelayWithAxes(*this, value, OnChanged, OnXChanged, OnYChanged);
}

void Vector2ScriptableDataListener::RemapReferences(const engine::ObjectRemap& remap) {
  RemapLists(remap, OnChanged, OnXChanged, OnYChanged);
}

}  // namespace ZelvoGames::Internal::DataBank
