#include "game/player/PlayerTypes.h"

#include "engine/reflection/Registration.h"

void RegisterPlayerTypes() {
  SPINFORGE_REGISTER_ONCE();
}
