#pragma once
// The program's run-time type information: one registry over RTTR that describes every component,
// asset and plain record type with its fields, properties, operations and markers. Content
// loading, callback wiring and the developer console all read this one registry.
//
// Modules: each library registers its types through one entry point (see Registration.h), called
// explicitly at start-up in a fixed order (RegisterAllTypes in the app). The registry keeps the
// modules in that order and each module's types in registration order, which is declaration
// order; RTTR itself promises neither.
//
// Members of a type, as Members() lists them: fields, then properties, then operations, each group
// in declaration order with inherited public members of registered base types first. "Field" and
// "property" are both RTTR properties; the registry tells them apart by the kind each was
// registered with. Base types are declared to the registry (Declare<T, Bases...>), not through
// RTTR's in-class macro, so engine classes stay free of RTTR; a member of a base is read and
// written through the base's own view of the object.
//
// Values cross the registry as rttr::variant; a type descriptor is an rttr::type and compares by
// exact type. Convert() turns a variant into a member's exact type without loss (RTTR itself will
// not set a float member from a double).
//
// Threading: registration runs once at start-up on the main thread; everything else is read-only
// afterwards and may be read from the main thread.

#include <rttr/type>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class ObjectRemap;
class Object;
class Asset;
}  // namespace engine

namespace engine::reflection {

// Metadata keys attached to types and members at registration.
enum class Meta {
  Module,      // type: the module's name (std::string)
  MemberKind,  // member: MemberKind
  Authored,    // member: true when content files may set it
  Help,        // member or type: help text (std::string)
  Range,       // member: ValueRange
  Markers,     // member: std::vector<rttr::variant>, the console's marker objects in declaration order
  MenuName,    // type: the authoring menu path (std::string)
  NoGetter,    // property: true for a write-only property (its registered getter must not be used)
  FullName,    // type: the dotted full name, namespace included (std::string)
};

enum class MemberKind { Field, Property, Method };

struct ValueRange {
  double min = 0;
  double max = 0;
};

// Module names. The console's discovery leaves out every module whose full name begins with one
// of these five prefixes (a case-sensitive prefix test): the engine's run-time modules, its editor
// modules, the bare engine name (which covers every engine package), and the language run time's
// two: its system library and the reflection run time's own types.
inline constexpr std::string_view kEngineRuntimeModulePrefix = "Engine.Runtime";
inline constexpr std::string_view kEngineEditorModulePrefix = "Engine.Editor";
inline constexpr std::string_view kEngineModulePrefix = "Engine";
inline constexpr std::string_view kSystemModulePrefix = "System";
inline constexpr std::string_view kRuntimeModulePrefix = "Rttr";
inline constexpr std::string_view kExcludedModulePrefixes[] = {kEngineRuntimeModulePrefix,
                                                               kEngineEditorModulePrefix, kEngineModulePrefix,
                                                               kSystemModulePrefix, kRuntimeModulePrefix};

struct Module {
  std::string name;
  std::vector<rttr::type> types;  // registration order
};

// One member of a type: a field, a property or an operation.
struct Member {
  MemberKind kind = MemberKind::Field;
  std::string name;
  rttr::type valueType = rttr::type::get<void>();  // field/property type; for an operation its return type
  rttr::type declaringType = rttr::type::get<void>();
  bool isStatic = false;
  bool canRead = false;
  bool canWrite = false;
  bool authored = false;
  rttr::property property = rttr::type::get<void>().get_property("");  // valid for fields and properties
  rttr::method method = rttr::type::get<void>().get_method("");        // valid for operations

  // Reads the member of a plain record instance (ignored for a static member). An invalid variant
  // when the member cannot be read.
  rttr::variant Get(rttr::instance instance) const;
  // The same on a live object (component or asset), viewed as the member's declaring type.
  rttr::variant Get(Object& object) const;
  // Converts value to the member's type and writes it. False when it cannot be written or the
  // value does not convert.
  bool Set(rttr::instance instance, rttr::variant value) const;
  bool Set(Object& object, rttr::variant value) const;
  // Calls an operation with the given arguments (converted to the parameter types). An invalid
  // variant when the call cannot be made (wrong argument count or kinds); a void operation gives a
  // valid empty variant.
  rttr::variant Invoke(rttr::instance instance, std::vector<rttr::variant> args = {}) const;
  rttr::variant Invoke(Object& object, std::vector<rttr::variant> args = {}) const;
  std::size_t parameterCount() const;
  std::vector<rttr::type> parameterTypes() const;

  // Marker objects of this member (the console's debuggable markers), in declaration order.
  std::vector<rttr::variant> Markers() const;
  std::optional<std::string> Help() const;
  std::optional<ValueRange> Range() const;
};

class Registry {
 public:
  static const std::vector<Module>& Modules();
  static const Module* FindModule(std::string_view name);

  // By full name ("ZelvoGames.Internal.DataBank.EventListener") or, when unique, by simple name
  // ("EventListener"). An invalid type when there is none; *ambiguous lists the candidates when a
  // simple name matches several.
  static rttr::type FindType(std::string_view name, std::vector<std::string>* ambiguous = nullptr);
  // The module a type was registered in ("" for types registered outside any module).
  static std::string ModuleOf(const rttr::type& type);
  static std::string FullName(const rttr::type& type);

  // Fields, properties and operations in the order described at the top of this file.
  static std::vector<Member> Members(const rttr::type& type);
  static std::vector<Member> Fields(const rttr::type& type);
  static std::vector<Member> Properties(const rttr::type& type);
  static std::vector<Member> Methods(const rttr::type& type);
  static std::optional<Member> FindMember(const rttr::type& type, std::string_view name);

  // Objects: registered component and asset types know how to make themselves and how to view a
  // live object as an instance of its exact registered type.
  static std::unique_ptr<Component> CreateComponent(const rttr::type& type);
  static std::unique_ptr<Asset> CreateAsset(const rttr::type& type);
  // The registered type of a live object (its most derived registered type); invalid when unknown.
  static rttr::type TypeOf(const Object& object);
  // An instance that member accessors accept; empty when the object's type is not registered.
  static rttr::instance InstanceOf(Object& object);
  // True when object is of type (or derived from it).
  static bool IsA(const Object& object, const rttr::type& type);

  // Turns value into exactly target: integer kinds take only whole values that fit (3.0 → 3, but
  // not 3.5 or 1e12), float takes the nearest float of any finite value in its range (a content
  // file's 0.1 is a double), enums convert from their member names, the rest must already be of
  // the target type. Returns false and leaves value as it was otherwise.
  static bool Convert(rttr::variant& value, const rttr::type& target);
  // A readable text form of a value (numbers, text, vectors, enums by name, lists).
  static std::string ToText(const rttr::variant& value);

  // Value shapes the content loader and the console need to build values of a member's type.
  // References: a Handle<T> field; make() builds one from an object (null when it is no T).
  struct ReferenceOps {
    rttr::type target = rttr::type::get<void>();
    std::function<rttr::variant(Object*)> make;
    std::function<Object*(const rttr::variant&)> get;
  };
  // Lists: a std::vector<E> field.
  struct ListOps {
    rttr::type element = rttr::type::get<void>();
    std::function<rttr::variant()> makeEmpty;
    std::function<bool(rttr::variant& list, rttr::variant element)> append;  // element converted first
  };
  // Callback lists: a CallbackList<Args...> field. addCall wires one persistent call: invoke the
  // operation on target, with either the list's own argument (passDynamic) or fixedArgument.
  struct CallbackListOps {
    std::vector<rttr::type> arguments;  // the list's own argument types (empty or one)
    std::function<void(rttr::variant& list, Object& target, const Member& operation, bool passDynamic,
                       rttr::variant fixedArgument, std::string label)>
        addCall;
    // Points the list's targets inside a copied tree at the copy.
    std::function<void(rttr::variant& list, const ObjectRemap& remap)> remap;
  };
  static const ReferenceOps* ReferenceOf(const rttr::type& type);
  static const ListOps* ListOf(const rttr::type& type);
  static const CallbackListOps* CallbackListOf(const rttr::type& type);
  static void AddReferenceOps(const rttr::type& type, ReferenceOps ops);
  static void AddListOps(const rttr::type& type, ListOps ops);
  static void AddCallbackListOps(const rttr::type& type, CallbackListOps ops);
  // After a copy: every registered Handle and callback-list field of the component that points
  // into the copied tree is pointed at the copy. Installed as the node copy hook.
  static void RemapReferences(Component& copy, const ObjectRemap& remap);

  // Plain records (not objects) that content can build: default-construct then set fields.
  static rttr::variant CreateRecord(const rttr::type& type);
  static void AddRecordFactory(const rttr::type& type, std::function<rttr::variant()> make);

  // Registered base types, nearest first (as declared).
  static std::vector<rttr::type> BasesOf(const rttr::type& type);
  static bool DerivesFrom(const rttr::type& type, const rttr::type& base);

  // Internal, for Registration.h.
  struct ObjectOps {
    std::function<std::unique_ptr<Component>()> createComponent;  // empty for abstract types
    std::function<std::unique_ptr<Asset>()> createAsset;
    std::function<bool(const Object&)> is;
    std::function<rttr::instance(Object&)> instance;
  };
  static void BeginModule(std::string name);
  static void EndModule();
  static void AddType(const rttr::type& type, std::string fullName, std::vector<rttr::type> bases,
                      const std::type_info* cppType);
  static void AddObjectOps(const rttr::type& type, ObjectOps ops);
  static void SetAssetFactory(const rttr::type& type, std::function<std::unique_ptr<Asset>()> make);
  // Every registered type with object operations (components and assets), any order.
  static std::vector<rttr::type> ObjectTypes();
  // Clears module bookkeeping (tests registering their own modules); RTTR's types stay.
  static void ResetModulesForTests();
};

}  // namespace engine::reflection
