#include "game/camera/CameraTypes.h"

#include "engine/reflection/Registration.h"

void RegisterCameraTypes() {
  SPINFORGE_REGISTER_ONCE();
}
