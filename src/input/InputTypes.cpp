#include "input/InputTypes.h"

#include "engine/reflection/Registration.h"

namespace ZelvoGames::Internal::VirtualInput {

void RegisterInputTypes() {
  SPINFORGE_REGISTER_ONCE();
}

}  // namespace ZelvoGames::Internal::VirtualInput
