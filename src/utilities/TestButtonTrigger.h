#pragma once
// TestButtonTrigger: a callback list for trying out scene wiring by hand from tools. The running
// game gives it no behaviour: nothing invokes `action` by itself.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

namespace ZelvoGames::Internal::Utilities {

class TestButtonTrigger : public engine::Component {
  SPINFORGE_COMPONENT_FULL(TestButtonTrigger, "ZelvoGames.Internal.Utilities.TestButtonTrigger")

  // Whether tools may fire `action` outside a running game; authored.
  bool allowInEditor = false;
  engine::CallbackList<> action;

  void RemapReferences(const engine::ObjectRemap& remap) override;
};

}  // namespace ZelvoGames::Internal::Utilities
