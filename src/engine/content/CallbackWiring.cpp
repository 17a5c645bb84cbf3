/*
 * Turns a JSON array of calls into entries of a callback list. Wire hands each element to WireOne,
 * which checks the argument's shape, resolves the target, picks the overload of the named method
 * that best fits the argument kind, builds the argument and adds the call. The kind drives both
 * the choice of overload, through Fit, and the way the value is made. A call with an error is
 * reported and left out, and the remaining calls are still wired.
 */
#include "engine/content/CallbackWiring.h"

#include <optional>

#include "engine/content/ContentError.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/JsonPointer.h"
#include "engine/content/NameSuggestion.h"
#include "engine/content/ValueReader.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace engine::content {
namespace {

using reflection::Member;
using reflection::Registry;

// Dynamic passes on the value the list is invoked with. Bool to Object carry a value fixed in the
// content file, and None passes nothing.
enum class ArgumentKind { None, Dynamic, Bool, Int, Float, String, Object };

// This text appears in error messages and has to list the same names as KindNamed.
constexpr const char* kKindList =
    "\"none\", \"dynamic\", \"bool\", \"int\", \"float\", \"string\" or \"object\"";

std::optional<ArgumentKind> KindNamed(const std::string& name) {
  if (name == "none") return ArgumentKind::None;
  if (name == "dynamic") return ArgumentKind::Dynamic;
  if (name == "bool") return ArgumentKind::Bool;
  if (name == "int") return ArgumentKind::Int;
  if (name == "float") return ArgumentKind::Float;
  if (name == "string") return ArgumentKind::String;
  if (name == "object") return ArgumentKind::Object;
  return std::nullopt;
}

// Character types count as integers here, while bool does not. long double is neither integer nor
// floating for these two helpers, so no fixed number kind fits it.
bool IsInteger(const rttr::type& t) {
  return t.is_arithmetic() && t != rttr::type::get<bool>() && t != rttr::type::get<float>() &&
         t != rttr::type::get<double>() && t != rttr::type::get<long double>();
}
bool IsFloating(const rttr::type& t) {
  return t == rttr::type::get<float>() || t == rttr::type::get<double>();
}

// The engine base classes a raw pointer parameter may take an object argument as.
bool IsObjectPointer(const rttr::type& t) {
  // Only these exact pointer types match. A raw pointer to a derived class is not accepted unless
  // Registry::ReferenceOf knows the type.
  return t == rttr::type::get<Object*>() || t == rttr::type::get<Node*>() ||
         t == rttr::type::get<Component*>() || t == rttr::type::get<Asset*>();
}

// Whether every value the list passes converts to the parameter when the call runs.
bool AlwaysConverts(const rttr::type& from, const rttr::type& to) {
  // Narrowing is refused: a list passing int can feed a float parameter, but one passing float
  // cannot feed an int, nor double a float.
  if (from == to) return true;
  if (IsInteger(from) && IsFloating(to)) return true;
  return from == rttr::type::get<float>() && to == rttr::type::get<double>();
}

// How well a one-parameter operation fits the kind: 2 exact, 1 usable, 0 not at all.
int Fit(ArgumentKind kind, const rttr::type& parameter, const Registry::CallbackListOps& ops) {
  // None scores 0 because WireOne handles calls without an argument itself. For a dynamic argument
  // only the first type the list passes is considered.
  switch (kind) {
    case ArgumentKind::None:
      return 0;
    case ArgumentKind::Dynamic:
      if (ops.arguments.empty()) return 0;
      if (parameter == ops.arguments.front()) return 2;
      return AlwaysConverts(ops.arguments.front(), parameter) ? 1 : 0;
    case ArgumentKind::Bool:
      return parameter == rttr::type::get<bool>() ? 2 : 0;
    case ArgumentKind::Int:
      // A fixed int scores 2 for int, 1 for long and 0 for float or bool. This is stricter than a
      // dynamic int, which may go to a float parameter.
      return parameter == rttr::type::get<int>() ? 2 : IsInteger(parameter) ? 1 : 0;
    case ArgumentKind::Float:
      return parameter == rttr::type::get<float>() ? 2 : IsFloating(parameter) ? 1 : 0;
    case ArgumentKind::String:
      return parameter == rttr::type::get<std::string>() ? 2 : 0;
    case ArgumentKind::Object:
      // The object's own type plays no part, so overloads taking different references tie and the
      // first declared is chosen. ObjectArgument then finds out whether the object suits it.
      return Registry::ReferenceOf(parameter) || IsObjectPointer(parameter) ? 2 : 0;
  }
  return 0;
}

std::string Signature(const Member& m) {
  std::vector<rttr::type> parameters = m.parameterTypes();
  if (parameters.empty()) return "no parameters";
  std::string out = "(";
  for (std::size_t i = 0; i < parameters.size(); ++i)
    out += (i ? ", " : "") + ContentTypes::Label(parameters[i]);
  return out + ")";
}

std::string KindWords(ArgumentKind kind, const Registry::CallbackListOps& ops) {
  switch (kind) {
    case ArgumentKind::None:
      return "no argument (kind \"none\")";
    case ArgumentKind::Dynamic:
      // front() needs a non-empty argument list. WireOne rejects a dynamic argument for a list
      // that passes nothing before it can get here.
      return "the list's own " + ContentTypes::Label(ops.arguments.front()) + " (kind \"dynamic\")";
    case ArgumentKind::Bool:
      return "a fixed bool";
    case ArgumentKind::Int:
      return "a fixed int";
    case ArgumentKind::Float:
      return "a fixed float";
    case ArgumentKind::String:
      return "a fixed string";
    case ArgumentKind::Object:
      return "a fixed object reference";
  }
  return "";
}

// The variant an object argument is passed as, for a parameter that Fit accepted.
rttr::variant ObjectArgument(Object& object, const rttr::type& parameter) {
  if (const auto* ops = Registry::ReferenceOf(parameter)) return ops->make(&object);
  if (parameter == rttr::type::get<Object*>()) return &object;
  // A variant keeps the static type of the pointer it is given, so the object is cast to the
  // parameter's type first. A failed cast falls through to the empty variant, which WireOne
  // reports as a mismatch.
  if (parameter == rttr::type::get<Node*>()) {
    if (auto* n = dynamic_cast<Node*>(&object)) return n;
  } else if (parameter == rttr::type::get<Component*>()) {
    if (auto* c = dynamic_cast<Component*>(&object)) return c;
  } else if (parameter == rttr::type::get<Asset*>()) {
    if (auto* a = dynamic_cast<Asset*>(&object)) return a;
  }
  return {};
}

}  // namespace

void CallbackWiring::Wire(const Registry::CallbackListOps& ops, rttr::variant& list,
                          const ContentValue& calls, const std::string& pointer) {
  // An empty array is valid and adds no calls.
  if (!calls.isArray()) {
    m_context.Error(pointer, "expected an array of calls ([{\"target\": ..., \"method\": \"...\"}]), found " +
                                 calls.Describe());
    return;
  }
  for (std::size_t i = 0; i < calls.items().size(); ++i)
    WireOne(ops, list, calls.items()[i], JsonPointer::Child(pointer, i));
}

void CallbackWiring::WireOne(const Registry::CallbackListOps& ops, rttr::variant& list,
                             const ContentValue& call, const std::string& pointer) {
  if (!call.isObject()) {
    m_context.Error(pointer,
                    "expected a call ({\"target\": ..., \"method\": \"...\", \"argument\": ...}), found " +
                        call.Describe());
    return;
  }
  // Errors are collected in ok instead of returning at once, so that one run shows as many
  // problems of the call as possible. Nothing is added to the list while it is false.
  bool ok = true;
  for (const auto& [key, v] : call.members())
    if (key != "target" && key != "method" && key != "argument") {
      m_context.Error(JsonPointer::Child(pointer, key),
                      "unknown key " + ContentError::Quote(key) +
                          " in a call (expected \"target\", \"method\" and optional \"argument\")" +
                          NameSuggestion::DidYouMean(key, {"target", "method", "argument"}));
      ok = false;
    }

  // The argument's kind and value, checked before the target so that both are reported.
  ArgumentKind kind = ArgumentKind::None;
  // When ok is still true after the checks below, this is non-null exactly for the kinds that
  // carry a value, and the last step relies on that.
  const ContentValue* fixed = nullptr;
  const std::string argumentAt = JsonPointer::Child(pointer, "argument");
  // Leaving out "argument" means the same as {"kind": "none"}.
  if (const ContentValue* argument = call.Find("argument")) {
    const ContentValue* kindValue = argument->isObject() ? argument->Find("kind") : nullptr;
    if (!argument->isObject() || !kindValue) {
      m_context.Error(argumentAt, "expected {\"kind\": ...} with a kind of " + std::string(kKindList) +
                                      ", found " + argument->Describe());
      ok = false;
    } else if (!kindValue->isString() || !KindNamed(kindValue->string())) {
      m_context.Error(JsonPointer::Child(argumentAt, "kind"),
                      "unknown argument kind " + kindValue->Describe() + " (expected " + kKindList + ")");
      ok = false;
    } else {
      kind = *KindNamed(kindValue->string());
      fixed = argument->Find("value");
      for (const auto& [key, v] : argument->members())
        if (key != "kind" && key != "value") {
          m_context.Error(JsonPointer::Child(argumentAt, key),
                          "unknown key " + ContentError::Quote(key) +
                              " in an argument (expected \"kind\" and \"value\")");
          ok = false;
        }
      bool takesValue = kind != ArgumentKind::None && kind != ArgumentKind::Dynamic;
      if (takesValue && !fixed) {
        m_context.Error(argumentAt,
                        "argument kind " + ContentError::Quote(kindValue->string()) + " needs a \"value\"");
        ok = false;
      } else if (!takesValue && fixed) {
        m_context.Error(JsonPointer::Child(argumentAt, "value"),
                        "argument kind " + ContentError::Quote(kindValue->string()) + " takes no \"value\"");
        ok = false;
      }
      if (kind == ArgumentKind::Dynamic && ops.arguments.empty()) {
        m_context.Error(
            JsonPointer::Child(argumentAt, "kind"),
            "this callback list passes no value, so no call can take it (use \"none\" or a fixed kind)");
        ok = false;
      }
    }
  }

  const ContentValue* method = call.Find("method");
  if (!method || !method->isString()) {
    m_context.Error(method ? JsonPointer::Child(pointer, "method") : pointer,
                    "a call needs \"method\": the name of an operation of the target, as a string");
    ok = false;
  }
  const ContentValue* targetValue = call.Find("target");
  // Without a target there is no type to look the method up in, so the function stops here. The
  // errors found so far are already in the report.
  if (!targetValue) {
    m_context.Error(pointer,
                    "a call needs a \"target\": {\"ref\": ..., \"component\": ...} or {\"asset\": ...}");
    return;
  }
  ValueReader reader(m_context);
  Object* target = reader.ResolveObject(*targetValue, JsonPointer::Child(pointer, "target"));
  if (!target || !ok) return;

  const rttr::type targetType = Registry::TypeOf(*target);
  const std::string methodAt = JsonPointer::Child(pointer, "method");
  if (!targetType.is_valid()) {
    m_context.Error(JsonPointer::Child(pointer, "target"),
                    "the target's type is not registered for reflection, so it has no operations to call");
    return;
  }
  const std::string typeName = ContentTypes::SimpleName(targetType);
  const std::string& name = method->string();

  // Overloads in declaration order; the best fit wins, the first of equals.
  std::vector<Member> named;
  // Every method name is copied before a matching Member is moved away, and serves the spelling
  // suggestion if nothing matches.
  std::vector<std::string> allNames;
  for (Member& m : Registry::Methods(targetType)) {
    allNames.push_back(m.name);
    if (m.name == name) named.push_back(std::move(m));
  }
  if (named.empty()) {
    m_context.Error(methodAt, typeName + " has no operation " + ContentError::Quote(name) +
                                  NameSuggestion::DidYouMean(name, allNames));
    return;
  }
  // chosen points into named, which must not change from here on.
  const Member* chosen = nullptr;
  int best = 0;
  for (const Member& m : named) {
    int fit = 0;
    // Methods with two or more parameters keep a fit of 0 and cannot be chosen, whatever the
    // argument.
    if (kind == ArgumentKind::None)
      fit = m.parameterCount() == 0 ? 2 : 0;
    else if (m.parameterCount() == 1)
      fit = Fit(kind, m.parameterTypes().front(), ops);
    // The strict comparison drops a fit of 0 and keeps the earlier of equals. For a fixed int,
    // Set(long) then Set(int) scores 1 then 2 and takes Set(int), while Set(short) then Set(long)
    // scores 1 and 1 and takes Set(short).
    if (fit > best) {
      best = fit;
      chosen = &m;
    }
  }
  if (!chosen) {
    std::string takes;
    for (std::size_t i = 0; i < named.size(); ++i) takes += (i ? " or " : "") + Signature(named[i]);
    // The message points at the method when no argument was given, as there may be no "argument"
    // key to point at.
    m_context.Error(
        kind == ArgumentKind::None ? methodAt : argumentAt,
        typeName + "." + name + " takes " + takes + ", so it cannot be called with " + KindWords(kind, ops));
    return;
  }

  rttr::variant argument;
  if (fixed) {
    const std::string valueAt = JsonPointer::Child(argumentAt, "value");
    // The chosen method has exactly one parameter here, because a kind that carries a value fits
    // no other.
    const rttr::type parameter = chosen->parameterTypes().front();
    if (kind == ArgumentKind::Object) {
      Object* object = reader.ResolveObject(*fixed, valueAt);
      if (!object) return;
      argument = ObjectArgument(*object, parameter);
      if (!argument.is_valid()) {
        m_context.Error(valueAt, typeName + "." + name + " takes a " + ContentTypes::Label(parameter) +
                                     ", but the argument names " + ValueReader::Describe(*object));
        return;
      }
    } else {
      // The value is read as the parameter's type, not the kind's: a fixed int for a long
      // parameter is read as long.
      argument = reader.Read(parameter, *fixed, valueAt);
      if (!argument.is_valid()) return;
    }
  }
  // For the kinds "none" and "dynamic" the argument is still an empty variant, and the flag before
  // it tells the two apart.
  ops.addCall(list, *target, *chosen, kind == ArgumentKind::Dynamic, std::move(argument),
              typeName + "." + name);
}

}  // namespace engine::content
