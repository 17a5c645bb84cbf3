#include "game/forge/ForgeTypes.h"

#include "engine/reflection/Registration.h"

void RegisterForgeTypes() {
  SPINFORGE_REGISTER_ONCE();
}
