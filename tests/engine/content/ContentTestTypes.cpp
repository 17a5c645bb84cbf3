/*
 * Puts the test types into RTTR's registry under their "ContentTest." names, so that content files
 * can refer to them by text. Each class is first declared to the engine's reflection layer and
 * then given its properties and methods. Handle and list declarations follow the types they wrap
 * and serve the fields that use them. Repeated calls do nothing, so any test can call the function
 * before it loads content.
 */
#include "ContentTestTypes.h"

#include "engine/reflection/EngineTypes.h"
#include "engine/reflection/Registration.h"

namespace content_test {

void RegisterContentTestTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  // Comes first because the fields below use engine types such as vectors, colours and node
  // handles.
  engine::reflection::RegisterEngineTypes();

  using namespace engine::reflection;
  using rttr::registration;
  // A named object, so it lives until the function returns and spans every registration below; an
  // unnamed temporary would be gone at once.
  ModuleScope module("ContentTest");

  registration::enumeration<Mood>("ContentTest.Mood")(rttr::value("Calm", Mood::Calm),
                                                      rttr::value("Angry", Mood::Angry),
                                                      rttr::value("Sleepy", Mood::Sleepy));

  // Waypoint has no FullTypeName of its own, so its name is spelled out in both calls and must be
  // kept the same.
  DeclareRecord<Waypoint>("ContentTest.Waypoint");
  registration::class_<Waypoint>("ContentTest.Waypoint")
      .property("label", &Waypoint::label)(FieldKind(), Authored())
      .property("count", &Waypoint::count)(FieldKind(), Authored())
      .property("offset", &Waypoint::offset)(FieldKind(), Authored())
      .property("target", &Waypoint::target)(FieldKind(), Authored())
      .property("prefab", &Waypoint::prefab)(FieldKind(), Authored());
  DeclareList<Waypoint>();

  DeclareComponent<Receiver, engine::Component>();
  // Scale is registered twice under one name, and select_overload is needed because its bare
  // address is ambiguous. Wired calls are told apart by argument: 3 reaches the int version, 0.5
  // the float one.
  registration::class_<Receiver>(FullNameOf<Receiver>())
      .method("Ping", &Receiver::Ping)
      .method("Scale", rttr::select_overload<void(int)>(&Receiver::Scale))
      .method("Scale", rttr::select_overload<void(float)>(&Receiver::Scale))
      .method("SetTitle", &Receiver::SetTitle)
      .method("SetFlag", &Receiver::SetFlag)
      .method("TakeNode", &Receiver::TakeNode)
      .method("Two", &Receiver::Two);
  DeclareHandle<Receiver>();

  Declare<Stash, engine::Asset>(FullNameOf<Stash>());
  // enabledCount is left out, as it is a run-time counter and not content.
  registration::class_<Stash>(FullNameOf<Stash>())
      .property("amount", &Stash::amount)(FieldKind(), Authored())
      .property("label", &Stash::label)(FieldKind(), Authored())
      .property("other", &Stash::other)(FieldKind(), Authored())
      .method("Bump", &Stash::Bump);
  DeclareHandle<Stash>();

  DeclareComponent<Gadget, engine::Component>();
  // secret has FieldKind but not Authored: it is known to reflection, yet not a field that content
  // may set. A new Gadget field needs both marks to be loaded from a file.
  registration::class_<Gadget>(FullNameOf<Gadget>())
      .property("flag", &Gadget::flag)(FieldKind(), Authored())
      .property("count", &Gadget::count)(FieldKind(), Authored())
      .property("small", &Gadget::small)(FieldKind(), Authored())
      .property("speed", &Gadget::speed)(FieldKind(), Authored())
      .property("precise", &Gadget::precise)(FieldKind(), Authored())
      .property("title", &Gadget::title)(FieldKind(), Authored())
      .property("v2", &Gadget::v2)(FieldKind(), Authored())
      .property("v3", &Gadget::v3)(FieldKind(), Authored())
      .property("q", &Gadget::q)(FieldKind(), Authored())
      .property("color", &Gadget::color)(FieldKind(), Authored())
      .property("mood", &Gadget::mood)(FieldKind(), Authored())
      .property("numbers", &Gadget::numbers)(FieldKind(), Authored())
      .property("waypoints", &Gadget::waypoints)(FieldKind(), Authored())
      .property("target", &Gadget::target)(FieldKind(), Authored())
      .property("receiver", &Gadget::receiver)(FieldKind(), Authored())
      .property("stash", &Gadget::stash)(FieldKind(), Authored())
      .property("prefab", &Gadget::prefab)(FieldKind(), Authored())
      .property("onFire", &Gadget::onFire)(FieldKind(), Authored())
      .property("onScore", &Gadget::onScore)(FieldKind(), Authored())
      .property("secret", &Gadget::secret)(FieldKind());

  // The two Twin classes differ only in their full names, so "Twin" alone does not identify
  // either.
  DeclareComponent<a::Twin, engine::Component>();
  registration::class_<a::Twin>(FullNameOf<a::Twin>());
  DeclareComponent<b::Twin, engine::Component>();
  registration::class_<b::Twin>(FullNameOf<b::Twin>());
  // Abstract has a pure virtual method and cannot be instantiated; it goes through plain Declare,
  // unlike the concrete components.
  Declare<Abstract, engine::Component>(FullNameOf<Abstract>());
  registration::class_<Abstract>(FullNameOf<Abstract>());
}

}  // namespace content_test
