#pragma once
// UpdateProxy: a component that lends the engine's per-frame and per-physics-step calls to objects
// that are not components (service assets, see Service). It invokes OnUpdate once per frame and
// OnFixedUpdate once per physics step, each only when it has callbacks.
//
//   proxy.OnUpdate.Add(service, [&service] { service.Tick(); }, "AudioService.OnUpdate");
//   proxy.RemoveCallbacksOf(service);
//
// A callback added with a target object is skipped once that object is destroyed (see
// engine::CallbackList), so a dead target is never called even if nobody removes it.
//
// Threading: main thread only.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace ZelvoGames::Internal::DataBank {

class UpdateProxy : public engine::Component {
  SPINFORGE_COMPONENT_FULL(UpdateProxy, "ZelvoGames.Internal.DataBank.UpdateProxy")

  ~UpdateProxy() override;

  engine::CallbackList<> OnUpdate;
  engine::CallbackList<> OnFixedUpdate;

  // Removes from both lists every callback whose target is target (and those whose target is
  // gone).
  void RemoveCallbacksOf(const engine::Object& target);

  void Update() override;
  void FixedUpdate() override;
  void RemapReferences(const engine::ObjectRemap& remap) override;
};

}  // namespace ZelvoGames::Internal::DataBank
