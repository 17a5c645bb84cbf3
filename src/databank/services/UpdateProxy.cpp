/*
 * Runs the two callback lists from the engine's update calls and lets a target's callbacks be
 * taken out of both at once, by rebuilding each list without them.
 */
#include "databank/services/UpdateProxy.h"

#include <vector>

namespace ZelvoGames::Internal::DataBank {
namespace {

void RemoveTarget(engine::CallbackList<>& list, const engine::Object& target) {
  // The entries are copied before Clear empties the list. Adding the survivors back in the same
  // order keeps their call order, and callbacks without a target stay.
  const std::vector<engine::CallbackList<>::Entry> entries = list.entries();
  list.Clear();
  for (const auto& entry : entries) {
    if (!entry.hasTarget) {
      list.Add(entry.call, entry.label);
    } else if (engine::Object* object = entry.target.Get(); object && object != &target) {
      list.Add(*object, entry.call, entry.label);
    }
  }
}

}  // namespace

UpdateProxy::~UpdateProxy() = default;

void UpdateProxy::RemoveCallbacksOf(const engine::Object& target) {
  RemoveTarget(OnUpdate, target);
  RemoveTarget(OnFixedUpdate, target);
}

void UpdateProxy::Update() {
  if (!OnUpdate.empty()) OnUpdate.Invoke();
}

void UpdateProxy::FixedUpdate() {
  if (!OnFixedUpdate.empty()) OnFixedUpdate.Invoke();
}

void UpdateProxy::RemapReferences(const engine::ObjectRemap& remap) {
  OnUpdate.RemapReferences(remap);
  OnFixedUpdate.RemapReferences(remap);
}

}  // namespace ZelvoGames::Internal::DataBank
