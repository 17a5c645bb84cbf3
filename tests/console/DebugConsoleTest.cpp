/*
 * Tests the debug table on hand-built entries, without any reflection scan. Each test registers
 * PropertyMeta entries whose accessors are lambdas over a Dial, a shared global or local counters,
 * then goes through DebugConsole's Get, Set, Invoke and GetTargetType and looks at the object
 * behind them. Together they pin down the silent defaults of failed lookups, insertion order under
 * replacement, passing on of exceptions, and when change subscribers are called. The table and
 * g_sharedDial outlive a single test, so groups carry the test's name and a test that depends on
 * the global sets it first.
 */
#include "console/DebugConsole.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "RegistryView.h"
#include "engine/core/Object.h"

namespace console_test {
namespace {

using ZelvoGames::ZelvoConsole::DebugConsole;
using ZelvoGames::ZelvoConsole::JoystickData;
using ZelvoGames::ZelvoConsole::PropertyMeta;
using ZelvoGames::ZelvoConsole::ZoomSliderData;

// Target for instance entries. Its value starts at 0, which is also the default of a failed int
// read, so a test that must tell the two apart sets another number first.
struct Dial : engine::Object {
  int value = 0;
};
// Its type serves only as a second targetType, to tell a replacing entry from the one it replaced.
struct Knob : engine::Object {};

int g_sharedDial = 0;

// The dynamic_cast gives null both for a null target and for an object of another class, so the
// accessors below need a single check for either case.
Dial* AsDial(PropertyMeta::Target target) {
  return dynamic_cast<Dial*>(target);
}

// Builds an instance entry. Passing false for canRead or canWrite leaves that accessor empty,
// which is how the tests model a member without a getter or setter.
PropertyMeta DialEntry(const std::string& name, bool canRead = true, bool canWrite = true) {
  PropertyMeta entry;
  entry.propertyName = name;
  entry.propertyType = rttr::type::get<int>();
  entry.targetType = rttr::type::get<Dial>();
  if (canRead)
    entry.Get = [](PropertyMeta::Target t) -> rttr::variant {
      Dial* dial = AsDial(t);
      // Without a Dial the getter answers with an invalid variant instead of failing, and leaves
      // it to the console to turn that into a default.
      return dial ? rttr::variant(dial->value) : rttr::variant();
    };
  if (canWrite)
    entry.Set = [](PropertyMeta::Target t, rttr::variant v) {
      // The type is checked before get_value, so a variant holding anything but an int leaves the
      // dial as it was.
      if (Dial* dial = AsDial(t); dial && v.is_type<int>()) dial->value = v.get_value<int>();
    };
  return entry;
}

// Accessors that need no target. With isStatic false this is the shape of a write-only static
// property: only the registry's guard keeps it from being used without a target.
PropertyMeta SharedDialEntry(const std::string& name, bool isStatic = true) {
  PropertyMeta entry;
  entry.propertyName = name;
  entry.propertyType = rttr::type::get<int>();
  entry.targetType = rttr::type::get<Dial>();
  entry.isStatic = isStatic;
  entry.Get = [](PropertyMeta::Target) { return rttr::variant(g_sharedDial); };
  entry.Set = [](PropertyMeta::Target, rttr::variant v) {
    if (v.is_type<int>()) g_sharedDial = v.get_value<int>();
  };
  return entry;
}

// The action only counts its calls. The entry keeps the raw pointer, so the counter must still
// exist whenever the entry is invoked.
PropertyMeta ActionEntry(const std::string& name, bool isStatic, int* calls) {
  PropertyMeta entry;
  entry.propertyName = name;
  entry.propertyType = PropertyMeta::ActionType();
  entry.targetType = rttr::type::get<Dial>();
  entry.isStatic = isStatic;
  entry.Invoke = [calls](PropertyMeta::Target) { ++*calls; };
  return entry;
}

// The table is process-wide and never cleared: every test works in groups named after itself.
class DebugConsoleTest : public ::testing::Test {
 protected:
  // Gives names such as "DebugConsoleTest.LookupGuardsGiveSilentDefaults.dials". It must be called
  // while a test runs, because GoogleTest has no current test info outside one.
  static std::string Group(const std::string& name) {
    return std::string("DebugConsoleTest.") +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "." + name;
  }
};

// Registers speed, size and then speed again. Replacement must keep speed at index 0, so a later
// tail lands in third place and not in fourth.
TEST_F(DebugConsoleTest, GroupsAndMembersKeepFirstInsertionOrderWhenReplaced) {
  const std::string first = Group("first"), second = Group("second");
  DebugConsole::RegisterDebugProperty(first, DialEntry("speed"));
  DebugConsole::RegisterDebugProperty(first, DialEntry("size"));
  DebugConsole::RegisterDebugProperty(second, DialEntry("other"));

  // A second class declaring "speed" in the same group: replaces the first, at its position.
  PropertyMeta later = DialEntry("speed");
  // The different target type makes the replacement visible: the name and position stay the same,
  // so only GetTargetType can show which entry is now stored.
  later.targetType = rttr::type::get<Knob>();
  DebugConsole::RegisterDebugProperty(first, later);
  DebugConsole::RegisterDebugProperty(first, DialEntry("tail"));

  EXPECT_EQ(MemberNames(first), (std::vector<std::string>{"speed", "size", "tail"}));
  EXPECT_EQ(DebugConsole::GetTargetType(first, "speed"), rttr::type::get<Knob>());
  // The names are passed in reverse, and the expected result is still first, second: the order has
  // to come from the table and not from the argument.
  EXPECT_EQ(GroupsAmong({second, first}), (std::vector<std::string>{first, second}));
}

TEST_F(DebugConsoleTest, LookupGuardsGiveSilentDefaults) {
  const std::string group = Group("dials");
  DebugConsole::RegisterDebugProperty(group, DialEntry("value"));
  DebugConsole::RegisterDebugProperty(group, DialEntry("readOnly", true, false));
  DebugConsole::RegisterDebugProperty(group, DialEntry("writeOnly", false, true));
  DebugConsole::RegisterDebugProperty(group, SharedDialEntry("shared"));
  DebugConsole::RegisterDebugProperty(group, SharedDialEntry("sharedButInstance", false));

  // One row per way a lookup can pass or stop. Reading and writing are expected separately, since
  // a member may allow one and not the other.
  struct Case {
    const char* label;
    std::string group;
    const char* member;
    bool withTarget;
    int read;     // what Get<int> gives when the member holds 5
    bool writes;  // whether Set<int>(9) reaches the member
  };
  // With a target, writeOnly reads 0 although the dial holds 5, and the write still arrives. The
  // two sharedButInstance rows differ only in the target: its accessors would work without one, so
  // a read of 0 and an unchanged global show that the console stopped the call before reaching
  // them.
  const Case cases[] = {
      {"unknown group", Group("missing"), "value", true, 0, false},
      {"unknown member", group, "missing", true, 0, false},
      {"instance member with target", group, "value", true, 5, true},
      {"instance member without target", group, "value", false, 0, false},
      {"no setter", group, "readOnly", true, 5, false},
      {"no getter", group, "writeOnly", true, 0, true},
      {"no getter, no target", group, "writeOnly", false, 0, false},
      {"static member without target", group, "shared", false, 5, true},
      {"static member with target", group, "shared", true, 5, true},
      {"instance member whose accessors need no target", group, "sharedButInstance", false, 0, false},
      {"the same with a target", group, "sharedButInstance", true, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both stores go back to 5 for each row. Otherwise a 9 written by an earlier row would make a
    // later one look as if its write had arrived.
    Dial dial;
    dial.value = 5;
    g_sharedDial = 5;
    Dial* target = c.withTarget ? &dial : nullptr;
    // The read comes before the write, so it sees the 5 and not the 9 written next.
    EXPECT_EQ(DebugConsole::Get<int>(c.group, c.member, target), c.read);
    DebugConsole::Set<int>(c.group, c.member, 9, target);
    // A row's entry writes to either the dial or the global, so finding 9 in one of them means
    // that the write got through.
    const bool changed = dial.value == 9 || g_sharedDial == 9;
    EXPECT_EQ(changed, c.writes);
  }
}

// The group is never registered, so these calls all stop at the lookup and show the default
// belonging to the requested type. Text differs from the numbers: it yields no value at all rather
// than an empty one.
TEST_F(DebugConsoleTest, EveryValueKindHasItsDefaultOnAFailedLookup) {
  const std::string none = Group("none");
  EXPECT_FALSE(DebugConsole::Get<bool>(none, "x"));
  EXPECT_EQ(DebugConsole::Get<int>(none, "x"), 0);
  EXPECT_EQ(DebugConsole::Get<float>(none, "x"), 0.f);
  EXPECT_EQ(DebugConsole::Get<std::string>(none, "x"), std::nullopt);
  // Transparent black, not the opaque black a default-made colour is.
  EXPECT_EQ(DebugConsole::Get<engine::Color>(none, "x"), engine::Color(0, 0, 0, 0));
  EXPECT_EQ(DebugConsole::Get<engine::Vec2>(none, "x"), engine::Vec2(0, 0));
  EXPECT_EQ(DebugConsole::Get<engine::Vec3>(none, "x"), engine::Vec3(0, 0, 0));
  EXPECT_EQ(DebugConsole::Get<JoystickData>(none, "x").value, engine::Vec2(0, 0));
  EXPECT_EQ(DebugConsole::Get<ZoomSliderData>(none, "x").value, 0.f);
}

TEST_F(DebugConsoleTest, MissingTextStaysMissingAndEmptyTextStaysEmpty) {
  const std::string group = Group("text");
  std::string stored = "first";
  // The entry is static, so the calls below need no target. Its accessors refer to the local
  // string, which must therefore outlive their use.
  PropertyMeta text;
  text.propertyName = "title";
  text.propertyType = rttr::type::get<std::string>();
  text.isStatic = true;
  text.Get = [&stored](PropertyMeta::Target) { return rttr::variant(stored); };
  text.Set = [&stored](PropertyMeta::Target, rttr::variant v) { stored = v.get_value<std::string>(); };
  // Copied from the first entry, so it is static too and shares the setter; only its name and
  // getter differ. The getter's invalid variant must come back as nullopt.
  PropertyMeta nothing = text;
  nothing.propertyName = "nothing";
  nothing.Get = [](PropertyMeta::Target) { return rttr::variant(); };
  DebugConsole::RegisterDebugProperty(group, text);
  DebugConsole::RegisterDebugProperty(group, nothing);

  EXPECT_EQ(DebugConsole::Get<std::string>(group, "nothing"), std::nullopt);
  DebugConsole::Set<std::string>(group, "title", "");
  EXPECT_EQ(DebugConsole::Get<std::string>(group, "title"), std::optional<std::string>(""));
}

// The entry is found and needs no target, so the guards let the read through. The default then
// comes from the stored int not fitting the requested type, here a vector and a text.
TEST_F(DebugConsoleTest, AskingWithTheWrongKindGivesTheDefault) {
  const std::string group = Group("dials");
  DebugConsole::RegisterDebugProperty(group, SharedDialEntry("shared"));
  g_sharedDial = 4;
  EXPECT_EQ(DebugConsole::Get<engine::Vec3>(group, "shared"), engine::Vec3());
  EXPECT_EQ(DebugConsole::Get<std::string>(group, "shared"), std::nullopt);
}

// Walks one instance action and one static action through calls with and without a target, then
// crosses the kinds: value access on an action, and Invoke on a value entry.
TEST_F(DebugConsoleTest, ActionsRunOnlyThroughInvokeAndNeedATargetUnlessStatic) {
  const std::string group = Group("actions");
  int instanceCalls = 0, staticCalls = 0;
  DebugConsole::RegisterDebugProperty(group, ActionEntry("Fire", false, &instanceCalls));
  DebugConsole::RegisterDebugProperty(group, ActionEntry("ResetAll", true, &staticCalls));
  Dial dial;

  // Without a target the instance action is dropped silently, so the counter stays at 0 until the
  // next call passes the dial.
  DebugConsole::Invoke(group, "Fire");
  EXPECT_EQ(instanceCalls, 0);
  DebugConsole::Invoke(group, "Fire", &dial);
  EXPECT_EQ(instanceCalls, 1);
  DebugConsole::Invoke(group, "ResetAll");
  EXPECT_EQ(staticCalls, 1);

  // An action has neither getter nor setter.
  EXPECT_EQ(DebugConsole::Get<int>(group, "Fire", &dial), 0);
  // Only has to return without throwing or calling the action; the instanceCalls check further
  // down still expects 1.
  DebugConsole::Set<int>(group, "Fire", 3, &dial);
  // And a value entry has no action.
  DebugConsole::RegisterDebugProperty(group, DialEntry("value"));
  DebugConsole::Invoke(group, "value", &dial);
  EXPECT_EQ(instanceCalls, 1);
  EXPECT_EQ(dial.value, 0);
}

// A failed lookup is silent, but an exception from the accessor itself is not swallowed. The same
// entry throws from all three accessors, so reading, writing and invoking are each covered.
TEST_F(DebugConsoleTest, FailuresInsideAccessorsReachTheCaller) {
  const std::string group = Group("throwing");
  PropertyMeta entry;
  entry.propertyName = "fragile";
  // Being static lets the calls pass the target guard; as an instance entry without a target it
  // would be skipped and nothing would throw.
  entry.isStatic = true;
  entry.Get = [](PropertyMeta::Target) -> rttr::variant { throw std::runtime_error("getter failed"); };
  entry.Set = [](PropertyMeta::Target, rttr::variant) { throw std::runtime_error("setter failed"); };
  entry.Invoke = [](PropertyMeta::Target) { throw std::runtime_error("action failed"); };
  DebugConsole::RegisterDebugProperty(group, entry);

  EXPECT_THROW(DebugConsole::Get<int>(group, "fragile"), std::runtime_error);
  EXPECT_THROW(DebugConsole::Set<int>(group, "fragile", 1), std::runtime_error);
  EXPECT_THROW(DebugConsole::Invoke(group, "fragile"), std::runtime_error);
}

// Covers both ways to miss, an unknown member in a known group and a known member name in an
// unknown group. Both give an invalid type that callers can test with is_valid.
TEST_F(DebugConsoleTest, TargetTypeOfAnUnknownEntryIsInvalid) {
  const std::string group = Group("dials");
  DebugConsole::RegisterDebugProperty(group, DialEntry("value"));
  EXPECT_EQ(DebugConsole::GetTargetType(group, "value"), rttr::type::get<Dial>());
  EXPECT_FALSE(DebugConsole::GetTargetType(group, "missing").is_valid());
  EXPECT_FALSE(DebugConsole::GetTargetType(Group("missing"), "value").is_valid());
}

// Subscribers hear about changes to the table, not to the values behind it. Three registrations,
// one of them a replacement, bring the count to 3, and the two writes leave it there.
TEST_F(DebugConsoleTest, EveryRegistrationNotifiesOnceAndWritesNever) {
  const std::string group = Group("dials");
  int notified = 0;
  engine::Subscription subscription = DebugConsole::OnDebugItemChanged([&] { ++notified; });

  DebugConsole::RegisterDebugProperty(group, DialEntry("value"));
  DebugConsole::RegisterDebugProperty(group, DialEntry("value"));  // a replacement notifies too
  DebugConsole::RegisterDebugProperty(group, SharedDialEntry("shared"));
  EXPECT_EQ(notified, 3);

  Dial dial;
  DebugConsole::Set<int>(group, "value", 2, &dial);
  DebugConsole::Set<int>(group, "shared", 2);
  EXPECT_EQ(notified, 3);

  // After Reset the callback is detached, so the fourth registration must not raise the count
  // above 3.
  subscription.Reset();
  DebugConsole::RegisterDebugProperty(group, DialEntry("value"));
  EXPECT_EQ(notified, 3);
}

// Changes the subscriber list from inside a callback in three ways: removing another subscriber,
// adding one, and removing itself. In the first raise only first runs; in the second only late
// does.
TEST_F(DebugConsoleTest, SubscribersChangedDuringANotificationAreHandledSafely) {
  const std::string group = Group("dials");
  int firstCalls = 0, victimCalls = 0, lateCalls = 0;
  // Declared ahead of the callbacks because the first lambda captures all three handles by
  // reference and resets or assigns them while it runs.
  engine::Subscription victim, late, first;
  first = DebugConsole::OnDebugItemChanged([&] {
    ++firstCalls;
    victim.Reset();  // an object dying during the raise must not be called afterwards
    if (!late.active()) late = DebugConsole::OnDebugItemChanged([&] { ++lateCalls; });
    first.Reset();  // and a subscriber may remove itself while it runs
  });
  // Subscribed after first, so its turn would come later in the same raise. That is what makes
  // victimCalls staying at 0 meaningful: it was removed before it was reached.
  victim = DebugConsole::OnDebugItemChanged([&] { ++victimCalls; });

  DebugConsole::RegisterDebugProperty(group, DialEntry("value"));
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(victimCalls, 0);
  EXPECT_EQ(lateCalls, 0);  // joined during the raise: called from the next one

  DebugConsole::RegisterDebugProperty(group, DialEntry("value"));
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(lateCalls, 1);
}

}  // namespace
}  // namespace console_test
