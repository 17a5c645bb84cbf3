/*
 * Describes the virtual-camera types to the reflection registry, so that their fields and methods
 * can be reached by name. The rendering types come first, then this module's types are declared
 * and their members bound by pointer. A base is set up before the types that derive from it, and a
 * record or enumeration before the component whose field uses it; new types should keep to that
 * order.
 */
#include "engine/vcam/VcamTypes.h"

#include "engine/reflection/Registration.h"
#include "engine/rendering/RenderingTypes.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/MultiChannelNoise.h"
#include "engine/vcam/OrbitalTransposer.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

void RegisterVcamTypes() {
  // The guard stands first so that a repeated call leaves before anything is registered twice.
  SPINFORGE_REGISTER_ONCE();
  RegisterRenderingTypes();
  using namespace reflection;
  using rttr::registration;
  ModuleScope module("Engine.Vcam");

  DeclareComponent<VirtualCamera, Component>();
  // The strings are the names by which members are looked up, so changing one breaks whatever
  // refers to it, while renaming the C++ member does not. The computed state() is not bound.
  registration::class_<VirtualCamera>(FullNameOf<VirtualCamera>())
      .property("priority", &VirtualCamera::priority)(FieldKind(), Authored())
      .property("follow", &VirtualCamera::follow)(FieldKind(), Authored())
      .property("lookAt", &VirtualCamera::lookAt)(FieldKind(), Authored())
      .property("fieldOfView", &VirtualCamera::fieldOfView)(FieldKind(), Authored(),
                                                            Help("vertical, degrees"))
      .method("ForceCameraPosition", &VirtualCamera::ForceCameraPosition);
  DeclareHandle<VirtualCamera>();

  // CameraBody is registered without members; it is here as the base that both transposers list.
  Declare<CameraBody, Component>("Engine.CameraBody");
  registration::class_<CameraBody>("Engine.CameraBody");

  // A new mode needs a value here and a case in Transposer::BindingRotation, which returns the
  // identity rotation for a mode without one.
  registration::enumeration<TransposerBindingMode>("Engine.TransposerBindingMode")(
      rttr::value("LockToTarget", TransposerBindingMode::LockToTarget),
      rttr::value("LockToTargetWithWorldUp", TransposerBindingMode::LockToTargetWithWorldUp),
      rttr::value("WorldSpace", TransposerBindingMode::WorldSpace));
  // The arguments after the type are its base chain, nearest first, down to Component.
  DeclareComponent<Transposer, CameraBody, Component>();
  registration::class_<Transposer>(FullNameOf<Transposer>())
      .property("bindingMode", &Transposer::bindingMode)(FieldKind(), Authored())
      .property("followOffset", &Transposer::followOffset)(FieldKind(), Authored(), Help("metres"))
      .property("damping", &Transposer::damping)(FieldKind(), Authored(), Help("seconds per axis"));

  // AxisState is a plain value inside a component and not a component itself, so it is declared as
  // a record.
  DeclareRecord<AxisState>("Engine.AxisState");
  registration::class_<AxisState>("Engine.AxisState")
      .property("value", &AxisState::value)(FieldKind(), Authored(), Help("degrees"))
      .property("minValue", &AxisState::minValue)(FieldKind(), Authored(), Help("degrees"))
      .property("maxValue", &AxisState::maxValue)(FieldKind(), Authored(), Help("degrees"))
      .property("wrap", &AxisState::wrap)(FieldKind(), Authored())
      .property("maxSpeed", &AxisState::maxSpeed)(FieldKind(), Authored(), Help("degrees per second"))
      .property("inputAxisValue", &AxisState::inputAxisValue)(FieldKind(), Authored());
  // Binds just the axis: the offset, damping and binding mode are bound on Transposer, which is in
  // the base list.
  DeclareComponent<OrbitalTransposer, Transposer, CameraBody, Component>();
  registration::class_<OrbitalTransposer>(FullNameOf<OrbitalTransposer>())
      .property("horizontalAxis", &OrbitalTransposer::horizontalAxis)(FieldKind(), Authored());

  registration::enumeration<NoiseType>("Engine.NoiseType")(rttr::value("Perlin", NoiseType::Perlin),
                                                           rttr::value("Sine", NoiseType::Sine));
  DeclareComponent<MultiChannelNoise, Component>();
  // These are the settings alone; the seed and the noise time are not bound.
  registration::class_<MultiChannelNoise>(FullNameOf<MultiChannelNoise>())
      .property("type", &MultiChannelNoise::type)(FieldKind(), Authored())
      .property("amplitudeGain", &MultiChannelNoise::amplitudeGain)(FieldKind(), Authored())
      .property("frequencyGain", &MultiChannelNoise::frequencyGain)(FieldKind(), Authored())
      .property("positionAmplitude", &MultiChannelNoise::positionAmplitude)(FieldKind(), Authored(),
                                                                            Help("metres"))
      .property("positionFrequency", &MultiChannelNoise::positionFrequency)(FieldKind(), Authored(),
                                                                            Help("hertz"))
      .property("rotationAmplitude", &MultiChannelNoise::rotationAmplitude)(FieldKind(), Authored(),
                                                                            Help("degrees"))
      .property("rotationFrequency", &MultiChannelNoise::rotationFrequency)(FieldKind(), Authored(),
                                                                            Help("hertz"));

  // The two settings are bound, while the live camera and the blend progress stay out of
  // reflection.
  DeclareComponent<CameraBrain, Component>();
  registration::class_<CameraBrain>(FullNameOf<CameraBrain>())
      .property("defaultBlendTime", &CameraBrain::defaultBlendTime)(FieldKind(), Authored(), Help("seconds"))
      .property("applyFieldOfView", &CameraBrain::applyFieldOfView)(FieldKind(), Authored());
}

}  // namespace engine
