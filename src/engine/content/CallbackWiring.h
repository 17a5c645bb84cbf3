#pragma once
// CallbackWiring: wires the persistent calls of a callback-list field from content. Internal to
// the content loader.
//
//   "onWin": [ { "target": { "ref": "managers", "component": "GameManager" },
//                "method": "OnLevelWin" },
//              { "target": { "asset": "data/values.json#CoinsAmount" },
//                "method": "Add", "argument": { "kind": "int", "value": 5 } } ]
//
// Argument kinds: "none" (the default: the operation takes no parameter), "dynamic" (the
// operation takes the list's own argument), "bool", "int", "float", "string" (a fixed value of
// that kind) and "object" (a fixed reference, written like a field's). Each call is checked when
// the file loads: the operation must exist on the target's type with a parameter list that fits
// the kind; overloads are chosen by that fit. Calls are wired in file order, labelled
// "Type.Operation".
//
// Threading: main thread.

#include <string>

#include "engine/content/BuildContext.h"
#include "engine/content/ContentValue.h"
#include "engine/reflection/Reflection.h"

namespace engine::content {

class CallbackWiring {
 public:
  explicit CallbackWiring(BuildContext& context) : m_context(context) {}

  // Adds every call of calls (an array) to list, a value of a callback-list type with ops.
  void Wire(const reflection::Registry::CallbackListOps& ops, rttr::variant& list, const ContentValue& calls,
            const std::string& pointer);

 private:
  void WireOne(const reflection::Registry::CallbackListOps& ops, rttr::variant& list,
               const ContentValue& call, const std::string& pointer);

  BuildContext& m_context;
};

}  // namespace engine::content
