/*
 * Keeps one process-wide table of registered types and answers questions about them by combining
 * it with RTTR. Registration opens a module, adds types with their names and bases, and attaches
 * operations for objects, references, lists and callbacks. Queries walk the recorded bases, ask
 * RTTR for the members each type declares itself, and wrap them as Member values. Given an Object,
 * a Member first views it as the declaring type, then reads, writes or invokes; incoming values
 * pass through Registry::Convert.
 */
#include "engine/reflection/Reflection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine::reflection {
namespace {

// What the engine records about a type beside RTTR. ops stays empty until AddObjectOps or
// SetAssetFactory runs, and ObjectTypes lists exactly the types where it is set.
struct TypeRecord {
  std::string fullName;
  std::string simpleName;
  std::string module;
  std::vector<rttr::type> bases;
  std::optional<Registry::ObjectOps> ops;
};

struct State {
  std::map<rttr::type, Registry::ReferenceOps> references;
  std::map<rttr::type, Registry::ListOps> lists;
  std::map<rttr::type, Registry::CallbackListOps> callbackLists;
  std::map<rttr::type, std::function<rttr::variant()>> records;
  std::vector<Module> modules;
  // Index into modules, or -1 when none is open. An index still holds after the vector grows,
  // which a pointer would not.
  int openModule = -1;
  std::map<rttr::type, TypeRecord> types;
  std::unordered_map<std::type_index, rttr::type> byCppType;
};

// Built on first use, so registration that runs during static initialisation of another source
// file finds it ready.
State& S() {
  static State state;
  return state;
}

const TypeRecord* Record(const rttr::type& t) {
  auto it = S().types.find(t);
  return it == S().types.end() ? nullptr : &it->second;
}

std::string SimpleName(const std::string& full) {
  auto dot = full.rfind('.');
  auto colon = full.rfind("::");
  std::size_t cut = std::string::npos;
  if (dot != std::string::npos) cut = dot + 1;
  // The later separator wins, whichever kind it is: "Engine.Vec2" gives "Vec2", and "A.B::C" has
  // its dot at 1 (cut 2) and its colons at 3 (cut 5), giving "C". npos is the largest size_t, so
  // it needs its own test before the comparison.
  if (colon != std::string::npos && (cut == std::string::npos || colon + 2 > cut)) cut = colon + 2;
  return cut == std::string::npos ? full : full.substr(cut);
}

MemberKind KindOf(const rttr::property& p) {
  rttr::variant k = p.get_metadata(Meta::MemberKind);
  // A property registered without kind metadata, or with metadata of another type, counts as a
  // field.
  return k.is_type<MemberKind>() ? k.get_value<MemberKind>() : MemberKind::Field;
}

Member FromProperty(const rttr::property& p) {
  Member m;
  m.kind = KindOf(p);
  m.name = std::string(p.get_name());
  m.valueType = p.get_type();
  m.declaringType = p.get_declaring_type();
  bool noGetter = p.get_metadata(Meta::NoGetter).is_valid();
  // A property's static-ness is its getter's; without a getter it counts as an instance member.
  m.isStatic = p.is_static() && !noGetter;
  m.canRead = !noGetter;
  m.canWrite = !p.is_readonly();
  m.authored = p.get_metadata(Meta::Authored).is_valid();
  m.property = p;
  return m;
}

Member FromMethod(const rttr::method& method) {
  Member m;
  m.kind = MemberKind::Method;
  m.name = std::string(method.get_name());
  m.valueType = method.get_return_type();
  m.declaringType = method.get_declaring_type();
  m.isStatic = method.is_static();
  m.method = method;
  return m;
}

// Own members of exactly this type, in registration order (RTTR lists bases' members only for
// types that declare their bases to it, which ours do not).
template <class Fn>
void ForOwnAndInherited(const rttr::type& type, Fn&& fn) {
  std::vector<rttr::type> chain;
  // Bases first, farthest first, so inherited members come before own ones.
  std::vector<rttr::type> pending{type};
  // Depth-first walk with a stack, starting at the type itself. Bases are pushed in reverse so the
  // first declared one is popped first, and the final reverse puts the root in front: for
  // Engine.Component the chain is Component, Object, and fn sees Object, then Component.
  while (!pending.empty()) {
    rttr::type t = pending.back();
    pending.pop_back();
    if (std::find(chain.begin(), chain.end(), t) != chain.end()) continue;
    chain.push_back(t);
    if (const TypeRecord* r = Record(t))
      for (auto it = r->bases.rbegin(); it != r->bases.rend(); ++it) pending.push_back(*it);
  }
  std::reverse(chain.begin(), chain.end());
  for (const rttr::type& t : chain) fn(t);
}

// A member has to be used on the object seen as its declaring class, and an Object reference alone
// does not give that. The operation stored for the class builds the view; an invalid instance
// means it has none, and the Member calls stop there.
rttr::instance ViewAs(Object& object, const rttr::type& declaring) {
  const TypeRecord* r = Record(declaring);
  if (!r || !r->ops || !r->ops->instance) return rttr::instance();
  return r->ops->instance(object);
}

bool ConvertArithmetic(rttr::variant& value, const rttr::type& target) {
  const rttr::type from = value.get_type();
  if (!from.is_arithmetic() || !target.is_arithmetic()) return false;
  bool ok = false;
  double d = value.to_double(&ok);
  if (!ok) return false;
  if (target == rttr::type::get<float>()) {
    // Infinity and NaN pass through; a finite value beyond float's range, such as 1e39, is refused
    // because the cast would be undefined.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return false;
    value = static_cast<float>(d);
    return true;
  }
  if (target == rttr::type::get<double>()) {
    value = d;
    return true;
  }
  if (target == rttr::type::get<bool>()) {
    // Only a bool may become a bool; 1 is not taken as true. The other way works, since true reads
    // as 1.0.
    if (from != rttr::type::get<bool>()) return false;
    return true;
  }
  // Integers: only whole values that fit.
  if (!std::isfinite(d) || std::trunc(d) != d) return false;
  if (target == rttr::type::get<int>()) {
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(d);
    return true;
  }
  if (target == rttr::type::get<std::int64_t>()) {
    // 2^63 itself does not fit; every double below it does.
    if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return false;
    value = static_cast<std::int64_t>(d);
    return true;
  }
  if (target == rttr::type::get<std::uint32_t>()) {
    if (d < 0 || d > std::numeric_limits<std::uint32_t>::max()) return false;
    value = static_cast<std::uint32_t>(d);
    return true;
  }
  return value.convert(target);
}

}  // namespace

// ---- members -------------------------------------------------------------------------------

rttr::variant Member::Get(rttr::instance instance) const {
  if (kind == MemberKind::Method || !canRead) return {};
  return isStatic ? property.get_value(rttr::instance()) : property.get_value(instance);
}

rttr::variant Member::Get(Object& object) const {
  if (isStatic) return Get(rttr::instance());
  rttr::instance view = ViewAs(object, declaringType);
  if (!view.is_valid()) return {};
  return Get(view);
}

bool Member::Set(rttr::instance instance, rttr::variant value) const {
  if (kind == MemberKind::Method || !canWrite) return false;
  // value is this call's own copy, so converting it in place leaves the caller's variant alone. A
  // value that does not convert is never handed to the setter.
  if (!Registry::Convert(value, valueType)) return false;
  // Asks the property and not isStatic: a static property without a getter has isStatic false, yet
  // its setter still takes no instance.
  return property.is_static() ? property.set_value(rttr::instance(), value)
                              : property.set_value(instance, value);
}

bool Member::Set(Object& object, rttr::variant value) const {
  if (property.is_valid() && property.is_static()) return Set(rttr::instance(), std::move(value));
  rttr::instance view = ViewAs(object, declaringType);
  if (!view.is_valid()) return false;
  return Set(view, std::move(value));
}

std::vector<rttr::type> Member::parameterTypes() const {
  std::vector<rttr::type> out;
  if (kind != MemberKind::Method) return out;
  for (const auto& p : method.get_parameter_infos()) out.push_back(p.get_type());
  return out;
}

std::size_t Member::parameterCount() const {
  return kind == MemberKind::Method ? method.get_parameter_infos().size() : 0;
}

rttr::variant Member::Invoke(rttr::instance instance, std::vector<rttr::variant> args) const {
  if (kind != MemberKind::Method) return {};
  std::vector<rttr::type> types = parameterTypes();
  if (types.size() != args.size()) return {};
  for (std::size_t i = 0; i < args.size(); ++i)
    if (!Registry::Convert(args[i], types[i])) return {};
  // rttr::argument refers to the variants in args and does not copy them, so args must stay
  // unchanged until the call returns.
  std::vector<rttr::argument> arguments(args.begin(), args.end());
  rttr::variant result = method.invoke_variadic(isStatic ? rttr::instance() : instance, arguments);
  // A void operation returns a valid variant of type void.
  return result;
}

rttr::variant Member::Invoke(Object& object, std::vector<rttr::variant> args) const {
  if (isStatic) return Invoke(rttr::instance(), std::move(args));
  rttr::instance view = ViewAs(object, declaringType);
  if (!view.is_valid()) return {};
  return Invoke(view, std::move(args));
}

std::vector<rttr::variant> Member::Markers() const {
  rttr::variant v =
      kind == MemberKind::Method ? method.get_metadata(Meta::Markers) : property.get_metadata(Meta::Markers);
  if (!v.is_type<std::vector<rttr::variant>>()) return {};
  return v.get_value<std::vector<rttr::variant>>();
}

std::optional<std::string> Member::Help() const {
  rttr::variant v =
      kind == MemberKind::Method ? method.get_metadata(Meta::Help) : property.get_metadata(Meta::Help);
  if (!v.is_type<std::string>()) return std::nullopt;
  return v.get_value<std::string>();
}

std::optional<ValueRange> Member::Range() const {
  if (kind == MemberKind::Method) return std::nullopt;
  rttr::variant v = property.get_metadata(Meta::Range);
  if (!v.is_type<ValueRange>()) return std::nullopt;
  return v.get_value<ValueRange>();
}

// ---- registry ------------------------------------------------------------------------------

const std::vector<Module>& Registry::Modules() {
  return S().modules;
}

const Module* Registry::FindModule(std::string_view name) {
  for (const Module& m : S().modules)
    if (m.name == name) return &m;
  return nullptr;
}

// Opening a known name again continues that module, so its types can be added in several rounds.
// Names must not repeat, as FindModule returns the first match.
void Registry::BeginModule(std::string name) {
  State& s = S();
  for (std::size_t i = 0; i < s.modules.size(); ++i)
    if (s.modules[i].name == name) {
      s.openModule = static_cast<int>(i);
      return;
    }
  s.modules.push_back({std::move(name), {}});
  s.openModule = static_cast<int>(s.modules.size()) - 1;
}

// Modules do not nest: this leaves none open, not the one that was open before.
void Registry::EndModule() {
  S().openModule = -1;
}

// Adding a type again overwrites its name and bases but keeps ops, so AddObjectOps may run before
// or after. With no module open the type is still recorded, but no module lists it through this
// call.
void Registry::AddType(const rttr::type& type, std::string fullName, std::vector<rttr::type> bases,
                       const std::type_info* cppType) {
  State& s = S();
  TypeRecord& r = s.types[type];
  r.fullName = std::move(fullName);
  r.simpleName = SimpleName(r.fullName);
  r.bases = std::move(bases);
  if (cppType) s.byCppType.insert_or_assign(std::type_index(*cppType), type);
  if (s.openModule >= 0) {
    Module& m = s.modules[s.openModule];
    r.module = m.name;
    if (std::find(m.types.begin(), m.types.end(), type) == m.types.end()) m.types.push_back(type);
  }
}

// Replaces the whole set of operations, including an asset factory set earlier, so SetAssetFactory
// has to come after this.
void Registry::AddObjectOps(const rttr::type& type, ObjectOps ops) {
  S().types[type].ops = std::move(ops);
}

void Registry::SetAssetFactory(const rttr::type& type, std::function<std::unique_ptr<Asset>()> make) {
  TypeRecord& r = S().types[type];
  if (!r.ops) r.ops = ObjectOps{};
  r.ops->createAsset = std::move(make);
}

template <class Map>
const typename Map::mapped_type* FindIn(const Map& map, const rttr::type& type) {
  auto it = map.find(type);
  return it == map.end() ? nullptr : &it->second;
}

const Registry::ReferenceOps* Registry::ReferenceOf(const rttr::type& type) {
  return FindIn(S().references, type);
}
const Registry::ListOps* Registry::ListOf(const rttr::type& type) {
  return FindIn(S().lists, type);
}
const Registry::CallbackListOps* Registry::CallbackListOf(const rttr::type& type) {
  return FindIn(S().callbackLists, type);
}
void Registry::AddReferenceOps(const rttr::type& type, ReferenceOps ops) {
  S().references[type] = std::move(ops);
}
void Registry::AddListOps(const rttr::type& type, ListOps ops) {
  S().lists[type] = std::move(ops);
}
void Registry::AddCallbackListOps(const rttr::type& type, CallbackListOps ops) {
  S().callbackLists[type] = std::move(ops);
}
rttr::variant Registry::CreateRecord(const rttr::type& type) {
  auto* make = FindIn(S().records, type);
  return make ? (*make)() : rttr::variant();
}
void Registry::AddRecordFactory(const rttr::type& type, std::function<rttr::variant()> make) {
  S().records[type] = std::move(make);
}

// Points a copy's references at the copied objects where remap knows a counterpart. If the copy
// still refers to A and remap leads from A to B, the field is set to B; a reference whose target
// remap does not know is left as it is.
void Registry::RemapReferences(Component& copy, const ObjectRemap& remap) {
  // Per type, the members worth looking at, found once.
  static std::map<rttr::type, std::vector<Member>> cache;
  rttr::type type = TypeOf(copy);
  if (!type.is_valid()) return;
  auto it = cache.find(type);
  // An entry is never rebuilt, so a type's fields must be registered before its first component
  // comes through here. Only fields are collected; members registered as properties are not
  // touched.
  if (it == cache.end()) {
    std::vector<Member> members;
    for (Member& m : Fields(type)) {
      if (m.isStatic || !m.canRead || !m.canWrite) continue;
      if (ReferenceOf(m.valueType) || CallbackListOf(m.valueType)) members.push_back(std::move(m));
    }
    it = cache.emplace(type, std::move(members)).first;
  }
  for (const Member& m : it->second) {
    rttr::variant value = m.Get(copy);
    if (const ReferenceOps* ref = ReferenceOf(m.valueType)) {
      Object* target = ref->get(value);
      Object* moved = target ? remap.Find(target) : nullptr;
      if (moved) m.Set(copy, ref->make(moved));
    } else if (const CallbackListOps* list = CallbackListOf(m.valueType)) {
      // The list is altered inside the variant, so it has to be written back to reach the
      // component.
      list->remap(value, remap);
      m.Set(copy, value);
    }
  }
}

std::vector<rttr::type> Registry::ObjectTypes() {
  std::vector<rttr::type> out;
  for (const auto& [type, record] : S().types)
    if (record.ops) out.push_back(type);
  return out;
}

void Registry::ResetModulesForTests() {
  S().modules.clear();
  S().openModule = -1;
}

// A full name wins as soon as it is met. A short name counts only when exactly one type bears it:
// with "A.Item" and "B.Item" recorded, "Item" finds neither and both full names land in ambiguous,
// while "A.Item" is found.
rttr::type Registry::FindType(std::string_view name, std::vector<std::string>* ambiguous) {
  const rttr::type none = rttr::type::get<void>();
  rttr::type found = none;
  int matches = 0;
  for (const auto& [type, record] : S().types) {
    if (record.fullName == name) return type;
    if (record.simpleName == name) {
      ++matches;
      found = type;
      if (ambiguous) ambiguous->push_back(record.fullName);
    }
  }
  if (matches == 1) {
    if (ambiguous) ambiguous->clear();
    return found;
  }
  return rttr::type::get_by_name("");  // invalid
}

std::string Registry::ModuleOf(const rttr::type& type) {
  const TypeRecord* r = Record(type);
  return r ? r->module : std::string();
}

std::string Registry::FullName(const rttr::type& type) {
  const TypeRecord* r = Record(type);
  return r ? r->fullName : std::string(type.get_name());
}

std::vector<rttr::type> Registry::BasesOf(const rttr::type& type) {
  const TypeRecord* r = Record(type);
  return r ? r->bases : std::vector<rttr::type>{};
}

// Walks the recorded bases at any depth and counts a type as deriving from itself. The recorded
// bases must not form a cycle, or the recursion would not end.
bool Registry::DerivesFrom(const rttr::type& type, const rttr::type& base) {
  if (type == base) return true;
  for (const rttr::type& b : BasesOf(type))
    if (DerivesFrom(b, base)) return true;
  return false;
}

// declared_only leaves base members out of each query; the walk visits the bases itself, so
// inherited members appear once and ahead of the type's own.
std::vector<Member> Registry::Fields(const rttr::type& type) {
  std::vector<Member> out;
  ForOwnAndInherited(type, [&](const rttr::type& t) {
    for (const rttr::property& p :
         t.get_properties(rttr::filter_item::instance_item | rttr::filter_item::static_item |
                          rttr::filter_item::public_access | rttr::filter_item::declared_only))
      if (KindOf(p) == MemberKind::Field) out.push_back(FromProperty(p));
  });
  return out;
}

std::vector<Member> Registry::Properties(const rttr::type& type) {
  std::vector<Member> out;
  ForOwnAndInherited(type, [&](const rttr::type& t) {
    for (const rttr::property& p :
         t.get_properties(rttr::filter_item::instance_item | rttr::filter_item::static_item |
                          rttr::filter_item::public_access | rttr::filter_item::declared_only))
      if (KindOf(p) == MemberKind::Property) out.push_back(FromProperty(p));
  });
  return out;
}

std::vector<Member> Registry::Methods(const rttr::type& type) {
  std::vector<Member> out;
  ForOwnAndInherited(type, [&](const rttr::type& t) {
    for (const rttr::method& m :
         t.get_methods(rttr::filter_item::instance_item | rttr::filter_item::static_item |
                       rttr::filter_item::public_access | rttr::filter_item::declared_only))
      out.push_back(FromMethod(m));
  });
  return out;
}

std::vector<Member> Registry::Members(const rttr::type& type) {
  std::vector<Member> out = Fields(type);
  for (auto& m : Properties(type)) out.push_back(std::move(m));
  for (auto& m : Methods(type)) out.push_back(std::move(m));
  return out;
}

std::optional<Member> Registry::FindMember(const rttr::type& type, std::string_view name) {
  // The most derived declaration wins: search own members last-to-first.
  std::vector<Member> all = Members(type);
  // Within one kind, a name declared again in a derived type is met there first. Across kinds,
  // methods are met before properties and properties before fields, because Members appends them
  // in the opposite order.
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (it->name == name) return *it;
  return std::nullopt;
}

std::unique_ptr<Component> Registry::CreateComponent(const rttr::type& type) {
  const TypeRecord* r = Record(type);
  if (!r || !r->ops || !r->ops->createComponent) return nullptr;
  return r->ops->createComponent();
}

std::unique_ptr<Asset> Registry::CreateAsset(const rttr::type& type) {
  const TypeRecord* r = Record(type);
  if (!r || !r->ops || !r->ops->createAsset) return nullptr;
  return r->ops->createAsset();
}

// Looks up the exact dynamic class: an object of a subclass that was never added is not matched to
// its registered base.
rttr::type Registry::TypeOf(const Object& object) {
  auto it = S().byCppType.find(std::type_index(typeid(object)));
  return it == S().byCppType.end() ? rttr::type::get_by_name("") : it->second;
}

rttr::instance Registry::InstanceOf(Object& object) {
  rttr::type t = TypeOf(object);
  return t.is_valid() ? ViewAs(object, t) : rttr::instance();
}

// Asks the given type's own test, not the object's record, so it can also answer for objects whose
// class was never added.
bool Registry::IsA(const Object& object, const rttr::type& type) {
  const TypeRecord* r = Record(type);
  return r && r->ops && r->ops->is && r->ops->is(object);
}

// Allows a short list of conversions, tried in order, and rewrites value in place. An enumeration
// accepts a std::string naming one of its values; numbers and const char* are refused for it.
bool Registry::Convert(rttr::variant& value, const rttr::type& target) {
  if (!value.is_valid()) return false;
  const rttr::type from = value.get_type();
  if (from == target) return true;
  if (target.is_enumeration()) {
    rttr::enumeration e = target.get_enumeration();
    if (from == rttr::type::get<std::string>()) {
      rttr::variant v = e.name_to_value(value.get_value<std::string>());
      if (!v.is_valid()) return false;
      value = v;
      return true;
    }
    return false;
  }
  if (from.is_enumeration() && target == rttr::type::get<std::string>()) {
    value = std::string(from.get_enumeration().value_to_name(value));
    return true;
  }
  if (from.is_arithmetic() && target.is_arithmetic()) return ConvertArithmetic(value, target);
  if (from == rttr::type::get<const char*>() && target == rttr::type::get<std::string>()) {
    value = std::string(value.get_value<const char*>());
    return true;
  }
  return false;
}

std::string Registry::ToText(const rttr::variant& value) {
  if (!value.is_valid()) return "";
  const rttr::type t = value.get_type();
  if (t == rttr::type::get<std::string>()) return value.get_value<std::string>();
  if (t == rttr::type::get<bool>()) return value.get_value<bool>() ? "true" : "false";
  if (t.is_enumeration()) return std::string(t.get_enumeration().value_to_name(value));
  if (t == rttr::type::get<Vec2>()) return value.get_value<Vec2>().ToString();
  if (t == rttr::type::get<Vec3>()) return value.get_value<Vec3>().ToString();
  if (t == rttr::type::get<Quat>()) return value.get_value<Quat>().ToString();
  if (t == rttr::type::get<Color>()) return value.get_value<Color>().ToString();
  if (t.is_arithmetic()) return value.to_string();
  // Lists print as their items' text, so a list of 1 and 2 gives "[1, 2]" and an empty one "[]".
  // Strings inside are not quoted.
  if (t.is_sequential_container()) {
    std::string out = "[";
    bool first = true;
    for (const auto& item : value.create_sequential_view()) {
      if (!first) out += ", ";
      first = false;
      // The view hands out items wrapped as references; once unwrapped they have their real type
      // and can take the branches above.
      out += ToText(item.extract_wrapped_value());
    }
    return out + "]";
  }
  return std::string(t.get_name());
}

}  // namespace engine::reflection
