// The data bank as content files and the console see it through the reflection registry: every
// component and asset found by name and made by type, members (inherited ones included) written
// through the registry taking effect on live objects, callback lists wired through the registry
// relaying, typed operations callable by their exact overload, and the module in declaration order.

#include "databank/DataBankTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "SceneFixture.h"
#include "databank/assets/BoolScriptableData.h"
#include "databank/assets/FloatScriptableData.h"
#include "databank/assets/IntScriptableData.h"
#include "databank/assets/QuaternionScriptableData.h"
#include "databank/assets/ScriptableEvent.h"
#include "databank/assets/StringScriptableData.h"
#include "databank/assets/TypedScriptableEvents.h"
#include "databank/assets/Vector2ScriptableData.h"
#include "databank/assets/Vector3ScriptableData.h"
#include "databank/core/DataProvider.h"
#include "databank/core/EventProvider.h"
#include "databank/listeners/BoolDataListener.h"
#include "databank/listeners/BoolScriptableDataListener.h"
#include "databank/listeners/EventListener.h"
#include "databank/listeners/RawScriptableDataListener.h"
#include "databank/listeners/RawScriptableEventListener.h"
#include "databank/listeners/ScriptableEventListener.h"
#include "databank/listeners/TypedDataListeners.h"
#include "databank/listeners/TypedEventListeners.h"
#include "databank/listeners/TypedScriptableDataListeners.h"
#include "databank/listeners/TypedScriptableEventListeners.h"
#include "databank/listeners/Vector2ScriptableDataListener.h"
#include "databank/listeners/Vector2ScriptableEventListener.h"
#include "databank/listeners/Vector3ScriptableDataListener.h"
#include "databank/listeners/Vector3ScriptableEventListener.h"
#include "databank/services/UpdateProxy.h"
#include "databank/text/TextDataLink.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Subscription.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "engine/reflection/Reflection.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

using engine::reflection::Member;
using engine::reflection::MemberKind;
using engine::reflection::Meta;
using engine::reflection::Registry;
using Testing::SceneTest;

// Serves both as the name the module is looked up by and as the prefix of its types' full names.
constexpr std::string_view kModule = "ZelvoGames.Internal.DataBank";

// Turns "IntScriptableData" into "ZelvoGames.Internal.DataBank.IntScriptableData".
std::string FullName(std::string_view simpleName) {
  return std::string(kModule) + "." + std::string(simpleName);
}

// A component or asset type as content names it, with the menu entry it should carry and the
// member that shows its chain of bases is complete (the source field of a listener, the starting
// value or payload of an asset; most of them inherited).
struct ObjectType {
  rttr::type type;
  std::string simpleName;
  std::string keyMember;
  std::string menuName;  // empty for a type offered in no menu
  bool component;
  // Lets the test check a made object against the C++ type itself, independent of what the
  // registry says. It points to a type_info object, which lives as long as the program.
  const std::type_info* cppType;
};

// Fills a row from the C++ type, so just the two names that content uses are typed by hand. A type
// that does not derive from Component is taken to be an asset.
template <class T>
ObjectType Of(std::string simpleName, std::string keyMember) {
  std::string menu;
  // The expected menu entry is read from the type's own MenuName() and therefore follows it when
  // it changes. A type without that function keeps the empty text, which means that the registry
  // must hold no menu entry for it.
  if constexpr (requires { T::MenuName(); }) menu = std::string(T::MenuName());
  return {rttr::type::get<T>(),
          std::move(simpleName),
          std::move(keyMember),
          std::move(menu),
          std::is_base_of_v<engine::Component, T>,
          &typeid(T)};
}

// A new component or asset type is covered by the lookup test only once it has a row here. The key
// member should be one that proves the base chain. The event without a payload has no
// m_eventValue, so it uses UseNameAsKey instead.
std::vector<ObjectType> ObjectTypes() {
  return {
      Of<BoolScriptableData>("BoolScriptableData", "m_editorValue"),
      Of<IntScriptableData>("IntScriptableData", "m_editorValue"),
      Of<FloatScriptableData>("FloatScriptableData", "m_editorValue"),
      Of<StringScriptableData>("StringScriptableData", "m_editorValue"),
      Of<Vector2ScriptableData>("Vector2ScriptableData", "m_editorValue"),
      Of<Vector3ScriptableData>("Vector3ScriptableData", "m_editorValue"),
      Of<QuaternionScriptableData>("QuaternionScriptableData", "m_editorValue"),
      Of<ScriptableEvent<>>("ScriptableEvent", "UseNameAsKey"),
      Of<BoolScriptableEvent>("BoolScriptableEvent", "m_eventValue"),
      Of<IntScriptableEvent>("IntScriptableEvent", "m_eventValue"),
      Of<FloatScriptableEvent>("FloatScriptableEvent", "m_eventValue"),
      Of<StringScriptableEvent>("StringScriptableEvent", "m_eventValue"),
      Of<Vector2ScriptableEvent>("Vector2ScriptableEvent", "m_eventValue"),
      Of<Vector3ScriptableEvent>("Vector3ScriptableEvent", "m_eventValue"),
      Of<QuaternionScriptableEvent>("QuaternionScriptableEvent", "m_eventValue"),
      Of<BoolDataListener>("BoolDataListener", "dataName"),
      Of<IntDataListener>("IntDataListener", "dataName"),
      Of<FloatDataListener>("FloatDataListener", "dataName"),
      Of<DoubleDataListener>("DoubleDataListener", "dataName"),
      Of<StringDataListener>("StringDataListener", "dataName"),
      Of<Vector2DataListener>("Vector2DataListener", "dataName"),
      Of<Vector3DataListener>("Vector3DataListener", "dataName"),
      Of<QuaternionDataListener>("QuaternionDataListener", "dataName"),
      Of<EventListener>("EventListener", "eventName"),
      Of<BoolEventListenerBase>("BoolEventListenerBase", "eventName"),
      Of<IntEventListenerBase>("IntEventListenerBase", "eventName"),
      Of<FloatEventListenerBase>("FloatEventListenerBase", "eventName"),
      Of<DoubleEventListenerBase>("DoubleEventListenerBase", "eventName"),
      Of<StringEventListenerBase>("StringEventListenerBase", "eventName"),
      Of<Vector2EventListenerBase>("Vector2EventListenerBase", "eventName"),
      Of<Vector3EventListenerBase>("Vector3EventListenerBase", "eventName"),
      Of<QuaternionEventListenerBase>("QuaternionEventListenerBase", "eventName"),
      Of<BoolScriptableDataListener>("BoolScriptableDataListener", "m_data"),
      Of<IntScriptableDataListener>("IntScriptableDataListener", "m_data"),
      Of<FloatScriptableDataListener>("FloatScriptableDataListener", "m_data"),
      Of<StringScriptableDataListener>("StringScriptableDataListener", "m_data"),
      Of<Vector2ScriptableDataListener>("Vector2ScriptableDataListener", "m_data"),
      Of<Vector3ScriptableDataListener>("Vector3ScriptableDataListener", "m_data"),
      Of<QuaternionScriptableDataListener>("QuaternionScriptableDataListener", "m_data"),
      Of<BoolScriptableEventListener>("BoolScriptableEventListener", "m_event"),
      Of<IntScriptableEventListener>("IntScriptableEventListener", "m_event"),
      Of<FloatScriptableEventListener>("FloatScriptableEventListener", "m_event"),
      Of<StringScriptableEventListener>("StringScriptableEventListener", "m_event"),
      Of<Vector2ScriptableEventListener>("Vector2ScriptableEventListener", "m_event"),
      Of<Vector3ScriptableEventListener>("Vector3ScriptableEventListener", "m_event"),
      Of<QuaternionScriptableEventListener>("QuaternionScriptableEventListener", "m_event"),
      Of<RawScriptableDataListener>("RawScriptableDataListener", "m_data"),
      Of<RawScriptableEventListener>("RawScriptableEventListener", "m_event"),
      Of<ScriptableEventListener>("ScriptableEventListener", "m_event"),
      Of<TextDataLink>("TextDataLink", "data"),
      Of<UpdateProxy>("UpdateProxy", "OnUpdate"),
  };
}

// Looks a type up by name. Since it returns a value it cannot use ASSERT, so an unknown name is
// recorded as a failure and the invalid type is passed on to the caller.
rttr::type Type(std::string_view name) {
  rttr::type type = Registry::FindType(name);
  EXPECT_TRUE(type.is_valid()) << name;
  return type;
}

// Works like Type: a missing member marks the test as failed and yields a default Member, so the
// caller still has an object to work with.
Member MemberOf(std::string_view typeName, std::string_view memberName) {
  std::optional<Member> member = Registry::FindMember(Type(typeName), memberName);
  EXPECT_TRUE(member.has_value()) << typeName << "." << memberName;
  return member.value_or(Member{});
}

// The overload of an operation whose parameters are exactly the types of args.
std::optional<Member> Operation(const rttr::type& type, std::string_view name,
                                const std::vector<rttr::variant>& args) {
  for (Member& m : Registry::Methods(type)) {
    // The count is compared first, which keeps the index into parameters below within range.
    if (m.name != name || m.parameterCount() != args.size()) continue;
    std::vector<rttr::type> parameters = m.parameterTypes();
    bool exact = true;
    // Types must match without conversion. FloatScriptableData shows why: its Multiply is called
    // with an int 3 and with 0.5f, and a looser match could pick the wrong overload for either.
    for (std::size_t i = 0; i < args.size(); ++i) exact = exact && parameters[i] == args[i].get_type();
    if (exact) return m;
  }
  // No overload fits, which callers check before they use the result.
  return std::nullopt;
}

// Wires one persistent call into a callback list member of owner, the way a scene file does.
void Wire(engine::Object& owner, const Member& list, engine::Object& target, const Member& operation,
          bool passDynamic, rttr::variant fixedArgument = {}) {
  // An ASSERT in this helper leaves the helper alone, not the test that called it. The failure is
  // still recorded.
  const Registry::CallbackListOps* ops = Registry::CallbackListOf(list.valueType);
  ASSERT_NE(ops, nullptr) << list.name << " is no callback list the registry can wire";
  // The list is taken out as a variant, extended by one call and stored again with Set. The last
  // step belongs to the change: it hands the extended list back to the owner.
  rttr::variant value = list.Get(owner);
  ASSERT_TRUE(value.is_valid());
  // With passDynamic the operation receives the value the event carries, as when a listener relays
  // 12 into SetValue. Without it the operation receives fixedArgument, such as the 2 given to Add
  // in the event listener test.
  ops->addCall(value, target, operation, passDynamic, std::move(fixedArgument), list.name);
  ASSERT_TRUE(list.Set(owner, std::move(value)));
}

// The field's type decides which objects fit, so the result can be an invalid variant for an
// object of another type. The raw listener test relies on that.
rttr::variant ReferenceTo(const Member& field, engine::Object& object) {
  const Registry::ReferenceOps* ops = Registry::ReferenceOf(field.valueType);
  EXPECT_NE(ops, nullptr) << field.name << " holds no reference the registry can make";
  return ops ? ops->make(&object) : rttr::variant();
}

// Whether content can build a value of this type at all.
bool ContentCanBuild(const rttr::type& type) {
  // Numbers and bools count as arithmetic. What is not a plain value must be a reference, a list,
  // a callback list or a record. Records are tried last because that check creates one to see
  // whether it is possible.
  return type.is_arithmetic() || type == rttr::type::get<std::string>() || type.is_enumeration() ||
         Registry::ReferenceOf(type) || Registry::ListOf(type) || Registry::CallbackListOf(type) ||
         Registry::CreateRecord(type).is_valid();
}

// The helpers below follow the order of a real load: create by name, set the fields, then activate
// or enable. Tests that break this order would start an object with its default fields.
class DataBankTypesTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Runs before every test of this class, so within one process the registration has to stand
    // being called again.
    RegisterDataBankTypes();
  }

  // Makes a component by its registered name on a new inactive node, lets configure set it up
  // through the registry, then activates the node, as a scene load does.
  template <class Configure>
  engine::Component& Place(std::string_view typeName, Configure&& configure) {
    // This object is a pattern that lasts until the function returns. The node gets a copy of it,
    // so configure must work on the copy, and the returned reference is to the copy owned by the
    // node.
    std::unique_ptr<engine::Component> made = Registry::CreateComponent(Type(typeName));
    EXPECT_NE(made, nullptr) << typeName;
    engine::Node& node = NewNode(std::string(typeName));
    // The node has to be inactive before the component is added. On an active node the listener
    // could start before configure has given it a source and callbacks.
    node.SetActive(false);
    engine::Component& component = node.AddComponentCopy(*made);
    configure(component);
    node.SetActive(true);
    return component;
  }

  // Makes an asset by its registered name and names it, as loading does before setting its fields.
  template <class T>
  static std::unique_ptr<T> Make(std::string_view typeName, std::string name) {
    std::unique_ptr<engine::Asset> made = Registry::CreateAsset(Type(typeName));
    // The cast also accepts a base of the made type and gives null for a wrong type or for a null
    // pointer. Ownership stays with made until the cast has succeeded, so a mismatch still
    // destroys the object.
    T* typed = dynamic_cast<T*>(made.get());
    EXPECT_NE(typed, nullptr) << typeName;
    if (!typed) return nullptr;
    // Gives up ownership just before asset takes the same object, so that exactly one pointer
    // deletes it.
    made.release();
    std::unique_ptr<T> asset(typed);
    asset->SetName(std::move(name));
    return asset;
  }

  // The same, then sets its authored starting value through the registry and enables it.
  template <class T>
  static std::unique_ptr<T> Asset(std::string_view typeName, std::string name, rttr::variant editorValue) {
    std::unique_ptr<T> asset = Make<T>(typeName, std::move(name));
    if (!asset) return nullptr;
    // The member is looked up by the registered name and not through T, so T may be a base class
    // such as ScriptableDataBase. It must be set before OnEnabled, which makes the starting value
    // the live one.
    EXPECT_TRUE(MemberOf(typeName, "m_editorValue").Set(*asset, std::move(editorValue)));
    asset->OnEnabled();
    return asset;
  }
};

TEST_F(DataBankTypesTest, FindsEveryComponentAndAssetByBothNamesAndMakesIt) {
  for (const ObjectType& type : ObjectTypes()) {
    SCOPED_TRACE(type.simpleName);
    // The simple and the full name must lead to one type, and the type must lead back to its full
    // name.
    EXPECT_EQ(Registry::FindType(type.simpleName), type.type);
    EXPECT_EQ(Registry::FindType(FullName(type.simpleName)), type.type);
    EXPECT_EQ(Registry::FullName(type.type), FullName(type.simpleName));
    EXPECT_EQ(Registry::ModuleOf(type.type), kModule);
    EXPECT_TRUE(Registry::DerivesFrom(
        type.type, type.component ? rttr::type::get<engine::Component>() : rttr::type::get<engine::Asset>()));

    // Held as the common base so that the checks after creation are the same for components and
    // assets.
    std::unique_ptr<engine::Object> made;
    if (type.component)
      made = Registry::CreateComponent(type.type);
    else
      made = Registry::CreateAsset(type.type);
    ASSERT_NE(made, nullptr);
    // Dereferencing gives the type of the object itself, so a factory registered for a base or a
    // neighbouring type would fail here.
    EXPECT_EQ(typeid(*made), *type.cppType);
    EXPECT_EQ(Registry::TypeOf(*made), type.type);
    // Readable only when the member's declaring type is a true base: a wrong or missing base in
    // the chain hides the member or cannot view the object as its declaring type.
    std::optional<Member> key = Registry::FindMember(type.type, type.keyMember);
    ASSERT_TRUE(key.has_value()) << type.keyMember;
    EXPECT_TRUE(key->Get(*made).is_valid()) << type.keyMember;

    rttr::variant menu = type.type.get_metadata(Meta::MenuName);
    if (type.menuName.empty()) {
      EXPECT_FALSE(menu.is_valid());
    } else {
      // A hard check, because get_value expects exactly the stored type.
      ASSERT_TRUE(menu.is_type<std::string>());
      EXPECT_EQ(menu.get_value<std::string>(), type.menuName);
    }
  }
}

// Order matters to whoever lists the module, so the start is compared name by name and the rest by
// samples. In the exact part a template base such as ScriptableData<int> stands right before the
// type built on it.
TEST_F(DataBankTypesTest, ModuleListsItsTypesInDeclarationOrder) {
  const engine::reflection::Module* module = Registry::FindModule(kModule);
  ASSERT_NE(module, nullptr);
  std::vector<std::string> names;
  for (const rttr::type& type : module->types) names.push_back(Registry::FullName(type));

  const std::vector<std::string> first = {
      FullName("Key"),
      FullName("AnyValue"),
      FullName("ReferenceBase"),
      FullName("ScriptableDataBase"),
      FullName("ScriptableData<bool>"),
      FullName("BoolScriptableData"),
      FullName("ScriptableData<int>"),
      FullName("IntScriptableData"),
  };
  // Keeps begin() + first.size() below from running past the end when too few types are
  // registered.
  ASSERT_GE(names.size(), first.size());
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + first.size()), first);

  // Then the families in turn: key handles, event assets, listeners, the text link, utilities.
  auto at = [&names](std::string_view simpleName) {
    auto it = std::find(names.begin(), names.end(), FullName(simpleName));
    EXPECT_NE(it, names.end()) << simpleName;
    return it - names.begin();
  };
  // Samples one type of a family against one of the next. A change of order inside a family, after
  // the eight names above, goes unnoticed.
  EXPECT_LT(at("QuaternionScriptableData"), at("BoolDataAccessor"));
  EXPECT_LT(at("QuaternionEventAccessor"), at("BaseScriptableEvent"));
  EXPECT_LT(at("QuaternionScriptableEvent"), at("BoolDataListener"));
  EXPECT_LT(at("ScriptableEventListener"), at("TextDataLink"));
  EXPECT_LT(at("TextDataLink"), at("UpdateProxy"));

  for (const rttr::type& type : module->types) EXPECT_EQ(Registry::ModuleOf(type), kModule);
}

// Looks members up on the final type even where a base declares them, since content and console
// name just the final type.
TEST_F(DataBankTypesTest, TypesShowTheirInheritedMembers) {
  struct Case {
    const char* type;
    const char* member;
    MemberKind kind;
    // True for a member that content may set. It does not follow from the kind: "enabled" is a
    // property and authored, while OnUpdate of UpdateProxy is a field and is not.
    bool authored;
  };
  const Case cases[] = {
      {"IntScriptableData", "UseNameAsKey", MemberKind::Field, true},
      {"IntScriptableData", "SaveRuntimeEditorChanges", MemberKind::Field, true},
      {"IntScriptableData", "AllowChangesInDrawer", MemberKind::Field, true},
      {"IntScriptableData", "m_editorValue", MemberKind::Field, true},
      {"IntScriptableData", "Value", MemberKind::Property, false},
      {"IntScriptableData", "KeyName", MemberKind::Property, false},
      {"QuaternionScriptableEvent", "m_eventValue", MemberKind::Field, true},
      {"QuaternionScriptableEvent", "UseNameAsKey", MemberKind::Field, true},
      {"ScriptableEvent", "Invoke", MemberKind::Method, false},
      {"DoubleDataListener", "dataName", MemberKind::Field, true},
      {"DoubleDataListener", "OnValueChange", MemberKind::Field, true},
      {"BoolDataListener", "enabled", MemberKind::Property, true},
      {"StringEventListenerBase", "eventName", MemberKind::Field, true},
      {"StringEventListenerBase", "Invoke", MemberKind::Method, false},
      {"Vector3ScriptableDataListener", "m_data", MemberKind::Field, true},
      {"Vector3ScriptableDataListener", "OnZChanged", MemberKind::Field, true},
      {"Vector2ScriptableEventListener", "m_event", MemberKind::Field, true},
      {"Vector2ScriptableEventListener", "OnInvokedWithY", MemberKind::Field, true},
      {"IntDataAccessor", "dataKey", MemberKind::Field, true},
      {"EventAccessor", "eventKey", MemberKind::Field, true},
      {"QuaternionEventAccessor", "eventKey", MemberKind::Field, true},
      {"UpdateProxy", "OnUpdate", MemberKind::Field, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.member);
    std::optional<Member> member = Registry::FindMember(Type(c.type), c.member);
    ASSERT_TRUE(member.has_value());
    EXPECT_EQ(member->kind, c.kind);
    EXPECT_EQ(member->authored, c.authored);
  }
}

// Walks the registry rather than a list, so a new type or field of the module is covered without a
// change here.
TEST_F(DataBankTypesTest, ContentCanBuildEveryAuthoredFieldOfTheModule) {
  const engine::reflection::Module* module = Registry::FindModule(kModule);
  ASSERT_NE(module, nullptr);
  for (const rttr::type& type : module->types)
    for (const Member& m : Registry::Members(type)) {
      // Methods hold no value to build, and a member not marked as authored, such as UpdateProxy's
      // OnUpdate, is not expected from content.
      if (m.kind == MemberKind::Method || !m.authored) continue;
      // Soft checks, so that a single run names all the fields that fail.
      EXPECT_TRUE(m.canWrite) << Registry::FullName(type) << "." << m.name;
      EXPECT_TRUE(ContentCanBuild(m.valueType))
          << Registry::FullName(type) << "." << m.name << " of type " << m.valueType.get_name();
    }
}

TEST_F(DataBankTypesTest, AssetMembersWrittenThroughTheRegistryTakeEffect) {
  std::unique_ptr<IntScriptableData> coins = Make<IntScriptableData>("IntScriptableData", "Coins");
  ASSERT_NE(coins, nullptr);
  // Has to be set before OnEnabled, which decides the key the value is stored under. Switched off,
  // the object itself is the key and the name "Coins" leads nowhere.
  EXPECT_TRUE(MemberOf("IntScriptableData", "UseNameAsKey").Set(*coins, false));
  EXPECT_TRUE(MemberOf("IntScriptableData", "m_editorValue").Set(*coins, 7.0))
      << "a content file's 7 arrives as a double";
  coins->OnEnabled();

  int value = 0;
  EXPECT_TRUE(DataProvider<int>::TryGetValue(Key::ForObject(*coins), value));
  EXPECT_EQ(value, 7);
  EXPECT_FALSE(DataProvider<int>::TryGetValue("Coins", value)) << "the asset is its own key now";
  // Reads back as an int, so the double 7.0 was converted when it was stored and not merely kept.
  EXPECT_EQ(MemberOf("IntScriptableData", "m_editorValue").Get(*coins).get_value<int>(), 7);
  EXPECT_EQ(MemberOf("IntScriptableData", "Value").Get(*coins).get_value<int>(), 7);
  EXPECT_EQ(MemberOf("IntScriptableData", "KeyName").Get(*coins).get_value<std::string>(), "Coins");

  std::unique_ptr<FloatScriptableEvent> hit = Make<FloatScriptableEvent>("FloatScriptableEvent", "Hit");
  ASSERT_NE(hit, nullptr);
  // The payload arrives as a double and must reach the listener as the float 0.5f.
  EXPECT_TRUE(MemberOf("FloatScriptableEvent", "m_eventValue").Set(*hit, 0.5));
  std::vector<float> heard;
  // The subscription is kept in a variable so that it lasts through the call below. It is declared
  // after heard, so it ends before the vector its handler refers to.
  engine::Subscription listening = hit->Listen([&heard](float v) { heard.push_back(v); });
  // An empty argument list picks the Invoke without parameters, which sends the authored payload.
  std::optional<Member> invoke = Operation(Type("FloatScriptableEvent"), "Invoke", {});
  ASSERT_TRUE(invoke.has_value()) << "the argument-less Invoke of BaseScriptableEvent";
  // Validity tells that the call was carried out. What it did is checked through heard.
  EXPECT_TRUE(invoke->Invoke(*hit).is_valid());
  EXPECT_EQ(heard, std::vector<float>{0.5f});
}

TEST_F(DataBankTypesTest, EventListenerWiredThroughTheRegistryRunsItsCallbacks) {
  std::unique_ptr<IntScriptableData> wins = Asset<IntScriptableData>("IntScriptableData", "Wins", 0);
  ASSERT_NE(wins, nullptr);
  // The 1 is there for its type, to find the overload that takes an int. The amount added later is
  // the 2 given to Wire.
  std::optional<Member> add = Operation(Type("IntScriptableData"), "Add", {1});
  ASSERT_TRUE(add.has_value());

  engine::Component& listener = Place("EventListener", [&](engine::Component& c) {
    // The listener's source is a small record and not a plain text. It is created, filled and then
    // stored in the component as a whole, so the key must be set before the record is handed over.
    rttr::variant handle = Registry::CreateRecord(Type("EventAccessor"));
    ASSERT_TRUE(
        MemberOf("EventAccessor", "eventKey").Set(rttr::instance(handle), std::string("OnPlayerWin")));
    ASSERT_TRUE(MemberOf("EventListener", "eventName").Set(c, handle));
    // The event carries no value, so the call uses its fixed argument 2.
    Wire(c, MemberOf("EventListener", "OnInvoked"), *wins, *add, false, 2);
  });
  // Reads the C++ field directly, to show that the registry wrote the listener's real member and
  // not a copy.
  EXPECT_EQ(static_cast<EventListener&>(listener).eventName.eventKey, "OnPlayerWin");

  // The count goes 0, 2, 4. The first step raises the event by its key, the second through the
  // listener's own Invoke.
  EventProvider<>::Invoke("OnPlayerWin");
  EXPECT_EQ(wins->Value(), 2);
  EXPECT_TRUE(MemberOf("EventListener", "Invoke").Invoke(listener).is_valid());
  EXPECT_EQ(wins->Value(), 4) << "Invoke raises the event, which reaches the listener itself";
}

TEST_F(DataBankTypesTest, KeyDataListenerWiredThroughTheRegistryRelaysIntoATemplateBaseOperation) {
  std::unique_ptr<IntScriptableData> shown = Asset<IntScriptableData>("IntScriptableData", "Shown", 0);
  ASSERT_NE(shown, nullptr);
  // Looks for an operation that a template base declares. It fails if the registry does not link
  // IntScriptableData to ScriptableData<int>.
  std::optional<Member> setValue = Operation(Type("IntScriptableData"), "SetValue", {1});
  ASSERT_TRUE(setValue.has_value()) << "SetValue belongs to ScriptableData<int>";

  Place("IntDataListener", [&](engine::Component& c) {
    rttr::variant handle = Registry::CreateRecord(Type("IntDataAccessor"));
    ASSERT_TRUE(MemberOf("IntDataAccessor", "dataKey").Set(rttr::instance(handle), std::string("Coins")));
    ASSERT_TRUE(MemberOf("IntDataListener", "dataName").Set(c, handle));
    // Passes the changed value on, so "Shown" follows "Coins" although the asset itself knows
    // nothing of that key.
    Wire(c, MemberOf("IntDataListener", "OnValueChange"), *shown, *setValue, true);
  });

  DataProvider<int>::SetValue("Coins", 12);
  EXPECT_EQ(shown->Value(), 12);
}

TEST_F(DataBankTypesTest, RawListenerWiredThroughTheRegistryPassesTheUntypedValue) {
  std::unique_ptr<IntScriptableData> score = Asset<IntScriptableData>("IntScriptableData", "Score", 1);
  std::unique_ptr<StringScriptableData> label =
      Asset<StringScriptableData>("StringScriptableData", "Label", std::string("-"));
  ASSERT_NE(score, nullptr);
  ASSERT_NE(label, nullptr);
  // The argument's type must be AnyValue itself, which is what the raw listener hands on.
  std::optional<Member> fromObject = Operation(Type("StringScriptableData"), "FromObject", {AnyValue()});
  ASSERT_TRUE(fromObject.has_value());

  Place("RawScriptableDataListener", [&](engine::Component& c) {
    const Member data = MemberOf("RawScriptableDataListener", "m_data");
    // Has the same name as the data asset, so the refusal below can only come from its type.
    IntScriptableEvent event("Score");
    EXPECT_FALSE(ReferenceTo(data, event).is_valid()) << "m_data takes only data assets";
    ASSERT_TRUE(data.Set(c, ReferenceTo(data, *score)));
    Wire(c, MemberOf("RawScriptableDataListener", "m_event"), *label, *fromObject, true);
  });

  // The int 13 leaves the score asset, travels through the listener as an AnyValue and is stored
  // in the label as the text "13".
  score->SetValue(13);
  EXPECT_EQ(label->Value(), "13");
}

TEST_F(DataBankTypesTest, TypedOperationsRunByTheirExactOverload) {
  using engine::Vec2;
  using engine::Vec3;
  // The type of each variant is part of the case: args select the overload, and expected must
  // match the result in type as well as in value.
  struct Case {
    const char* asset;
    rttr::variant start;
    const char* operation;
    std::vector<rttr::variant> args;
    rttr::variant expected;
  };
  const Case cases[] = {
      {"IntScriptableData", 5, "Add", {-2}, 3},
      {"IntScriptableData", 5, "Multiply", {3}, 15},
      {"FloatScriptableData", 1.5f, "Multiply", {3}, 4.5f},
      {"FloatScriptableData", 1.5f, "Multiply", {0.5f}, 0.75f},
      {"FloatScriptableData", 1.5f, "Add", {0.25f}, 1.75f},
      {"BoolScriptableData", false, "Toggle", {}, true},
      {"StringScriptableData", std::string("a"), "Concatenate", {std::string("b")}, std::string("ab")},
      {"Vector2ScriptableData", Vec2(1, 2), "Multiply", {Vec2(3, 4)}, Vec2(3, 8)},
      {"Vector3ScriptableData", Vec3(1, 2, 3), "Add", {Vec3(1, 1, 1)}, Vec3(2, 3, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.asset) + "." + c.operation + " with " +
                 (c.args.empty() ? std::string("nothing") : Registry::ToText(c.args.front())));
    // The rows use different asset classes, so they are held by their common base while the
    // registry works with the name in the row.
    std::unique_ptr<ScriptableDataBase> asset = Asset<ScriptableDataBase>(c.asset, "Operand", c.start);
    ASSERT_NE(asset, nullptr);
    std::optional<Member> operation = Operation(Type(c.asset), c.operation, c.args);
    ASSERT_TRUE(operation.has_value());
    EXPECT_TRUE(operation->Invoke(*asset, c.args).is_valid());

    rttr::variant value = MemberOf(c.asset, "Value").Get(*asset);
    // Compared apart from the text, because an int and a float of the same amount may print alike.
    EXPECT_EQ(value.get_type(), c.expected.get_type());
    // Comparing texts lets one line serve numbers, flags, strings and vectors.
    EXPECT_EQ(Registry::ToText(value), Registry::ToText(c.expected));
  }
}

TEST_F(DataBankTypesTest, VectorSetTakesTheNodeAsCallbackListsPassIt) {
  std::unique_ptr<Vector3ScriptableData> spawn =
      Asset<Vector3ScriptableData>("Vector3ScriptableData", "Spawn", engine::Vec3());
  ASSERT_NE(spawn, nullptr);
  engine::Node& node = NewNode("marker");
  node.transform().SetPosition(engine::Vec3(4, 5, 6));

  // A callback list passes an object as a handle, so the overload is searched with that type. An
  // overload that took just a plain node reference would not be found.
  const rttr::variant argument = engine::Handle<engine::Node>(&node);
  std::optional<Member> set = Operation(Type("Vector3ScriptableData"), "Set", {argument});
  ASSERT_TRUE(set.has_value());
  EXPECT_TRUE(Registry::ReferenceOf(set->parameterTypes().front()))
      << "a scene file's object argument must be able to reach it";
  EXPECT_TRUE(set->Invoke(*spawn, {argument}).is_valid());
  // The asset takes the node's position at the time of the call: (4, 5, 6).
  EXPECT_EQ(spawn->Value(), engine::Vec3(4, 5, 6));
}

}  // namespace
}  // namespace ZelvoGames::Internal::DataBank
