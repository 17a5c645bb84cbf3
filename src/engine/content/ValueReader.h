#pragma once
// ValueReader: turns content values into values of reflected member types and writes them.
// Internal to the content loader.
//
// Value forms by member type:
//   bool                 true / false
//   integer types        whole numbers that fit the type (3 and 3.0; not 3.5)
//   float, double        finite numbers that fit the type
//   string               "text"
//   enums                the member's name, "Angry"
//   Vec2/Vec3/Quat/Color [x, y] / [x, y, z] / [x, y, z, w] / [r, g, b] or [r, g, b, a], or an object
//                        of their fields ({"x": 1, "z": 2}; fields left out keep their defaults)
//   lists                arrays of the element's form
//   plain records        objects of their authored fields
//   Handle<T>            {"ref": "<node id>"}, {"ref": "<node id>", "component": "<type>"},
//                        {"asset": "<file>#<name>"}, or null for none
//   template fields      {"template": "<file>"} or null for none
//   callback lists       arrays of persistent calls (see CallbackWiring.h)
// Only authored members may be set. Every problem is reported at its JSON pointer; a value that
// fails leaves the member as it was.
//
// Threading: main thread (it reads the registry and resolves objects).

#include <string>

#include "engine/content/BuildContext.h"
#include "engine/content/ContentValue.h"
#include "engine/reflection/Reflection.h"

namespace engine {
class Object;
}

namespace engine::content {

// Where fields are written: a live object (component or asset) or a plain record being built.
struct FieldTarget {
  Object* object = nullptr;
  rttr::variant* record = nullptr;
};

class ValueReader {
 public:
  explicit ValueReader(BuildContext& context) : m_context(context) {}

  // Writes each key of fields (an object) to the member of that name of type.
  void SetFields(FieldTarget target, const rttr::type& type, const ContentValue& fields,
                 const std::string& pointer);
  // A value of type made from value; an invalid variant after reporting.
  rttr::variant Read(const rttr::type& type, const ContentValue& value, const std::string& pointer);
  // The object a reference names ({"ref": ...} with optional "component", or {"asset": ...}); null
  // after reporting.
  Object* ResolveObject(const ContentValue& value, const std::string& pointer);
  // How a message names an object that a reference resolved to: node "managers", GameManager on
  // node "managers", asset "CoinsAmount" (IntScriptableData).
  static std::string Describe(Object& object);

 private:
  rttr::variant ReadInteger(const rttr::type& type, const ContentValue& value, const std::string& pointer);
  rttr::variant ReadFloat(const rttr::type& type, const ContentValue& value, const std::string& pointer);
  rttr::variant ReadEnum(const rttr::type& type, const ContentValue& value, const std::string& pointer);
  rttr::variant ReadRecord(const rttr::type& type, const ContentValue& value, const std::string& pointer);
  rttr::variant ReadReference(const rttr::type& type, const ContentValue& value, const std::string& pointer);
  rttr::variant ReadTemplate(const ContentValue& value, const std::string& pointer);
  rttr::variant ReadList(const rttr::type& type, const ContentValue& value, const std::string& pointer);
  void Expected(const std::string& pointer, const std::string& what, const rttr::type& type,
                const ContentValue& found);

  BuildContext& m_context;
};

}  // namespace engine::content
