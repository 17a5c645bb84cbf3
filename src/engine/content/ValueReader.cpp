/*
 * Converts parsed JSON values into typed C++ values and writes them into reflected members.
 * SetFields walks the keys of an object, finds the member for each and hands its value to Read,
 * which picks a converter by the member's type; lists and records call back into Read or
 * SetFields, so the recursion follows the nesting of the JSON. Problems go to the BuildContext's
 * report with a JSON pointer to the place, and an invalid rttr::variant or a null Object tells the
 * caller that there is no value to use. A bad field or item does not stop its siblings from being
 * read.
 */
#include "engine/content/ValueReader.h"

#include <cmath>
#include <limits>
#include <memory>

#include "engine/content/AssetLibrary.h"
#include "engine/content/CallbackWiring.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/JsonPointer.h"
#include "engine/content/NameSuggestion.h"
#include "engine/content/TemplateLibrary.h"
#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine::content {
namespace {

using reflection::Member;
using reflection::MemberKind;
using reflection::Registry;

// A FieldTarget names either an object or a record held in a variant. object wins when it is set;
// otherwise record is dereferenced unchecked, so one of the two must be non-null.
rttr::variant GetMember(FieldTarget target, const Member& member) {
  if (target.object) return member.Get(*target.object);
  return member.Get(rttr::instance(*target.record));
}

// For a record, the instance refers to the value inside the caller's variant, so the write changes
// that record in place. False means the member did not take the value, and reporting that is left
// to the caller.
bool SetMember(FieldTarget target, const Member& member, rttr::variant value) {
  if (target.object) return member.Set(*target.object, std::move(value));
  return member.Set(rttr::instance(*target.record), std::move(value));
}

// Feeds the spelling suggestions. Methods and members not marked as authored are left out, so a
// suggestion does not lead to a name that SetFields would then refuse for that reason.
std::vector<std::string> AuthoredNames(const rttr::type& type) {
  std::vector<std::string> names;
  for (const Member& m : Registry::Members(type))
    if (m.kind != MemberKind::Method && m.authored) names.push_back(m.name);
  return names;
}

// The members a record's array form fills, in order, and how many items it may have.
struct ArrayShape {
  // The size of fields is also the largest number of items allowed; fewest is the smallest. Color
  // has four fields and a fewest of 3, so its alpha may be left out.
  std::vector<const char*> fields;
  std::size_t fewest = 0;
  const char* written = "";
};

// Null means the type has no array form and must be written as an object. The shapes are
// function-local statics, so the returned pointers stay valid after the call.
const ArrayShape* ShapeOf(const rttr::type& type) {
  static const ArrayShape vec2{{"x", "y"}, 2, "[x, y]"};
  static const ArrayShape vec3{{"x", "y", "z"}, 3, "[x, y, z]"};
  static const ArrayShape quat{{"x", "y", "z", "w"}, 4, "[x, y, z, w]"};
  static const ArrayShape color{{"r", "g", "b", "a"}, 3, "[r, g, b] or [r, g, b, a]"};
  if (type == rttr::type::get<Vec2>()) return &vec2;
  if (type == rttr::type::get<Vec3>()) return &vec3;
  if (type == rttr::type::get<Quat>()) return &quat;
  if (type == rttr::type::get<Color>()) return &color;
  return nullptr;
}

// Tells whether a number given as sign and magnitude fits T. Signed types reach one further below
// zero than above: for signed char, magnitude 128 fits when negative (-128) but not when positive,
// where 127 is the limit. The sum max + 1 is done in 64 unsigned bits, so it cannot overflow even
// for the widest type. Unsigned types accept a negative sign only on zero.
template <class T>
bool Fits(bool negative, std::uint64_t magnitude) {
  if constexpr (std::is_unsigned_v<T>) {
    return (!negative || magnitude == 0) &&
           magnitude <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
  } else {
    if (negative) return magnitude <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + 1;
    return magnitude <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
  }
}

// Call only after Fits<T> has accepted the same pair; the casts here check nothing.
template <class T>
T FromMagnitude(bool negative, std::uint64_t magnitude) {
  if constexpr (std::is_unsigned_v<T>) {
    return static_cast<T>(magnitude);
  } else {
    // -(2^63) is representable only through the unsigned detour.
    return negative ? static_cast<T>(-static_cast<std::int64_t>(magnitude - 1) - 1)
                    : static_cast<T>(magnitude);
  }
}

template <class T>
std::string RangeText() {
  // std::to_string has no overload for the char types, so they are promoted to int and print as
  // numbers: signed char gives "-128 to 127".
  return std::to_string(std::numeric_limits<T>::min()) + " to " +
         std::to_string(std::numeric_limits<T>::max());
}

// Calls fn.template operator()<T>() for the integer type T that type is; false when it is none.
template <class Fn>
bool WithIntegerType(const rttr::type& type, Fn&& fn) {
  // The zero passed in only carries its type; fn recovers T from the tag with decltype. The ||
  // chain below stops at the first match, so fn runs at most once. Types missing from the chain,
  // such as bool or wchar_t, give false.
  auto is = [&](auto tag) {
    using T = decltype(tag);
    if (type != rttr::type::get<T>()) return false;
    fn(tag);
    return true;
  };
  return is(static_cast<signed char>(0)) || is(static_cast<unsigned char>(0)) || is(static_cast<char>(0)) ||
         is(static_cast<short>(0)) || is(static_cast<unsigned short>(0)) || is(0) || is(0u) || is(0l) ||
         is(0ul) || is(0ll) || is(0ull);
}

}  // namespace

void ValueReader::Expected(const std::string& pointer, const std::string& what, const rttr::type& type,
                           const ContentValue& found) {
  m_context.Error(pointer,
                  "expected " + what + " (" + ContentTypes::Label(type) + "), found " + found.Describe());
}

// Handles each key on its own: a bad one is reported and skipped while the others are still
// written. The target can therefore end up partly filled, and a caller that needs all or nothing
// must compare the report's size before and after, as ReadRecord does.
void ValueReader::SetFields(FieldTarget target, const rttr::type& type, const ContentValue& fields,
                            const std::string& pointer) {
  const std::string owner = ContentTypes::SimpleName(type);
  if (!fields.isObject()) {
    m_context.Error(pointer, "expected an object of " + owner + "'s fields ({\"field\": value}), found " +
                                 fields.Describe());
    return;
  }
  for (const auto& [key, value] : fields.members()) {
    const std::string at = JsonPointer::Child(pointer, key);
    std::optional<Member> member = Registry::FindMember(type, key);
    // Methods share the registry with fields, so a key that names one is treated like an unknown
    // field.
    if (!member || member->kind == MemberKind::Method) {
      m_context.Error(at, owner + " has no field " + ContentError::Quote(key) +
                              NameSuggestion::DidYouMean(key, AuthoredNames(type)));
      continue;
    }
    if (!member->authored) {
      m_context.Error(at, "field " + ContentError::Quote(key) + " of " + owner +
                              " is not authored: content may set only the fields marked for authoring");
      continue;
    }
    if (!member->canWrite) {
      m_context.Error(at, "field " + ContentError::Quote(key) + " of " + owner + " is read-only");
      continue;
    }
    // Callback lists are caught before Read, which refuses them. Wiring works on the member's
    // present list rather than making a new value, so the list is fetched, wired and then written
    // back.
    if (const auto* calls = Registry::CallbackListOf(member->valueType)) {
      rttr::variant list = GetMember(target, *member);
      if (!list.is_valid()) {
        m_context.Error(
            at, "cannot read callback list " + ContentError::Quote(key) + " of " + owner + " to wire it");
        continue;
      }
      // The report may already hold errors from earlier fields, so only growth since this point
      // counts. If the wiring reported anything, the list is not written back.
      std::size_t before = m_context.report().size();
      CallbackWiring(m_context).Wire(*calls, list, value, at);
      if (!m_context.report().GrewSince(before) && !SetMember(target, *member, std::move(list)))
        m_context.Error(at, "cannot write callback list " + ContentError::Quote(key) + " of " + owner);
      continue;
    }
    rttr::variant converted = Read(member->valueType, value, at);
    // An invalid result was already reported by Read at the exact place, so a second message here
    // would only repeat it.
    if (!converted.is_valid()) continue;
    if (!SetMember(target, *member, std::move(converted)))
      m_context.Error(at, "cannot write field " + ContentError::Quote(key) + " of " + owner + " (its type " +
                              ContentTypes::Label(member->valueType) + " does not take this value)");
  }
}

// Chooses the converter by the target type, never by the shape of the JSON. The order of the tests
// matters, since a type can satisfy more than one of them. An invalid variant means failure; a
// null reference or template handle is a valid variant that holds an empty handle, so the two must
// not be confused.
rttr::variant ValueReader::Read(const rttr::type& type, const ContentValue& value,
                                const std::string& pointer) {
  // bool has to be tested first: it also counts as arithmetic, and would otherwise reach
  // ReadInteger, which has no case for it.
  if (type == rttr::type::get<bool>()) {
    if (value.isBool()) return value.boolean();
    Expected(pointer, "true or false", type, value);
    return {};
  }
  if (type.is_arithmetic()) {
    if (type == rttr::type::get<float>() || type == rttr::type::get<double>() ||
        type == rttr::type::get<long double>())
      return ReadFloat(type, value, pointer);
    return ReadInteger(type, value, pointer);
  }
  if (type == rttr::type::get<std::string>()) {
    if (value.isString()) return value.string();
    Expected(pointer, "a string", type, value);
    return {};
  }
  if (type.is_enumeration()) return ReadEnum(type, value, pointer);
  // The template handle has a converter of its own, which loads a file, and is matched before the
  // general tests for registered handles and lists.
  if (type == rttr::type::get<std::shared_ptr<const Node>>()) return ReadTemplate(value, pointer);
  if (Registry::ReferenceOf(type)) return ReadReference(type, value, pointer);
  if (Registry::ListOf(type)) return ReadList(type, value, pointer);
  if (Registry::CallbackListOf(type)) {
    m_context.Error(pointer,
                    "a callback list can only be a field of a component, asset or record, not an item");
    return {};
  }
  // Creating a record is used as the test for whether the type is registered as one. This record
  // is thrown away; ReadRecord makes its own.
  if (Registry::CreateRecord(type).is_valid()) return ReadRecord(type, value, pointer);
  m_context.Error(pointer, "values of type " + ContentTypes::Label(type) +
                               " cannot be set from content (register it as a record, list or handle)");
  return {};
}

rttr::variant ValueReader::ReadInteger(const rttr::type& type, const ContentValue& value,
                                       const std::string& pointer) {
  rttr::variant out;
  bool negative = false;
  std::uint64_t magnitude = 0;
  // The number is taken as sign and magnitude instead of as a double, because a double cannot hold
  // every 64-bit integer exactly: 2^53 + 1 would already be rounded.
  ContentValue::Whole whole = value.WholeNumber(negative, magnitude);
  bool known = WithIntegerType(type, [&](auto tag) {
    using T = decltype(tag);
    std::string range = "a whole number from " + RangeText<T>();
    // A number with a fraction, such as 1.5, is told the allowed range; a value that is no number
    // is told only that a whole number is needed. A whole number that is too large, such as 300
    // for an unsigned char, goes to the next branch and gets the range too.
    if (whole == ContentValue::Whole::No)
      Expected(pointer, value.isNumber() ? range : "a whole number", type, value);
    else if (whole == ContentValue::Whole::Huge || !Fits<T>(negative, magnitude))
      Expected(pointer, range, type, value);
    else
      out = FromMagnitude<T>(negative, magnitude);
  });
  if (!known)
    m_context.Error(pointer, "values of type " + ContentTypes::Label(type) + " cannot be set from content");
  return out;
}

rttr::variant ValueReader::ReadFloat(const rttr::type& type, const ContentValue& value,
                                     const std::string& pointer) {
  if (!value.isNumber()) {
    Expected(pointer, "a number", type, value);
    return {};
  }
  double d = value.number();
  if (type == rttr::type::get<float>()) {
    // The range is checked on the double, before the cast, because converting a value outside
    // float's range is undefined. A value within the range may still be rounded to the nearest
    // float.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
      Expected(pointer, "a finite number within the range of a float (about +/-3.4e38)", type, value);
      return {};
    }
    return static_cast<float>(d);
  }
  if (!std::isfinite(d)) {
    Expected(pointer, "a finite number", type, value);
    return {};
  }
  // The value has passed through a double, so a long double field gains no extra precision.
  if (type == rttr::type::get<long double>()) return static_cast<long double>(d);
  return d;
}

// Only names are accepted, not the underlying numbers. The list of names is built up front because
// both error messages quote it.
rttr::variant ValueReader::ReadEnum(const rttr::type& type, const ContentValue& value,
                                    const std::string& pointer) {
  rttr::enumeration e = type.get_enumeration();
  std::vector<std::string> names;
  for (const auto& n : e.get_names()) names.emplace_back(n);
  std::string list;
  // The separator goes before each name but the first, so names A and B become "A", "B" with their
  // quotes.
  for (std::size_t i = 0; i < names.size(); ++i) list += (i ? ", \"" : "\"") + names[i] + "\"";
  if (value.isString()) {
    rttr::variant v = e.name_to_value(value.string());
    if (v.is_valid()) return v;
    m_context.Error(pointer,
                    "unknown " + ContentTypes::Label(type) + " value " + ContentError::Quote(value.string()) +
                        NameSuggestion::DidYouMean(value.string(), names) + "; expected one of " + list);
    return {};
  }
  Expected(pointer, "one of " + list, type, value);
  return {};
}

// Starts from a newly created record, so fields the content leaves out keep the values they were
// created with. The record is returned only if nothing was reported while it was filled; a
// half-read one is never handed on.
rttr::variant ValueReader::ReadRecord(const rttr::type& type, const ContentValue& value,
                                      const std::string& pointer) {
  rttr::variant record = Registry::CreateRecord(type);
  const ArrayShape* shape = ShapeOf(type);
  if (value.isArray() && shape) {
    const auto& items = value.items();
    if (items.size() < shape->fewest || items.size() > shape->fields.size()) {
      Expected(pointer, std::string(shape->written) + " or an object of its fields", type, value);
      return {};
    }
    std::size_t before = m_context.report().size();
    // Items are matched to fields by position, and errors point at the index. For a Color, [1,
    // 0.5, 0] sets r, g and b and leaves a as it was created.
    for (std::size_t i = 0; i < items.size(); ++i) {
      std::optional<Member> member = Registry::FindMember(type, shape->fields[i]);
      if (!member) continue;
      rttr::variant v = Read(member->valueType, items[i], JsonPointer::Child(pointer, i));
      if (v.is_valid()) member->Set(rttr::instance(record), std::move(v));
    }
    return m_context.report().GrewSince(before) ? rttr::variant() : record;
  }
  if (!value.isObject()) {
    Expected(pointer,
             shape ? std::string(shape->written) + " or an object of its fields" : "an object of its fields",
             type, value);
    return {};
  }
  std::size_t before = m_context.report().size();
  // The null object makes GetMember and SetMember work on the record variant instead.
  SetFields({nullptr, &record}, type, value, pointer);
  return m_context.report().GrewSince(before) ? rttr::variant() : record;
}

// Type must be a registered list, as Read has made sure; the lookup is dereferenced unchecked. An
// empty array is valid and gives an empty list.
rttr::variant ValueReader::ReadList(const rttr::type& type, const ContentValue& value,
                                    const std::string& pointer) {
  const Registry::ListOps& ops = *Registry::ListOf(type);
  if (!value.isArray()) {
    Expected(pointer, "an array", type, value);
    return {};
  }
  rttr::variant list = ops.makeEmpty();
  bool ok = true;
  for (std::size_t i = 0; i < value.items().size(); ++i) {
    const std::string at = JsonPointer::Child(pointer, i);
    rttr::variant item = Read(ops.element, value.items()[i], at);
    if (!item.is_valid()) {
      // Reading goes on after a bad item so that later ones are checked too, but the list is then
      // refused as a whole. Otherwise the remaining items would move to other indices than they
      // have in the file.
      ok = false;
      continue;
    }
    if (!ops.append(list, std::move(item))) {
      m_context.Error(at, "cannot add this item to a " + ContentTypes::Label(type));
      ok = false;
    }
  }
  return ok ? list : rttr::variant();
}

rttr::variant ValueReader::ReadTemplate(const ContentValue& value, const std::string& pointer) {
  const rttr::type type = rttr::type::get<std::shared_ptr<const Node>>();
  // null is a legal value that clears the field: the variant is valid and holds an empty pointer,
  // unlike the {} returned on errors.
  if (value.isNull()) return std::shared_ptr<const Node>();
  const ContentValue* path = value.Find("template");
  // The object must have "template" as its single key. Keys of a template instance, such as "name"
  // or "overrides", are refused here, since a field shares the cached tree and has no copy to
  // apply them to.
  if (!value.isObject() || !path || value.members().size() != 1) {
    Expected(pointer, "{\"template\": \"<file>\"} or null", type, value);
    return {};
  }
  const std::string at = JsonPointer::Child(pointer, "template");
  if (!path->isString()) {
    m_context.Error(at, "expected the template's file path as a string, found " + path->Describe());
    return {};
  }
  // This may load and build another file before it returns. Cycles and errors in that template are
  // reported at this reference.
  std::shared_ptr<const Node> tree = m_context.loader().templates().Tree(m_context, path->string(), at);
  if (!tree) return {};
  return tree;
}

rttr::variant ValueReader::ReadReference(const rttr::type& type, const ContentValue& value,
                                         const std::string& pointer) {
  const Registry::ReferenceOps& ops = *Registry::ReferenceOf(type);
  if (value.isNull()) return ops.make(nullptr);
  if (!value.isObject()) {
    Expected(pointer,
             "{\"ref\": \"<node id>\"}, {\"ref\": ..., \"component\": \"<type>\"}, {\"asset\": "
             "\"<file>#<name>\"} or null",
             type, value);
    return {};
  }
  Object* object = ResolveObject(value, pointer);
  if (!object) return {};
  // make gives an invalid variant when the object is not of the handle's target type. The usual
  // slip is naming a node where a component is wanted, so for that case the message shows the
  // "component" key to add.
  rttr::variant handle = ops.make(object);
  if (handle.is_valid()) return handle;
  std::string hint;
  if (dynamic_cast<Node*>(object) && Registry::DerivesFrom(ops.target, rttr::type::get<Component>()))
    hint =
        "; add \"component\": \"" + ContentTypes::SimpleName(ops.target) + "\" to refer to a component on it";
  m_context.Error(pointer, "expected a " + ContentTypes::SimpleName(ops.target) +
                               ", but the reference names " + Describe(*object) + hint);
  return {};
}

// Finds the object a reference names: an asset of a file, a node of this file, or a component on
// such a node. The form is checked completely before anything is looked up, so a malformed
// reference does not cause an asset search.
Object* ValueReader::ResolveObject(const ContentValue& value, const std::string& pointer) {
  if (!value.isObject()) {
    m_context.Error(pointer,
                    "expected a reference: {\"ref\": \"<node id>\"}, {\"ref\": ..., \"component\": "
                    "\"<type>\"} or {\"asset\": \"<file>#<name>\"}, found " +
                        value.Describe());
    return nullptr;
  }
  // Unknown keys are collected over the whole loop before giving up, so two misspelled keys are
  // both reported in one run.
  bool ok = true;
  for (const auto& [key, v] : value.members())
    if (key != "ref" && key != "component" && key != "asset") {
      m_context.Error(JsonPointer::Child(pointer, key),
                      "unknown key " + ContentError::Quote(key) +
                          " in a reference (expected \"ref\" with optional \"component\", "
                          "or \"asset\")" +
                          NameSuggestion::DidYouMean(key, {"ref", "component", "asset"}));
      ok = false;
    }
  const ContentValue* ref = value.Find("ref");
  const ContentValue* component = value.Find("component");
  const ContentValue* asset = value.Find("asset");
  if (!ok) return nullptr;
  if (ref && asset) {
    m_context.Error(pointer, "a reference names either a node (\"ref\") or an asset (\"asset\"), not both");
    return nullptr;
  }
  if (asset) {
    const std::string at = JsonPointer::Child(pointer, "asset");
    if (component) {
      m_context.Error(JsonPointer::Child(pointer, "component"),
                      "\"component\" goes with \"ref\" (a node of this file), not with \"asset\"");
      return nullptr;
    }
    if (!asset->isString()) {
      m_context.Error(at, "expected \"<file>#<asset name>\" as a string, found " + asset->Describe());
      return nullptr;
    }
    return m_context.loader().assets().Find(m_context, asset->string(), at);
  }
  if (!ref) {
    m_context.Error(pointer,
                    "a reference needs \"ref\" (a node id of this file) or \"asset\" (\"<file>#<name>\")");
    return nullptr;
  }
  const std::string at = JsonPointer::Child(pointer, "ref");
  if (!ref->isString()) {
    m_context.Error(at, "expected a node id as a string, found " + ref->Describe());
    return nullptr;
  }
  // Checked before the id lookup so that the message explains the real reason, rather than saying
  // that the id was not found.
  if (m_context.kind() == BuildContext::FileKind::Assets) {
    m_context.Error(at, "asset files have no nodes; \"ref\" names a node of the same scene or template");
    return nullptr;
  }
  // Ids are known only for nodes already created, so this relies on field writes being deferred
  // until the file's tree stands.
  Node* node = m_context.FindId(ref->string());
  if (!node) {
    m_context.Error(at, "no node has the id " + ContentError::Quote(ref->string()) + " in this file" +
                            NameSuggestion::DidYouMean(ref->string(), m_context.Ids()));
    return nullptr;
  }
  if (!component) return node;
  const std::string componentAt = JsonPointer::Child(pointer, "component");
  if (!component->isString()) {
    m_context.Error(componentAt,
                    "expected a component type name as a string, found " + component->Describe());
    return nullptr;
  }
  rttr::type type = ContentTypes::Resolve(component->string(), ContentTypes::Role::Component,
                                          m_context.file(), componentAt, m_context.report());
  if (!type.is_valid()) return nullptr;
  // The match is made on the node itself. When it has no such component, the error is reported and
  // the null found is returned as the failure.
  Component* found = ContentTypes::FirstComponent(*node, type);
  if (!found)
    m_context.Error(componentAt, "node " + ContentError::Quote(ref->string()) + " (" + node->name() +
                                     ") has no " + component->string() + " component");
  return found;
}

// Words for error messages only. Node and Component are tried first, and whatever is neither is
// described as an asset. A component not attached to a node gets an empty node name, because
// node() is called only when attached() holds.
std::string ValueReader::Describe(Object& object) {
  if (auto* node = dynamic_cast<Node*>(&object)) return "node " + ContentError::Quote(node->name());
  rttr::type type = Registry::TypeOf(object);
  std::string typeName = type.is_valid() ? ContentTypes::SimpleName(type) : "an unregistered type";
  if (auto* component = dynamic_cast<Component*>(&object))
    return "a " + typeName + " on node \"" + (component->attached() ? component->node().name() : "") + "\"";
  return "asset " + ContentError::Quote(object.name()) + " (" + typeName + ")";
}

}  // namespace engine::content
