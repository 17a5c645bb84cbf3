#include "game/enemies/EnemyTypes.h"

#include "engine/reflection/Registration.h"

void RegisterEnemyTypes() {
  SPINFORGE_REGISTER_ONCE();
}
