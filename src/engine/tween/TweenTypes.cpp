/*
 * Describes the tween component to RTTR, so that generic code can read and write its fields and
 * call its play operations by name. The engine's types come first, then the Ease values, then the
 * component that has an Ease property, and last the handle and list types built on the component.
 * The strings are the lookup names and stand apart from the C++ identifiers.
 */
#include "engine/tween/TweenTypes.h"

#include "engine/reflection/EngineTypes.h"
#include "engine/reflection/Registration.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenAnimation.h"

namespace engine {

void RegisterTweenTypes() {
  SPINFORGE_REGISTER_ONCE();
  reflection::RegisterEngineTypes();
  using namespace reflection;
  using rttr::registration;
  ModuleScope module("Engine.Tween");

  // A lookup by name finds just the values listed here: an enumerator added to Ease needs its own
  // entry before a name leads to it. Changing a string breaks whatever refers to the value by that
  // name, while renaming the C++ enumerator does not.
  registration::enumeration<Ease>("Engine.Ease")(
      rttr::value("Linear", Ease::Linear), rttr::value("InSine", Ease::InSine),
      rttr::value("OutSine", Ease::OutSine), rttr::value("InOutSine", Ease::InOutSine),
      rttr::value("InQuad", Ease::InQuad), rttr::value("OutQuad", Ease::OutQuad),
      rttr::value("InOutQuad", Ease::InOutQuad), rttr::value("InCubic", Ease::InCubic),
      rttr::value("OutCubic", Ease::OutCubic), rttr::value("InOutCubic", Ease::InOutCubic),
      rttr::value("InQuart", Ease::InQuart), rttr::value("OutQuart", Ease::OutQuart),
      rttr::value("InOutQuart", Ease::InOutQuart), rttr::value("InQuint", Ease::InQuint),
      rttr::value("OutQuint", Ease::OutQuint), rttr::value("InOutQuint", Ease::InOutQuint),
      rttr::value("InExpo", Ease::InExpo), rttr::value("OutExpo", Ease::OutExpo),
      rttr::value("InOutExpo", Ease::InOutExpo), rttr::value("InCirc", Ease::InCirc),
      rttr::value("OutCirc", Ease::OutCirc), rttr::value("InOutCirc", Ease::InOutCirc),
      rttr::value("InBack", Ease::InBack), rttr::value("OutBack", Ease::OutBack),
      rttr::value("InOutBack", Ease::InOutBack), rttr::value("InElastic", Ease::InElastic),
      rttr::value("OutElastic", Ease::OutElastic), rttr::value("InOutElastic", Ease::InOutElastic),
      rttr::value("InBounce", Ease::InBounce), rttr::value("OutBounce", Ease::OutBounce),
      rttr::value("InOutBounce", Ease::InOutBounce));

  DeclareComponent<TweenAnimation, Component>();
  // Duration and delay are bound to getter and setter, so a value written through reflection gets
  // the same check as a call from code: a delay of -1 is logged and stored as 0. The other
  // properties are bound to the members and assigned as they are. The play state (progress,
  // direction, playing) has no property here; by name it is changed through the methods.
  registration::class_<TweenAnimation>(FullNameOf<TweenAnimation>())
      .property("from", &TweenAnimation::from)(FieldKind(), Authored(),
                                               Help("anchored position, canvas units"))
      .property("to", &TweenAnimation::to)(FieldKind(), Authored(), Help("anchored position, canvas units"))
      .property("duration", &TweenAnimation::duration, &TweenAnimation::SetDuration)(
          PropertyKind(), Authored(), Help("seconds, >= 0"))
      .property("delay", &TweenAnimation::delay, &TweenAnimation::SetDelay)(
          PropertyKind(), Authored(), Help("seconds before a restarted play moves, >= 0"))
      .property("ease", &TweenAnimation::ease)(FieldKind(), Authored())
      .property("ignoreTimeScale", &TweenAnimation::ignoreTimeScale)(FieldKind(), Authored(),
                                                                     Help("runs on unscaled time"))
      .property("autoplay", &TweenAnimation::autoplay)(FieldKind(), Authored(),
                                                       Help("restarts when it starts"))
      .property("onComplete", &TweenAnimation::onComplete)(FieldKind(), Authored())
      .property("onRewind", &TweenAnimation::onRewind)(FieldKind(), Authored())
      .method("Restart", &TweenAnimation::Restart)
      .method("PlayForward", &TweenAnimation::PlayForward)
      .method("PlayBackwards", &TweenAnimation::PlayBackwards)
      .method("Play", &TweenAnimation::Play)
      .method("Pause", &TweenAnimation::Pause)
      .method("Rewind", &TweenAnimation::Rewind);
  // To RTTR a handle to the class and a list of such handles are types of their own, which
  // registering the class does not cover.
  DeclareHandle<TweenAnimation>();
  DeclareList<Handle<TweenAnimation>>();
}

}  // namespace engine
