/*
 * Registers the data bank's types twice under one name each: with the engine's reflection
 * registry, which learns bases and object operations, and with RTTR, which learns properties,
 * methods and metadata. RegisterDataBankTypes is the entry point; the templates above it hold the
 * parts that repeat for each value kind. A kind's generic base is registered first, then the
 * concrete type built on it, so inherited members are listed once, on the base. Engine types come
 * before everything else, and handles to the asset types come last. The results live only in the
 * two registries; the code keeps no data of its own.
 */
#include "databank/DataBankTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "databank/accessors/EventAccessor.h"
#include "databank/accessors/TypedDataAccessors.h"
#include "databank/accessors/TypedEventAccessors.h"
#include "databank/assets/BaseScriptableEvent.h"
#include "databank/assets/BoolScriptableData.h"
#include "databank/assets/FloatScriptableData.h"
#include "databank/assets/IntScriptableData.h"
#include "databank/assets/QuaternionScriptableData.h"
#include "databank/assets/ReferenceBase.h"
#include "databank/assets/ScriptableData.h"
#include "databank/assets/ScriptableDataBase.h"
#include "databank/assets/ScriptableEvent.h"
#include "databank/assets/StringScriptableData.h"
#include "databank/assets/TypedScriptableEvents.h"
#include "databank/assets/Vector2ScriptableData.h"
#include "databank/assets/Vector3ScriptableData.h"
#include "databank/core/AnyValue.h"
#include "databank/core/Key.h"
#include "databank/listeners/BoolDataListener.h"
#include "databank/listeners/BoolScriptableDataListener.h"
#include "databank/listeners/DataListenerBase.h"
#include "databank/listeners/EventListener.h"
#include "databank/listeners/EventListenerBase.h"
#include "databank/listeners/RawScriptableDataListener.h"
#include "databank/listeners/RawScriptableEventListener.h"
#include "databank/listeners/ScriptableDataListener.h"
#include "databank/listeners/ScriptableEventListener.h"
#include "databank/listeners/ScriptableEventListenerBase.h"
#include "databank/listeners/TypedDataListeners.h"
#include "databank/listeners/TypedEventListeners.h"
#include "databank/listeners/TypedScriptableDataListeners.h"
#include "databank/listeners/TypedScriptableEventListeners.h"
#include "databank/listeners/Vector2ScriptableDataListener.h"
#include "databank/listeners/Vector2ScriptableEventListener.h"
#include "databank/listeners/Vector3ScriptableDataListener.h"
#include "databank/listeners/Vector3ScriptableEventListener.h"
#include "databank/services/IService.h"
#include "databank/services/MetaProvider.h"
#include "databank/services/ServiceBase.h"
#include "databank/services/UpdateProxy.h"
#include "databank/text/TextDataLink.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/reflection/EngineTypes.h"
#include "engine/reflection/Registration.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

using rttr::registration;

// Shared by Named, which prefixes it to type names, and by the ModuleScope in
// RegisterDataBankTypes. Both must use the same text, so change it here only; doing so renames the
// types registered through Named, and whatever refers to them by full name has to follow.
constexpr std::string_view kModule = "ZelvoGames.Internal.DataBank";

// Joins module and simple name with a dot, without checking either: Named("Key") gives
// "ZelvoGames.Internal.DataBank.Key". The string_view parts are copied into strings first because
// std::string has no operator+ for views.
std::string Named(std::string_view simpleName) {
  return std::string(kModule) + "." + std::string(simpleName);
}

// How a value kind is spelled inside the name of a template instance: the C++ name without its
// namespace, because a "." or "::" inside the brackets would cut the registry's simple name short.
template <class T>
std::string KindLabel() {
  // The comparison is by exact type, so a const or reference-qualified T matches no branch. The
  // labels end up inside registered names: KindLabel<engine::Vec3>() gives "Vec3", from which
  // RegisterScriptableData builds "ScriptableData<Vec3>". Changing a label therefore renames each
  // generic base made from it.
  if constexpr (std::is_same_v<T, bool>)
    return "bool";
  else if constexpr (std::is_same_v<T, int>)
    return "int";
  else if constexpr (std::is_same_v<T, float>)
    return "float";
  else if constexpr (std::is_same_v<T, double>)
    return "double";
  else if constexpr (std::is_same_v<T, std::string>)
    return "string";
  else if constexpr (std::is_same_v<T, engine::Vec2>)
    return "Vec2";
  else if constexpr (std::is_same_v<T, engine::Vec3>)
    return "Vec3";
  else {
    // The condition depends on T, so it is checked only when an instantiation gets this far. An
    // unlisted kind stops the build here instead of being registered under a wrong label; a new
    // kind needs its own branch above.
    static_assert(std::is_same_v<T, engine::Quat>, "a value kind the data bank does not have");
    return "Quat";
  }
}

// Wraps T's own menu text as RTTR metadata, ready for the second pair of parentheses after
// registration::class_<T>(name). T must offer MenuName() callable without an object, otherwise the
// instantiation does not compile. Generic bases are registered without it.
template <class T>
auto MenuOf() {
  // The qualified engine::reflection::MenuName is the metadata builder, while T::MenuName is the
  // type's own text; only the names coincide.
  return engine::reflection::MenuName(std::string(T::MenuName()));
}

// Assets have no default constructor (an asset is made with its name); content makes an unnamed
// one and names it afterwards. The object operations are Declare's, given again with the factory.
template <class T, class Base>
std::string DeclareAsset(std::string_view simpleName) {
  using engine::reflection::Registry;
  // Built once and returned at the end, so callers can write the DeclareAsset call as the argument
  // of registration::class_. The argument is evaluated before the class_ object is constructed, so
  // the declaration and the object operations are in place before RTTR receives the members, and
  // both sides get the same name.
  std::string name = Named(simpleName);
  // Must come before AddObjectOps below, which supplies the operations for this same type a second
  // time, now with createAsset filled in.
  engine::reflection::Declare<T, Base>(name);
  Registry::ObjectOps ops;
  // dynamic_cast accepts T and anything derived from it, so this answers "is a T", not "is exactly
  // a T". Asked with BoolScriptableData's operations, an IntScriptableData gives false.
  ops.is = [](const engine::Object& object) { return dynamic_cast<const T*>(&object) != nullptr; };
  // Turns the engine's base reference into an RTTR instance of the concrete type, so that T's
  // registered members can be reached through it.
  ops.instance = [](engine::Object& object) -> rttr::instance {
    // The pointer form of the cast gives null on a mismatch instead of throwing; the next line
    // turns that into an empty, invalid instance. The valid instance refers to the existing object
    // and makes no copy, so it must not outlive the asset.
    T* asset = dynamic_cast<T*>(&object);
    return asset ? rttr::instance(*asset) : rttr::instance();
  };
  // The unique_ptr<T> is converted to unique_ptr<engine::Asset>, so T has to derive from
  // engine::Asset and be constructible from a string literal. Whoever calls the factory owns the
  // new asset.
  ops.createAsset = [] { return std::unique_ptr<engine::Asset>(std::make_unique<T>("")); };
  // The operations are filed under the RTTR type, not under the name. type::get<T>() is usable
  // here although class_<T> has not run yet, because RTTR creates a type's entry on first use and
  // class_ attaches the name and members later.
  Registry::AddObjectOps(rttr::type::get<T>(), std::move(ops));
  return name;
}

// A component with no members of its own beyond its base's.
template <class C, class Base>
void RegisterListener() {
  // DeclareComponent takes no name, unlike Declare, so the next line asks FullNameOf<C>() for the
  // one to give RTTR. Keep the declaration first. Base has to be the exact template instance C
  // derives from, which the caller registers just before.
  engine::reflection::DeclareComponent<C, Base>();
  registration::class_<C>(engine::reflection::FullNameOf<C>())(MenuOf<C>());
}

// ---- core ----------------------------------------------------------------------------------

template <class T>
void RegisterScriptableData() {
  using namespace engine::reflection;
  using Data = ScriptableData<T>;
  // The full name for int is "ZelvoGames.Internal.DataBank.ScriptableData<int>". Declare and
  // class_ receive this one string, so the two registries cannot drift apart.
  const std::string name = Named("ScriptableData<" + KindLabel<T>() + ">");
  // Declare and not DeclareAsset: this is the generic layer, which gets neither a factory nor a
  // menu name. The concrete asset, such as IntScriptableData, gets both and names this type as its
  // base, which is why m_editorValue, Value and SetValue are not listed again there.
  Declare<Data, ScriptableDataBase>(name);
  // Value is the live value: a property, never authored (content sets m_editorValue), and it throws
  // MissingKeyError while the key holds nothing. It is read-only here because RTTR pairs a getter
  // only with a setter of the same signature; writes go through the SetValue operation, which is
  // also what callback lists call.
  registration::class_<Data>(name)
      .property("m_editorValue", &Data::EditorValue, &Data::SetEditorValue)(
          FieldKind(), Authored(),
          Help("The starting value, written into the bank when the asset is enabled."))
      .property_readonly("Value", &Data::Value)(PropertyKind())
      .method("SetValue", &Data::SetValue);
}

// ---- key handles ---------------------------------------------------------------------------

// Records are built and written by their exact type (there is no view of a record as its base), so
// each handle registers its key field as its own rather than through DataAccessorBase or
// EventAccessorBase.
template <class Handle>
void RegisterDataAccessor(std::string_view simpleName) {
  using namespace engine::reflection;
  // simpleName is written out by the caller and nothing compares it with Handle, so keep the two
  // in step at each call.
  const std::string name = Named(simpleName);
  // Handles are declared as records, not through Declare with a base, so no inheritance is
  // recorded for them and the key field has to be listed on each one.
  DeclareRecord<Handle>(name);
  // For a member inherited from a base, &Handle::dataKey has the type "pointer to member of that
  // base". Storing it in a variable typed on Handle converts it, so RTTR sees the field as
  // Handle's own. Passing the expression straight to property() would skip that conversion.
  std::string Handle::*dataKey = &Handle::dataKey;
  registration::class_<Handle>(name).property("dataKey", dataKey)(FieldKind(), Authored());
}

// The event counterpart of RegisterDataAccessor: the same record scheme, but the field is
// eventKey, so a data handle passed here does not compile.
template <class Handle>
void RegisterEventAccessor(std::string_view simpleName) {
  using namespace engine::reflection;
  const std::string name = Named(simpleName);
  DeclareRecord<Handle>(name);
  // Typed on Handle for the same reason as dataKey in RegisterDataAccessor: the conversion makes
  // an inherited field count as the handle's own.
  std::string Handle::*eventKey = &Handle::eventKey;
  registration::class_<Handle>(name).property("eventKey", eventKey)(FieldKind(), Authored());
}

// ---- named event assets --------------------------------------------------------------------

template <class T>
void RegisterScriptableEvent() {
  using namespace engine::reflection;
  using Event = ScriptableEvent<T>;
  // For float this gives "ZelvoGames.Internal.DataBank.ScriptableEvent<float>". The argument-less
  // event, ScriptableEvent<>, does not pass through here: it has no payload to author and no kind
  // to label.
  const std::string name = Named("ScriptableEvent<" + KindLabel<T>() + ">");
  // Two calls are registered below as "Invoke", told apart by argument: one takes the exact kind,
  // the other an AnyValue. The static_cast is needed because Event also has a member template
  // named Invoke; C++ deduces nothing from an overload set that contains a template, so
  // rttr::select_overload could not work out the class. The word template in the second one is
  // required because Event depends on T.
  Declare<Event, BaseScriptableEvent>(name);
  // The argument-less Invoke is BaseScriptableEvent's. Invoke(node) is left out: it sends a
  // component, and no value kind is one.
  registration::class_<Event>(name)
      .property("m_eventValue", &Event::EventValue, &Event::SetEventValue)(
          FieldKind(), Authored(), Help("The payload the argument-less Invoke sends."))
      .method("Invoke", static_cast<void (Event::*)(const T&)>(&Event::Invoke))
      .method("Invoke", &Event::template Invoke<AnyValue>);
}

// ---- listener bases ------------------------------------------------------------------------

template <class T, class D>
void RegisterDataListenerBase(std::string_view handleName) {
  using namespace engine::reflection;
  using Listener = DataListenerBase<T, engine::CallbackList<T>, D>;
  // Used twice in the name. With T = int and handleName "IntDataAccessor" the result is
  // "DataListenerBase<int, CallbackList<int>, IntDataAccessor>" behind the module prefix.
  // handleName must spell D without a namespace, since dots or colons inside the brackets would
  // break the simple name.
  const std::string kind = KindLabel<T>();
  const std::string name =
      Named("DataListenerBase<" + kind + ", CallbackList<" + kind + ">, " + std::string(handleName) + ">");
  // The generic base goes through Declare with its composed name and has no menu name. The
  // listener derived from it goes through DeclareComponent and carries the menu entry.
  Declare<Listener, engine::Component>(name);
  // Value and SetValue as for the data assets (see RegisterScriptableData).
  registration::class_<Listener>(name)
      .property("dataName", &Listener::dataName)(FieldKind(), Authored())
      .property("OnValueChange", &Listener::OnValueChange)(FieldKind(), Authored())
      .property_readonly("Value", &Listener::Value)(PropertyKind())
      .method("SetValue", &Listener::SetValue);
}

// Registers the generic layer of the typed key event listeners: the event handle, the callback
// list and both ways to fire. D and handleName must name the same accessor; only D is checked by
// the compiler.
template <class T, class D>
void RegisterEventListenerBase(std::string_view handleName) {
  using namespace engine::reflection;
  using Listener = EventListenerBase<T, engine::CallbackList<T>, D>;
  // With T = bool and handleName "BoolEventAccessor" the name becomes "EventListenerBase<bool,
  // CallbackList<bool>, BoolEventAccessor>" behind the module prefix.
  const std::string kind = KindLabel<T>();
  const std::string name =
      Named("EventListenerBase<" + kind + ", CallbackList<" + kind + ">, " + std::string(handleName) + ">");
  Declare<Listener, engine::Component>(name);
  // Invoke is overloaded, with a payload and without one, so a bare &Listener::Invoke would be
  // ambiguous; select_overload picks each by signature. Both are registered under one name and a
  // call chooses by its arguments.
  registration::class_<Listener>(name)
      .property("eventName", &Listener::eventName)(FieldKind(), Authored())
      .property("OnInvoked", &Listener::OnInvoked)(FieldKind(), Authored())
      .method("Invoke", rttr::select_overload<void(const T&)>(&Listener::Invoke))
      .method("Invoke", rttr::select_overload<void()>(&Listener::Invoke));
}

// Here D is an asset type, not a key handle: the listener points at a data asset through m_data.
// Only that field and OnRaiseEvents belong to the base; the callback lists differ from kind to
// kind and are registered on each concrete listener.
template <class T, class D>
void RegisterScriptableDataListener(std::string_view assetName) {
  using namespace engine::reflection;
  using Listener = ScriptableDataListener<T, D>;
  // For int the name is "ScriptableDataListener<int, IntScriptableData>" behind the module prefix;
  // it names the asset type but no CallbackList, because the template has only these two
  // parameters.
  const std::string name =
      Named("ScriptableDataListener<" + KindLabel<T>() + ", " + std::string(assetName) + ">");
  Declare<Listener, engine::Component>(name);
  registration::class_<Listener>(name)
      .property("m_data", &Listener::m_data)(FieldKind(), Authored())
      .method("OnRaiseEvents", &Listener::OnRaiseEvents);
}

// The event asset counterpart of RegisterScriptableDataListener, with m_event in place of m_data.
// OnInvoked is left to the concrete listeners, since the vector ones add further lists beside it.
template <class T, class D>
void RegisterScriptableEventListenerBase(std::string_view assetName) {
  using namespace engine::reflection;
  using Listener = ScriptableEventListenerBase<T, D>;
  const std::string name =
      Named("ScriptableEventListenerBase<" + KindLabel<T>() + ", " + std::string(assetName) + ">");
  Declare<Listener, engine::Component>(name);
  // The concrete listeners below do not list m_event or OnRaiseEvents again; they get them by
  // naming this instance as their base in DeclareComponent.
  registration::class_<Listener>(name)
      .property("m_event", &Listener::m_event)(FieldKind(), Authored())
      .method("OnRaiseEvents", &Listener::OnRaiseEvents);
}

}  // namespace

// Registers everything in dependency order: a base always precedes the types that name it. To add
// a value kind, extend KindLabel first, then add its generic bases and concrete types in each
// section that applies, and finally the handles of its assets at the end. Double shows that a kind
// need not be in every section: it has key handles and key listeners but no assets.
void RegisterDataBankTypes() {
  SPINFORGE_REGISTER_ONCE();
  // Has to precede the declarations below, which use engine::Asset and engine::Component as bases
  // and the engine's vector and quaternion types as values.
  engine::reflection::RegisterEngineTypes();
  using namespace engine::reflection;
  using engine::CallbackList;
  using engine::Quat;
  using engine::Vec2;
  using engine::Vec3;
  // A named object, so it lives until the function returns; an unnamed temporary would end with
  // this statement. The braces matter too: with parentheses, C++ would read the line as the
  // declaration of a function called module. The DeclareComponent calls below pass no module name
  // themselves.
  ModuleScope module{std::string(kModule)};

  // ---- core: keys, the raw kind, the asset bases and the data assets ----

  Declare<Key>(Named("Key"));
  // Registered without members: the type has a name in the registry but content cannot look inside
  // it.
  registration::class_<Key>(Named("Key"));
  // The raw kind: registered so that values of it (raw listeners' callback arguments) can cross
  // the registry.
  Declare<AnyValue>(Named("AnyValue"));
  registration::class_<AnyValue>(Named("AnyValue"));

  // The root of both asset families: ScriptableDataBase and BaseScriptableEvent derive from it,
  // and so does ServiceBase. It must be declared before all three. UseNameAsKey is authored, while
  // Key and KeyName are read-only properties and therefore not something content can set.
  Declare<ReferenceBase, engine::Asset>(Named("ReferenceBase"));
  registration::class_<ReferenceBase>(Named("ReferenceBase"))
      .property("UseNameAsKey", &ReferenceBase::UseNameAsKey)(
          FieldKind(), Authored(),
          Help("Will use the Scriptable name instead of the scriptable as a key in the DataBank System."))
      .property_readonly("Key", &ReferenceBase::Key)(PropertyKind())
      .property_readonly("KeyName", &ReferenceBase::KeyName)(PropertyKind());

  // The kind-independent part of a data asset. The two flags are authored fields; RawValue is only
  // readable, and writing goes through SetValue, which each ScriptableData<T> registers for its
  // own kind.
  Declare<ScriptableDataBase, ReferenceBase>(Named("ScriptableDataBase"));
  registration::class_<ScriptableDataBase>(Named("ScriptableDataBase"))
      .property("SaveRuntimeEditorChanges", &ScriptableDataBase::SaveRuntimeEditorChanges)(
          FieldKind(), Authored(), Help("If true, the changed value will persist after leaving playmode."))
      .property("AllowChangesInDrawer", &ScriptableDataBase::AllowChangesInDrawer)(
          FieldKind(), Authored(),
          Help("If set to false, the property drawer will be greyed out and not editable."))
      .property_readonly("RawValue", &ScriptableDataBase::RawValue)(PropertyKind());

  RegisterScriptableData<bool>();
  // Only what bool adds is listed. The starting value, Value and SetValue come from
  // ScriptableData<bool>, registered on the line before and named as the base here. The other data
  // assets follow the same two steps.
  registration::class_<BoolScriptableData>(DeclareAsset<BoolScriptableData, ScriptableData<bool>>(
      "BoolScriptableData"))(MenuOf<BoolScriptableData>())
      .method("Toggle", &BoolScriptableData::Toggle);

  RegisterScriptableData<int>();
  // Add and Multiply each have a single signature here, so their addresses can be taken directly;
  // compare the float asset, where Multiply is overloaded.
  registration::class_<IntScriptableData>(
      DeclareAsset<IntScriptableData, ScriptableData<int>>("IntScriptableData"))(MenuOf<IntScriptableData>())
      .method("Add", &IntScriptableData::Add)
      .method("Multiply", &IntScriptableData::Multiply);

  RegisterScriptableData<float>();
  // Multiply exists for float and for int, so each overload must be picked by signature. Both stay
  // under one name, and a callback list that carries an int can match the int form without a
  // conversion.
  registration::class_<FloatScriptableData>(DeclareAsset<FloatScriptableData, ScriptableData<float>>(
      "FloatScriptableData"))(MenuOf<FloatScriptableData>())
      .method("Add", &FloatScriptableData::Add)
      .method("Multiply", rttr::select_overload<void(float)>(&FloatScriptableData::Multiply))
      .method("Multiply", rttr::select_overload<void(int)>(&FloatScriptableData::Multiply));

  RegisterScriptableData<std::string>();
  // FromObject, Concatenate and Format are the string kind's own operations; there is no Add or
  // Multiply as on the numeric kinds.
  registration::class_<StringScriptableData>(DeclareAsset<StringScriptableData, ScriptableData<std::string>>(
      "StringScriptableData"))(MenuOf<StringScriptableData>())
      .method("FromObject", &StringScriptableData::FromObject)
      .method("Concatenate", &StringScriptableData::Concatenate)
      .method("Format", &StringScriptableData::Format);

  // Set is registered in its handle form: a callback list passes a node argument as a handle (or
  // a pointer), never as a reference.
  RegisterScriptableData<Vec2>();
  // select_overload names the handle form because Set has more than one signature; Add and
  // Multiply have one each and need no selection.
  registration::class_<Vector2ScriptableData>(DeclareAsset<Vector2ScriptableData, ScriptableData<Vec2>>(
      "Vector2ScriptableData"))(MenuOf<Vector2ScriptableData>())
      .method("Set", rttr::select_overload<void(engine::Handle<engine::Node>)>(&Vector2ScriptableData::Set))
      .method("Add", &Vector2ScriptableData::Add)
      .method("Multiply", &Vector2ScriptableData::Multiply);

  RegisterScriptableData<Vec3>();
  // Mirrors the Vector2 asset: the same three operations, with Set again restricted to its handle
  // form.
  registration::class_<Vector3ScriptableData>(DeclareAsset<Vector3ScriptableData, ScriptableData<Vec3>>(
      "Vector3ScriptableData"))(MenuOf<Vector3ScriptableData>())
      .method("Set", rttr::select_overload<void(engine::Handle<engine::Node>)>(&Vector3ScriptableData::Set))
      .method("Add", &Vector3ScriptableData::Add)
      .method("Multiply", &Vector3ScriptableData::Multiply);

  RegisterScriptableData<Quat>();
  // Adds no operation of its own: a rotation is changed as a whole through the SetValue of
  // ScriptableData<Quat>.
  registration::class_<QuaternionScriptableData>(DeclareAsset<QuaternionScriptableData, ScriptableData<Quat>>(
      "QuaternionScriptableData"))(MenuOf<QuaternionScriptableData>());

  // ---- key handles (records) ----

  RegisterDataAccessor<BoolDataAccessor>("BoolDataAccessor");
  RegisterDataAccessor<IntDataAccessor>("IntDataAccessor");
  RegisterDataAccessor<FloatDataAccessor>("FloatDataAccessor");
  // Double has a key handle although no double data asset is registered above, so content reaches
  // such values by key. The same holds for DoubleEventAccessor and the two double listeners
  // further down.
  RegisterDataAccessor<DoubleDataAccessor>("DoubleDataAccessor");
  RegisterDataAccessor<StringDataAccessor>("StringDataAccessor");
  RegisterDataAccessor<Vector2DataAccessor>("Vector2DataAccessor");
  RegisterDataAccessor<Vector3DataAccessor>("Vector3DataAccessor");
  RegisterDataAccessor<QuaternionDataAccessor>("QuaternionDataAccessor");

  // The argument-less event's handle. It is also a template instance, but is registered under the
  // plain name, without brackets, so KindLabel is not involved.
  RegisterEventAccessor<EventAccessor<>>("EventAccessor");
  RegisterEventAccessor<BoolEventAccessor>("BoolEventAccessor");
  RegisterEventAccessor<IntEventAccessor>("IntEventAccessor");
  RegisterEventAccessor<FloatEventAccessor>("FloatEventAccessor");
  RegisterEventAccessor<DoubleEventAccessor>("DoubleEventAccessor");
  RegisterEventAccessor<StringEventAccessor>("StringEventAccessor");
  RegisterEventAccessor<Vector2EventAccessor>("Vector2EventAccessor");
  RegisterEventAccessor<Vector3EventAccessor>("Vector3EventAccessor");
  RegisterEventAccessor<QuaternionEventAccessor>("QuaternionEventAccessor");

  // ---- named event assets ----

  Declare<BaseScriptableEvent, ReferenceBase>(Named("BaseScriptableEvent"));
  // Supplies the argument-less Invoke for every event asset below. It has one signature on this
  // class, so no overload selection is needed; the typed assets add their payload forms in
  // RegisterScriptableEvent.
  registration::class_<BaseScriptableEvent>(Named("BaseScriptableEvent"))
      .method("Invoke", &BaseScriptableEvent::Invoke);

  // With no payload there is no generic layer in between: this instance is itself the asset
  // content creates, so it goes straight through DeclareAsset with BaseScriptableEvent as its
  // base.
  registration::class_<ScriptableEvent<>>(
      DeclareAsset<ScriptableEvent<>, BaseScriptableEvent>("ScriptableEvent"))(MenuOf<ScriptableEvent<>>());

  RegisterScriptableEvent<bool>();
  // The concrete event assets add only a menu name and, through DeclareAsset, a factory. The
  // payload field and the Invoke overloads belong to ScriptableEvent<T>, which must be registered
  // first. The remaining kinds repeat this pair.
  registration::class_<BoolScriptableEvent>(DeclareAsset<BoolScriptableEvent, ScriptableEvent<bool>>(
      "BoolScriptableEvent"))(MenuOf<BoolScriptableEvent>());
  RegisterScriptableEvent<int>();
  registration::class_<IntScriptableEvent>(DeclareAsset<IntScriptableEvent, ScriptableEvent<int>>(
      "IntScriptableEvent"))(MenuOf<IntScriptableEvent>());
  RegisterScriptableEvent<float>();
  registration::class_<FloatScriptableEvent>(DeclareAsset<FloatScriptableEvent, ScriptableEvent<float>>(
      "FloatScriptableEvent"))(MenuOf<FloatScriptableEvent>());
  RegisterScriptableEvent<std::string>();
  registration::class_<StringScriptableEvent>(
      DeclareAsset<StringScriptableEvent, ScriptableEvent<std::string>>("StringScriptableEvent"))(
      MenuOf<StringScriptableEvent>());
  RegisterScriptableEvent<Vec2>();
  registration::class_<Vector2ScriptableEvent>(DeclareAsset<Vector2ScriptableEvent, ScriptableEvent<Vec2>>(
      "Vector2ScriptableEvent"))(MenuOf<Vector2ScriptableEvent>());
  RegisterScriptableEvent<Vec3>();
  registration::class_<Vector3ScriptableEvent>(DeclareAsset<Vector3ScriptableEvent, ScriptableEvent<Vec3>>(
      "Vector3ScriptableEvent"))(MenuOf<Vector3ScriptableEvent>());
  RegisterScriptableEvent<Quat>();
  registration::class_<QuaternionScriptableEvent>(
      DeclareAsset<QuaternionScriptableEvent, ScriptableEvent<Quat>>("QuaternionScriptableEvent"))(
      MenuOf<QuaternionScriptableEvent>());

  // ---- listeners ----

  // Key data listeners.
  RegisterDataListenerBase<bool, BoolDataAccessor>("BoolDataAccessor");
  // Written out instead of using RegisterListener because Toggle has to be added. The base must be
  // spelled exactly as RegisterDataListenerBase builds it: another accessor or list type would be
  // a different template instance, one that was never declared.
  DeclareComponent<BoolDataListener, DataListenerBase<bool, CallbackList<bool>, BoolDataAccessor>>();
  registration::class_<BoolDataListener>(FullNameOf<BoolDataListener>())(MenuOf<BoolDataListener>())
      .method("Toggle", &BoolDataListener::Toggle);
  RegisterDataListenerBase<int, IntDataAccessor>("IntDataAccessor");
  // Nothing to add for int, so RegisterListener is enough: dataName, OnValueChange, Value and
  // SetValue all come from the base instance registered on the line before.
  RegisterListener<IntDataListener, DataListenerBase<int, CallbackList<int>, IntDataAccessor>>();
  RegisterDataListenerBase<float, FloatDataAccessor>("FloatDataAccessor");
  RegisterListener<FloatDataListener, DataListenerBase<float, CallbackList<float>, FloatDataAccessor>>();
  RegisterDataListenerBase<double, DoubleDataAccessor>("DoubleDataAccessor");
  RegisterListener<DoubleDataListener, DataListenerBase<double, CallbackList<double>, DoubleDataAccessor>>();
  RegisterDataListenerBase<std::string, StringDataAccessor>("StringDataAccessor");
  RegisterListener<StringDataListener,
                   DataListenerBase<std::string, CallbackList<std::string>, StringDataAccessor>>();
  RegisterDataListenerBase<Vec2, Vector2DataAccessor>("Vector2DataAccessor");
  RegisterListener<Vector2DataListener, DataListenerBase<Vec2, CallbackList<Vec2>, Vector2DataAccessor>>();
  RegisterDataListenerBase<Vec3, Vector3DataAccessor>("Vector3DataAccessor");
  RegisterListener<Vector3DataListener, DataListenerBase<Vec3, CallbackList<Vec3>, Vector3DataAccessor>>();
  RegisterDataListenerBase<Quat, QuaternionDataAccessor>("QuaternionDataAccessor");
  RegisterListener<QuaternionDataListener,
                   DataListenerBase<Quat, CallbackList<Quat>, QuaternionDataAccessor>>();

  // The argument-less key listener, with which scenes wire the game's named events.
  DeclareComponent<EventListener, engine::Component>();
  // Derives straight from engine::Component, so eventName and OnInvoked are listed here and not
  // inherited. Invoke has no payload form and needs no overload selection.
  registration::class_<EventListener>(FullNameOf<EventListener>())(MenuOf<EventListener>())
      .property("eventName", &EventListener::eventName)(FieldKind(), Authored())
      .property("OnInvoked", &EventListener::OnInvoked)(FieldKind(), Authored())
      .method("Invoke", &EventListener::Invoke);

  // Key event listeners.
  RegisterEventListenerBase<bool, BoolEventAccessor>("BoolEventAccessor");
  // Despite the suffix Base, this is the concrete listener: it gets the menu name through
  // RegisterListener, while its generic parent, EventListenerBase<bool, ...>, has none. The same
  // is true of the other key event listeners in this block.
  RegisterListener<BoolEventListenerBase, EventListenerBase<bool, CallbackList<bool>, BoolEventAccessor>>();
  RegisterEventListenerBase<int, IntEventAccessor>("IntEventAccessor");
  RegisterListener<IntEventListenerBase, EventListenerBase<int, CallbackList<int>, IntEventAccessor>>();
  RegisterEventListenerBase<float, FloatEventAccessor>("FloatEventAccessor");
  RegisterListener<FloatEventListenerBase,
                   EventListenerBase<float, CallbackList<float>, FloatEventAccessor>>();
  RegisterEventListenerBase<double, DoubleEventAccessor>("DoubleEventAccessor");
  RegisterListener<DoubleEventListenerBase,
                   EventListenerBase<double, CallbackList<double>, DoubleEventAccessor>>();
  RegisterEventListenerBase<std::string, StringEventAccessor>("StringEventAccessor");
  RegisterListener<StringEventListenerBase,
                   EventListenerBase<std::string, CallbackList<std::string>, StringEventAccessor>>();
  RegisterEventListenerBase<Vec2, Vector2EventAccessor>("Vector2EventAccessor");
  RegisterListener<Vector2EventListenerBase,
                   EventListenerBase<Vec2, CallbackList<Vec2>, Vector2EventAccessor>>();
  RegisterEventListenerBase<Vec3, Vector3EventAccessor>("Vector3EventAccessor");
  RegisterListener<Vector3EventListenerBase,
                   EventListenerBase<Vec3, CallbackList<Vec3>, Vector3EventAccessor>>();
  RegisterEventListenerBase<Quat, QuaternionEventAccessor>("QuaternionEventAccessor");
  RegisterListener<QuaternionEventListenerBase,
                   EventListenerBase<Quat, CallbackList<Quat>, QuaternionEventAccessor>>();

  // Data asset listeners; OnRaiseEvents is their base's, and each relays into its own lists.
  RegisterScriptableDataListener<bool, BoolScriptableData>("BoolScriptableData");
  DeclareComponent<BoolScriptableDataListener, ScriptableDataListener<bool, BoolScriptableData>>();
  // RegisterListener does not fit the data asset listeners, because each has callback lists of its
  // own. Bool has three: OnChanged plus OnTrue and OnFalse. The asset reference m_data is
  // inherited.
  registration::class_<BoolScriptableDataListener>(FullNameOf<BoolScriptableDataListener>())(
      MenuOf<BoolScriptableDataListener>())
      .property("OnChanged", &BoolScriptableDataListener::OnChanged)(FieldKind(), Authored())
      .property("OnTrue", &BoolScriptableDataListener::OnTrue)(FieldKind(), Authored())
      .property("OnFalse", &BoolScriptableDataListener::OnFalse)(FieldKind(), Authored());
  RegisterScriptableDataListener<int, IntScriptableData>("IntScriptableData");
  DeclareComponent<IntScriptableDataListener, ScriptableDataListener<int, IntScriptableData>>();
  // The plain pattern for a kind without extra lists: one OnChanged here, with m_data and
  // OnRaiseEvents from the base. Float, string and quaternion look the same.
  registration::class_<IntScriptableDataListener>(FullNameOf<IntScriptableDataListener>())(
      MenuOf<IntScriptableDataListener>())
      .property("OnChanged", &IntScriptableDataListener::OnChanged)(FieldKind(), Authored());
  RegisterScriptableDataListener<float, FloatScriptableData>("FloatScriptableData");
  DeclareComponent<FloatScriptableDataListener, ScriptableDataListener<float, FloatScriptableData>>();
  registration::class_<FloatScriptableDataListener>(FullNameOf<FloatScriptableDataListener>())(
      MenuOf<FloatScriptableDataListener>())
      .property("OnChanged", &FloatScriptableDataListener::OnChanged)(FieldKind(), Authored());
  RegisterScriptableDataListener<std::string, StringScriptableData>("StringScriptableData");
  DeclareComponent<StringScriptableDataListener, ScriptableDataListener<std::string, StringScriptableData>>();
  registration::class_<StringScriptableDataListener>(FullNameOf<StringScriptableDataListener>())(
      MenuOf<StringScriptableDataListener>())
      .property("OnChanged", &StringScriptableDataListener::OnChanged)(FieldKind(), Authored());
  RegisterScriptableDataListener<Vec2, Vector2ScriptableData>("Vector2ScriptableData");
  DeclareComponent<Vector2ScriptableDataListener, ScriptableDataListener<Vec2, Vector2ScriptableData>>();
  // Besides OnChanged for the whole vector there is one list per component, so content can wire X
  // or Y alone. The Vector3 listener below adds OnZChanged.
  registration::class_<Vector2ScriptableDataListener>(FullNameOf<Vector2ScriptableDataListener>())(
      MenuOf<Vector2ScriptableDataListener>())
      .property("OnChanged", &Vector2ScriptableDataListener::OnChanged)(FieldKind(), Authored())
      .property("OnXChanged", &Vector2ScriptableDataListener::OnXChanged)(FieldKind(), Authored())
      .property("OnYChanged", &Vector2ScriptableDataListener::OnYChanged)(FieldKind(), Authored());
  RegisterScriptableDataListener<Vec3, Vector3ScriptableData>("Vector3ScriptableData");
  DeclareComponent<Vector3ScriptableDataListener, ScriptableDataListener<Vec3, Vector3ScriptableData>>();
  registration::class_<Vector3ScriptableDataListener>(FullNameOf<Vector3ScriptableDataListener>())(
      MenuOf<Vector3ScriptableDataListener>())
      .property("OnChanged", &Vector3ScriptableDataListener::OnChanged)(FieldKind(), Authored())
      .property("OnXChanged", &Vector3ScriptableDataListener::OnXChanged)(FieldKind(), Authored())
      .property("OnYChanged", &Vector3ScriptableDataListener::OnYChanged)(FieldKind(), Authored())
      .property("OnZChanged", &Vector3ScriptableDataListener::OnZChanged)(FieldKind(), Authored());
  RegisterScriptableDataListener<Quat, QuaternionScriptableData>("QuaternionScriptableData");
  DeclareComponent<QuaternionScriptableDataListener,
                   ScriptableDataListener<Quat, QuaternionScriptableData>>();
  registration::class_<QuaternionScriptableDataListener>(FullNameOf<QuaternionScriptableDataListener>())(
      MenuOf<QuaternionScriptableDataListener>())
      .property("OnChanged", &QuaternionScriptableDataListener::OnChanged)(FieldKind(), Authored());

  // Event asset listeners.
  RegisterScriptableEventListenerBase<bool, BoolScriptableEvent>("BoolScriptableEvent");
  DeclareComponent<BoolScriptableEventListener, ScriptableEventListenerBase<bool, BoolScriptableEvent>>();
  // The same split as for data asset listeners: m_event and OnRaiseEvents are the base's, and only
  // the outgoing list OnInvoked is registered here.
  registration::class_<BoolScriptableEventListener>(FullNameOf<BoolScriptableEventListener>())(
      MenuOf<BoolScriptableEventListener>())
      .property("OnInvoked", &BoolScriptableEventListener::OnInvoked)(FieldKind(), Authored());
  RegisterScriptableEventListenerBase<int, IntScriptableEvent>("IntScriptableEvent");
  DeclareComponent<IntScriptableEventListener, ScriptableEventListenerBase<int, IntScriptableEvent>>();
  registration::class_<IntScriptableEventListener>(FullNameOf<IntScriptableEventListener>())(
      MenuOf<IntScriptableEventListener>())
      .property("OnInvoked", &IntScriptableEventListener::OnInvoked)(FieldKind(), Authored());
  RegisterScriptableEventListenerBase<float, FloatScriptableEvent>("FloatScriptableEvent");
  DeclareComponent<FloatScriptableEventListener, ScriptableEventListenerBase<float, FloatScriptableEvent>>();
  registration::class_<FloatScriptableEventListener>(FullNameOf<FloatScriptableEventListener>())(
      MenuOf<FloatScriptableEventListener>())
      .property("OnInvoked", &FloatScriptableEventListener::OnInvoked)(FieldKind(), Authored());
  RegisterScriptableEventListenerBase<std::string, StringScriptableEvent>("StringScriptableEvent");
  DeclareComponent<StringScriptableEventListener,
                   ScriptableEventListenerBase<std::string, StringScriptableEvent>>();
  registration::class_<StringScriptableEventListener>(FullNameOf<StringScriptableEventListener>())(
      MenuOf<StringScriptableEventListener>())
      .property("OnInvoked", &StringScriptableEventListener::OnInvoked)(FieldKind(), Authored());
  RegisterScriptableEventListenerBase<Vec2, Vector2ScriptableEvent>("Vector2ScriptableEvent");
  DeclareComponent<Vector2ScriptableEventListener,
                   ScriptableEventListenerBase<Vec2, Vector2ScriptableEvent>>();
  // The vector event listeners also offer one list per component. Their names follow
  // OnInvokedWithX, not the OnXChanged form of the data listeners; these strings are what content
  // refers to, so keep each family's spelling.
  registration::class_<Vector2ScriptableEventListener>(FullNameOf<Vector2ScriptableEventListener>())(
      MenuOf<Vector2ScriptableEventListener>())
      .property("OnInvoked", &Vector2ScriptableEventListener::OnInvoked)(FieldKind(), Authored())
      .property("OnInvokedWithX", &Vector2ScriptableEventListener::OnInvokedWithX)(FieldKind(), Authored())
      .property("OnInvokedWithY", &Vector2ScriptableEventListener::OnInvokedWithY)(FieldKind(), Authored());
  RegisterScriptableEventListenerBase<Vec3, Vector3ScriptableEvent>("Vector3ScriptableEvent");
  DeclareComponent<Vector3ScriptableEventListener,
                   ScriptableEventListenerBase<Vec3, Vector3ScriptableEvent>>();
  registration::class_<Vector3ScriptableEventListener>(FullNameOf<Vector3ScriptableEventListener>())(
      MenuOf<Vector3ScriptableEventListener>())
      .property("OnInvoked", &Vector3ScriptableEventListener::OnInvoked)(FieldKind(), Authored())
      .property("OnInvokedWithX", &Vector3ScriptableEventListener::OnInvokedWithX)(FieldKind(), Authored())
      .property("OnInvokedWithY", &Vector3ScriptableEventListener::OnInvokedWithY)(FieldKind(), Authored())
      .property("OnInvokedWithZ", &Vector3ScriptableEventListener::OnInvokedWithZ)(FieldKind(), Authored());
  RegisterScriptableEventListenerBase<Quat, QuaternionScriptableEvent>("QuaternionScriptableEvent");
  DeclareComponent<QuaternionScriptableEventListener,
                   ScriptableEventListenerBase<Quat, QuaternionScriptableEvent>>();
  registration::class_<QuaternionScriptableEventListener>(FullNameOf<QuaternionScriptableEventListener>())(
      MenuOf<QuaternionScriptableEventListener>())
      .property("OnInvoked", &QuaternionScriptableEventListener::OnInvoked)(FieldKind(), Authored());

  // Untyped listeners.
  DeclareComponent<RawScriptableDataListener, engine::Component>();
  // Has no typed base, so both fields and the handler are listed here. Unlike the typed data
  // listeners, it has no OnChanged; its second authored field is registered as m_event.
  registration::class_<RawScriptableDataListener>(FullNameOf<RawScriptableDataListener>())(
      MenuOf<RawScriptableDataListener>())
      .property("m_data", &RawScriptableDataListener::m_data)(FieldKind(), Authored())
      .property("m_event", &RawScriptableDataListener::m_event)(FieldKind(), Authored())
      .method("OnRaiseEvents", &RawScriptableDataListener::OnRaiseEvents);
  DeclareComponent<RawScriptableEventListener, engine::Component>();
  // The handler is called OnRaiseScriptableEvents here and on ScriptableEventListener, whereas the
  // typed listeners and the raw data listener register OnRaiseEvents. A callback wired by name
  // must use the right one.
  registration::class_<RawScriptableEventListener>(FullNameOf<RawScriptableEventListener>())(
      MenuOf<RawScriptableEventListener>())
      .property("m_event", &RawScriptableEventListener::m_event)(FieldKind(), Authored())
      .property("OnInvoked", &RawScriptableEventListener::OnInvoked)(FieldKind(), Authored())
      .method("OnRaiseScriptableEvents", &RawScriptableEventListener::OnRaiseScriptableEvents);
  DeclareComponent<ScriptableEventListener, engine::Component>();
  registration::class_<ScriptableEventListener>(FullNameOf<ScriptableEventListener>())(
      MenuOf<ScriptableEventListener>())
      .property("m_event", &ScriptableEventListener::m_event)(FieldKind(), Authored())
      .property("OnInvoked", &ScriptableEventListener::OnInvoked)(FieldKind(), Authored())
      .method("OnRaiseScriptableEvents", &ScriptableEventListener::OnRaiseScriptableEvents);

  // ---- text link ----

  DeclareComponent<TextDataLink, engine::Component>();
  // Two names differ by little: onDataChanged is an authored field, OnDataChange is the callable
  // method. Both strings are case-sensitive, so swapping them makes a lookup by name fail.
  registration::class_<TextDataLink>(FullNameOf<TextDataLink>())(MenuOf<TextDataLink>())
      .property("format", &TextDataLink::format)(FieldKind(), Authored())
      .property("data", &TextDataLink::data)(FieldKind(), Authored())
      .property("onDataChanged", &TextDataLink::onDataChanged)(FieldKind(), Authored())
      .method("OnDataChange", &TextDataLink::OnDataChange);

  // ---- utilities ----

  Declare<MetaProvider>(Named("MetaProvider"));
  // KeysHavingMetaWithValue is registered twice: one form takes a single key and value as views
  // and returns a KeyQuery, the other takes a set of pairs and returns a std::set of strings. The
  // signature given to select_overload includes the return type, so changing a return type means
  // changing it here as well.
  registration::class_<MetaProvider>(Named("MetaProvider"))
      .method("SetMetaValue", &MetaProvider::SetMetaValue)
      .method("GetMetaValue", &MetaProvider::GetMetaValue)
      .method("HasKey", &MetaProvider::HasKey)
      .method("GetAllMetaForKey", &MetaProvider::GetAllMetaForKey)
      .method("KeysHavingMeta", &MetaProvider::KeysHavingMeta)
      .method("KeysHavingMetaWithValue",
              rttr::select_overload<MetaProvider::KeyQuery(std::string_view, std::string_view)>(
                  &MetaProvider::KeysHavingMetaWithValue))
      .method("KeysHavingMetaWithValue",
              rttr::select_overload<std::set<std::string>(const MetaProvider::MetaPairs&)>(
                  &MetaProvider::KeysHavingMetaWithValue));

  // Services feed these from code, not from content: nothing here is authored.
  DeclareComponent<UpdateProxy, engine::Component>();
  // The two lists are marked as fields but not Authored, and there is no MenuOf, unlike the
  // listeners above.
  registration::class_<UpdateProxy>(FullNameOf<UpdateProxy>())
      .property("OnUpdate", &UpdateProxy::OnUpdate)(FieldKind())
      .property("OnFixedUpdate", &UpdateProxy::OnFixedUpdate)(FieldKind());

  // Registered without members, only so that ServiceBase on the following lines can name it as a
  // base.
  Declare<IService>(Named("IService"));
  registration::class_<IService>(Named("IService"));
  // The one type here with two bases. Both are already declared at this point: ReferenceBase near
  // the top, IService just above. It is declared through Declare, so it gets no createAsset
  // factory and no menu name.
  Declare<ServiceBase, ReferenceBase, IService>(Named("ServiceBase"));
  registration::class_<ServiceBase>(Named("ServiceBase"));

  // ---- value shapes of the fields above ----

  DeclareHandle<ReferenceBase>();
  // Handles are declared for the base types as well as the concrete assets, because the untyped
  // listeners do not name a kind. The generic layers in between, such as ScriptableData<bool>, get
  // none. A new asset type that a field is to point at needs its own line here.
  DeclareHandle<ScriptableDataBase>();
  DeclareHandle<BoolScriptableData>();
  DeclareHandle<IntScriptableData>();
  DeclareHandle<FloatScriptableData>();
  DeclareHandle<StringScriptableData>();
  DeclareHandle<Vector2ScriptableData>();
  DeclareHandle<Vector3ScriptableData>();
  DeclareHandle<QuaternionScriptableData>();
  DeclareHandle<BaseScriptableEvent>();
  // The argument-less event asset needs a handle of its own: the one for BaseScriptableEvent is a
  // different type and does not stand in for it.
  DeclareHandle<ScriptableEvent<>>();
  DeclareHandle<BoolScriptableEvent>();
  DeclareHandle<IntScriptableEvent>();
  DeclareHandle<FloatScriptableEvent>();
  DeclareHandle<StringScriptableEvent>();
  DeclareHandle<Vector2ScriptableEvent>();
  DeclareHandle<Vector3ScriptableEvent>();
  DeclareHandle<QuaternionScriptableEvent>();
  // AnyValue belongs to this module, so its callback list is declared here as well. It comes after
  // the registration of AnyValue itself near the top, which lets the list's argument be named in
  // the registry.
  DeclareCallbackList<CallbackList<AnyValue>, AnyValue>();
}

}  // namespace ZelvoGames::Internal::DataBank
