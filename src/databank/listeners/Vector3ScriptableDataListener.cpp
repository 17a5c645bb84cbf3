/*
 * Routes vector changes and reference remaps through shared helpers covering the whole-value and
 * three per-axis lists.
 */
#include "databank/listeners/Vector3ScriptableDataListener.h"

#include "databank/listeners/AxisRelay.h"

namespace ZelvoGames::Internal::DataBank {

Vector3ScriptableDataListener::~Vector3ScriptableDataListener() = default;

void Vector3ScriptableDataListener::OnRaiseEvents(const engine::Vec3& value) {
  // Keep the axis order: (1, 2, 3) gives OnXChanged(1), OnYChanged(2), OnZChanged(3).
  RelayWithAxes(*this, value, OnChanged, OnXChanged, OnYChanged, OnZChanged);
}

void Vector3ScriptableDataListener::RemapReferences(const engine::ObjectRemap& remap) {
  RemapLists(remap, OnChanged, OnXChanged, OnYChanged, OnZChanged);
}

}  // namespace ZelvoGames::Internal::DataBank
