#include "game/ui/HudTypes.h"

#include "engine/reflection/Registration.h"

void RegisterHudTypes() {
  SPINFORGE_REGISTER_ONCE();
}
