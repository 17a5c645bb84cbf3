/*
 * Describes four camera components to the reflection system: each is declared as a component, then
 * its fields and callable methods are listed by name. Fields tagged Authored are set in content,
 * while the untagged ones are run-time state.
 */
#include "game/camera/CameraTypes.h"

#include "engine/reflection/Registration.h"
#include "engine/vcam/MultiChannelNoise.h"
#include "engine/vcam/OrbitalTransposer.h"
#include "game/camera/CMOrbitalIdle.h"
#include "game/camera/CMShake.h"
#include "game/camera/CameraTargetSetter.h"
#include "game/camera/FollowTarget.h"

// Runs inside RegisterGameTypes' module.
void RegisterCameraTypes() {
  SPINFORGE_REGISTER_ONCE();
  using namespace engine::reflection;
  using rttr::registration;

  // The private sequence and SetTargets are not listed; the three flags are all that content needs
  // to give.
  DeclareComponent<CameraTargetSetter, engine::Component>();
  registration::class_<CameraTargetSetter>(FullNameOf<CameraTargetSetter>())
      .property("setFollow", &CameraTargetSetter::setFollow)(FieldKind(), Authored())
      .property("setLookAt", &CameraTargetSetter::setLookAt)(FieldKind(), Authored())
      .property("earlySet", &CameraTargetSetter::earlySet)(FieldKind(), Authored());

  // Declared under engine::Component although its direct C++ base is the Singleton template.
  // ShakeCamera is exposed as a method, while the three floats only report the current shake.
  DeclareComponent<CMShake, engine::Component>();
  registration::class_<CMShake>(FullNameOf<CMShake>())
      .property("startingIntensity", &CMShake::startingIntensity)(FieldKind())
      .property("shakeTimer", &CMShake::shakeTimer)(FieldKind(), Help("seconds"))
      .property("currentShakeTimer", &CMShake::currentShakeTimer)(FieldKind(), Help("seconds"))
      .method("ShakeCamera", &CMShake::ShakeCamera);

  DeclareComponent<CMOrbitalIdle, engine::Component>();
  registration::class_<CMOrbitalIdle>(FullNameOf<CMOrbitalIdle>())
      .property("_startWhenCreated", &CMOrbitalIdle::_startWhenCreated)(FieldKind(), Authored())
      .method("StartOrbit", &CMOrbitalIdle::StartOrbit);

  // The private m_toldMissing flag is left out, since it only limits logging.
  DeclareComponent<FollowTarget, engine::Component>();
  registration::class_<FollowTarget>(FullNameOf<FollowTarget>())
      .property("targetTransform", &FollowTarget::targetTransform)(FieldKind(), Authored())
      .property("offset", &FollowTarget::offset)(FieldKind(), Authored(), Help("metres"));
}
