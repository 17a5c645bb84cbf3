#pragma once
// InitializableComponent: a component with a set-up step that someone else triggers
// (InitializableSingleton<T> calls it when it first finds the instance). A base only: concrete
// types declare SPINFORGE_COMPONENT.

#include "engine/core/Component.h"

namespace ZelvoGames::Internal::Utilities {

class InitializableComponent : public engine::Component {
 public:
  // Does nothing unless overridden.
  virtual void Initialize();

 protected:
  InitializableComponent() = default;
  InitializableComponent(const InitializableComponent&) = default;
};

}  // namespace ZelvoGames::Internal::Utilities
