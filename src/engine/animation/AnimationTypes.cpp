/*
 * Describes the animation data and components to the rttr registry, so that they can be read,
 * written and called by name. The engine and rendering types are registered first, then this
 * module's own types from the inside out: a key before its curve, a curve before the clip, a
 * condition before its transition, and states and transitions before their layer. Plain records
 * expose their member variables directly, while the two components go through getters and setters.
 * A member added to one of these types stays out of rttr's reach until it gets an entry here.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/SkinnedMeshRenderer.h"
#include "engine/reflection/EngineTypes.h"
#include "engine/reflection/Registration.h"
#include "engine/rendering/RenderingTypes.h"

namespace engine {

void RegisterAnimationTypes() {
  SPINFORGE_REGISTER_ONCE();
  reflection::RegisterEngineTypes();
  RegisterRenderingTypes();  // the Renderer base and the Material type
  using namespace reflection;
  using rttr::registration;
  using rttr::value;
  // A named local, so it lives until the function returns and spans the registrations below; an
  // unnamed temporary would be destroyed on this very line. It is created after the two calls
  // above, which therefore run outside it.
  ModuleScope module("Engine.Animation");

  // The pattern for the records: declare the type, describe its members under the same name, then
  // declare a list of it if one is wanted. AnimationClip, AnimatorController and SkinnedMeshData
  // go without the list.
  DeclareRecord<RotationKey>("Engine.RotationKey");
  // rttr finds types and members by these quoted strings, not by the C++ identifiers. Renaming a
  // member in C++ leaves its registered name alone, while editing a string breaks whatever looks
  // the member up by it.
  registration::class_<RotationKey>("Engine.RotationKey")
      .property("time", &RotationKey::time)(FieldKind(), Authored(), Help("seconds"))
      .property("value", &RotationKey::value)(FieldKind(), Authored());
  DeclareList<RotationKey>();
  DeclareRecord<PositionKey>("Engine.PositionKey");
  // The properties are plain member pointers, so a write stores the value as given. Nothing here
  // sorts or checks the keys; AnimationClip::Sanitize does that and has to be called separately
  // once the data is filled in.
  registration::class_<PositionKey>("Engine.PositionKey")
      .property("time", &PositionKey::time)(FieldKind(), Authored(), Help("seconds"))
      .property("value", &PositionKey::value)(FieldKind(), Authored(), Help("metres"));
  DeclareList<PositionKey>();
  DeclareRecord<BoneCurve>("Engine.BoneCurve");
  registration::class_<BoneCurve>("Engine.BoneCurve")
      .property("bone", &BoneCurve::bone)(FieldKind(), Authored())
      .property("rotations", &BoneCurve::rotations)(FieldKind(), Authored())
      .property("positions", &BoneCurve::positions)(FieldKind(), Authored());
  DeclareList<BoneCurve>();
  DeclareRecord<AnimationClip>("Engine.AnimationClip");
  // hasRootMotion has no entry because it is derived: putting a key into either rootPositions or
  // rootRotations is what turns root motion on.
  registration::class_<AnimationClip>("Engine.AnimationClip")
      .property("name", &AnimationClip::name)(FieldKind(), Authored())
      .property("length", &AnimationClip::length)(FieldKind(), Authored(), Help("seconds"))
      .property("loop", &AnimationClip::loop)(FieldKind(), Authored())
      .property("curves", &AnimationClip::curves)(FieldKind(), Authored())
      .property("rootPositions", &AnimationClip::rootPositions)(FieldKind(), Authored())
      .property("rootRotations", &AnimationClip::rootRotations)(FieldKind(), Authored());

  // rttr converts between these strings and the enumerators in both directions. An enumerator
  // without an entry here cannot be reached by name, so a new one has to be added in both places.
  registration::enumeration<AnimatorParameterType>("Engine.AnimatorParameterType")(
      value("Float", AnimatorParameterType::Float), value("Bool", AnimatorParameterType::Bool),
      value("Trigger", AnimatorParameterType::Trigger));
  registration::enumeration<AnimatorConditionMode>("Engine.AnimatorConditionMode")(
      value("Greater", AnimatorConditionMode::Greater), value("Less", AnimatorConditionMode::Less),
      value("If", AnimatorConditionMode::If), value("IfNot", AnimatorConditionMode::IfNot));

  DeclareRecord<AnimatorParameter>("Engine.AnimatorParameter");
  // Both defaults are exposed whatever the type is, since a record's set of properties is fixed
  // and cannot depend on the value of one of them.
  registration::class_<AnimatorParameter>("Engine.AnimatorParameter")
      .property("name", &AnimatorParameter::name)(FieldKind(), Authored())
      .property("type", &AnimatorParameter::type)(FieldKind(), Authored())
      .property("defaultFloat", &AnimatorParameter::defaultFloat)(FieldKind(), Authored())
      .property("defaultBool", &AnimatorParameter::defaultBool)(FieldKind(), Authored());
  DeclareList<AnimatorParameter>();
  DeclareRecord<AnimatorCondition>("Engine.AnimatorCondition");
  registration::class_<AnimatorCondition>("Engine.AnimatorCondition")
      .property("parameter", &AnimatorCondition::parameter)(FieldKind(), Authored())
      .property("mode", &AnimatorCondition::mode)(FieldKind(), Authored())
      .property("threshold", &AnimatorCondition::threshold)(FieldKind(), Authored());
  DeclareList<AnimatorCondition>();
  DeclareRecord<AnimatorTransition>("Engine.AnimatorTransition");
  // The two times use different units: next to a clip of 0.8 seconds, an exitTime of 0.5 means 0.4
  // seconds into it, while a duration of 0.5 is half a second.
  registration::class_<AnimatorTransition>("Engine.AnimatorTransition")
      .property("from", &AnimatorTransition::from)(FieldKind(), Authored(), Help("empty: from any state"))
      .property("to", &AnimatorTransition::to)(FieldKind(), Authored())
      .property("conditions", &AnimatorTransition::conditions)(FieldKind(), Authored())
      .property("hasExitTime", &AnimatorTransition::hasExitTime)(FieldKind(), Authored())
      .property("exitTime", &AnimatorTransition::exitTime)(FieldKind(), Authored(), Help("normalised time"))
      .property("duration", &AnimatorTransition::duration)(FieldKind(), Authored(), Help("seconds"))
      .property("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf)(FieldKind(), Authored());
  DeclareList<AnimatorTransition>();
  DeclareRecord<AnimatorState>("Engine.AnimatorState");
  // This speed carries no Range, unlike the speed of the Animator itself, which is marked 0 to
  // 100.
  registration::class_<AnimatorState>("Engine.AnimatorState")
      .property("name", &AnimatorState::name)(FieldKind(), Authored())
      .property("clip", &AnimatorState::clip)(FieldKind(), Authored())
      .property("speed", &AnimatorState::speed)(FieldKind(), Authored());
  DeclareList<AnimatorState>();
  DeclareRecord<AnimatorLayer>("Engine.AnimatorLayer");
  // Range is metadata attached to the property. rttr does not enforce it when it sets a value, and
  // weight is a bare member with no setter that could clamp.
  registration::class_<AnimatorLayer>("Engine.AnimatorLayer")
      .property("name", &AnimatorLayer::name)(FieldKind(), Authored())
      .property("weight", &AnimatorLayer::weight)(FieldKind(), Authored(), Range(0, 1))
      .property("defaultState", &AnimatorLayer::defaultState)(FieldKind(), Authored())
      .property("states", &AnimatorLayer::states)(FieldKind(), Authored())
      .property("transitions", &AnimatorLayer::transitions)(FieldKind(), Authored());
  DeclareList<AnimatorLayer>();
  DeclareRecord<AnimatorController>("Engine.AnimatorController");
  // The root of the authored tree: layers hold states and transitions, and transitions hold
  // conditions. It comes last of the controller records because the others are its parts.
  registration::class_<AnimatorController>("Engine.AnimatorController")
      .property("parameters", &AnimatorController::parameters)(FieldKind(), Authored())
      .property("layers", &AnimatorController::layers)(FieldKind(), Authored());

  // From here on, components are bound through accessors instead of member pointers, so a write by
  // name runs the same setter as a call from C++, with whatever that setter does besides storing
  // the value.
  DeclareComponent<Animator, Component>();
  // velocity and angularVelocity have only a getter and no Authored mark, so they can be read by
  // name but not set. select_overload is required because a name such as SetFloat stands for
  // several functions, and its address alone would be ambiguous; the overloads taking an int are
  // the ones bound. No default arguments are registered, so a call to Play by name has to pass all
  // three values.
  registration::class_<Animator>(FullNameOf<Animator>())
      .property("controller", &Animator::controller, &Animator::SetController)(PropertyKind(), Authored())
      .property("applyRootMotion", &Animator::applyRootMotion, &Animator::SetApplyRootMotion)(PropertyKind(),
                                                                                              Authored())
      .property("speed", &Animator::speed, &Animator::SetSpeed)(PropertyKind(), Authored(), Range(0, 100))
      .property_readonly("velocity", &Animator::velocity)(PropertyKind(), Help("metres per second"))
      .property_readonly("angularVelocity", &Animator::angularVelocity)(PropertyKind(),
                                                                        Help("radians per second"))
      .method("StringToHash", &Animator::StringToHash)
      .method("SetFloat", rttr::select_overload<void(int, float)>(&Animator::SetFloat))
      .method("GetFloat", rttr::select_overload<float(int) const>(&Animator::GetFloat))
      .method("SetBool", rttr::select_overload<void(int, bool)>(&Animator::SetBool))
      .method("GetBool", rttr::select_overload<bool(int) const>(&Animator::GetBool))
      .method("SetTrigger", rttr::select_overload<void(int)>(&Animator::SetTrigger))
      .method("ResetTrigger", rttr::select_overload<void(int)>(&Animator::ResetTrigger))
      .method("Play", rttr::select_overload<void(int, int, float)>(&Animator::Play))
      .method("Rebind", &Animator::Rebind);
  DeclareHandle<Animator>();

  DeclareRecord<BoneWeight>("Engine.BoneWeight");
  // Each boneN belongs with the weightN of the same number. The ranges describe the weights one by
  // one and say nothing about their sum: 0.5, 0.5, 0.5 and 0 are each within 0 to 1 but add up to
  // 1.5.
  registration::class_<BoneWeight>("Engine.BoneWeight")
      .property("bone0", &BoneWeight::bone0)(FieldKind(), Authored())
      .property("bone1", &BoneWeight::bone1)(FieldKind(), Authored())
      .property("bone2", &BoneWeight::bone2)(FieldKind(), Authored())
      .property("bone3", &BoneWeight::bone3)(FieldKind(), Authored())
      .property("weight0", &BoneWeight::weight0)(FieldKind(), Authored(), Range(0, 1))
      .property("weight1", &BoneWeight::weight1)(FieldKind(), Authored(), Range(0, 1))
      .property("weight2", &BoneWeight::weight2)(FieldKind(), Authored(), Range(0, 1))
      .property("weight3", &BoneWeight::weight3)(FieldKind(), Authored(), Range(0, 1));
  DeclareList<BoneWeight>();
  // Bind poses are not authored: a renderer takes them from its bones when it is created.
  DeclareRecord<SkinnedMeshData>("Engine.SkinnedMeshData");
  registration::class_<SkinnedMeshData>("Engine.SkinnedMeshData")
      .property("vertices", &SkinnedMeshData::vertices)(FieldKind(), Authored(), Help("metres"))
      .property("normals", &SkinnedMeshData::normals)(FieldKind(), Authored())
      .property("boneWeights", &SkinnedMeshData::boneWeights)(FieldKind(), Authored())
      .property("triangles", &SkinnedMeshData::triangles)(FieldKind(), Authored());

  DeclareList<Handle<Node>>();
  // Its base's members (the material, shadows) come through the registry's base chain, so
  // content and the console reach them on a skinned renderer as on a mesh renderer.
  DeclareComponent<SkinnedMeshRenderer, Renderer, Component>();
  // The mesh, the bones and the root bone are separate properties with separate setters, so
  // setting them by name happens one at a time. Between two such writes the renderer holds a mix,
  // such as a new mesh with the previous bones, and the setters have to cope with that in any
  // order.
  registration::class_<SkinnedMeshRenderer>(FullNameOf<SkinnedMeshRenderer>())
      .property("mesh", &SkinnedMeshRenderer::mesh, &SkinnedMeshRenderer::SetMesh)(PropertyKind(), Authored())
      .property("bones", &SkinnedMeshRenderer::bones, &SkinnedMeshRenderer::SetBones)(PropertyKind(),
                                                                                      Authored())
      .property("rootBone", &SkinnedMeshRenderer::rootBone, &SkinnedMeshRenderer::SetRootBone)(PropertyKind(),
                                                                                               Authored());
  DeclareHandle<SkinnedMeshRenderer>();
}

}  // namespace engine
