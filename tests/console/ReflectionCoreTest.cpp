/*
 * Tests the scan that turns marked members of reflected types into debug console entries. The
 * fixture registers the test types and runs the scan before each test; the tests then inspect the
 * stored entries or use them through DebugConsole on local objects. Registration has to come
 * before the first scan, because that scan fixes the list of modules. The table and the static
 * members of the test types last for the whole process, so tests set the static values they rely
 * on or compare with an earlier reading.
 */
#include "console/ReflectionCore.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "DebuggableTypes.h"
#include "RegistryView.h"
#include "console/DebugConsole.h"
#include "engine/core/Log.h"

namespace console_test {
namespace {

using ZelvoGames::ZelvoConsole::DebugConsole;
using ZelvoGames::ZelvoConsole::JoystickData;
using ZelvoGames::ZelvoConsole::PropertyMeta;
using ZelvoGames::ZelvoConsole::ReflectionCore;
using ZelvoGames::ZelvoConsole::ZoomSliderData;

// Registrations one scan makes, counted from DebuggableTypes.cpp: CaptureCamera 13 (fields 5 with
// sharedSpeed twice, properties 3, actions 5 with both Reset overloads), ToolBase 2, Ruler 1,
// ObjectPicker 2 (its inherited static field belongs to ToolBase alone), ValueKinds 10, and the two
// probe modules whose names are not excluded.
constexpr int kRegistrationsPerScan = 30;

// In order of first insertion: the groups from CaptureCamera's fields, then those of the later
// types, then the two scanned probe modules. The order test compares against this list directly,
// and the snapshot test looks up each group in it.
const std::vector<std::string> kDiscoveredGroups = {
    "CreativeCamera", "General", "A", "B", "", "Shared", "Kinds", "engine.lowercase", "Spinforge.Engine"};

class ReflectionCoreTest : public ::testing::Test {
 protected:
  // The scan repeats for each test, but entries are replaced in place, so the table looks the same
  // no matter how many tests ran before.
  void SetUp() override {
    RegisterDebuggableTestTypes();
    ReflectionCore::LoadDebuggableData();
  }
};

// Snapshot is registered ahead of the camera's fields and properties but expected after them,
// since the scan goes by member kind. Within a kind the registration order holds, as with
// FieldOfView before Exposure.
TEST_F(ReflectionCoreTest, EntriesFollowModuleTypeAndMemberKindOrder) {
  EXPECT_EQ(GroupsAmong(kDiscoveredGroups), kDiscoveredGroups);
  // Registered interleaved, found as fields, properties, methods; the later Reset overload wins.
  EXPECT_EQ(MemberNames("CreativeCamera"),
            (std::vector<std::string>{"moveSpeed", "FieldOfView", "Exposure", "Snapshot", "Reset"}));
  EXPECT_EQ(MemberNames("General"),
            (std::vector<std::string>{"timeScalePercent", "GlobalVolume", "ResetAll"}));
  EXPECT_EQ(MemberNames("A"), (std::vector<std::string>{"sharedSpeed", "Teleport"}));
  EXPECT_EQ(MemberNames("B"), (std::vector<std::string>{"sharedSpeed"}));
  EXPECT_EQ(MemberNames(""), (std::vector<std::string>{"unnamed"}));
}

// The static and the inherited instance field part ways here: offset ends up with ObjectPicker as
// its target type, while baseCounter keeps ToolBase.
TEST_F(ReflectionCoreTest, InheritedInstanceFieldsAreFoundAgainOnTheDerivedClass) {
  const rttr::type base = rttr::type::get<ToolBase>(), picker = rttr::type::get<ObjectPicker>();
  // offset: found on ToolBase first, then again on ObjectPicker, which replaced it in place.
  // baseCounter: static, so it stays with ToolBase.
  EXPECT_EQ(MemberNames("Shared"), (std::vector<std::string>{"offset", "baseCounter", "zoom", "tint"}));
  EXPECT_EQ(DebugConsole::GetTargetType("Shared", "offset"), picker);
  EXPECT_EQ(DebugConsole::GetTargetType("Shared", "baseCounter"), base);
  EXPECT_EQ(DebugConsole::GetTargetType("Shared", "tint"), picker);

  // Although offset is declared in the base, the entry now belongs to ObjectPicker, so the write
  // and read use an object of that class.
  ObjectPicker tool;
  DebugConsole::Set<engine::Vec3>("Shared", "offset", {1, 2, 3}, &tool);
  EXPECT_EQ(tool.offset, engine::Vec3(1, 2, 3));
  EXPECT_EQ(DebugConsole::Get<engine::Vec3>("Shared", "offset", &tool), engine::Vec3(1, 2, 3));

  // A target of an unrelated class reads as the default and takes no write.
  Ruler ruler;
  EXPECT_EQ(DebugConsole::Get<engine::Vec3>("Shared", "offset", &ruler), engine::Vec3());
  DebugConsole::Set<float>("Shared", "zoom", 4.f, &tool);
  EXPECT_EQ(ruler.zoom, 1.f);
}

// Looks at the raw entries instead of going through Get and Set, because a missing accessor and a
// refused call would look alike from outside.
TEST_F(ReflectionCoreTest, EntryFieldsDescribeEachMemberKind) {
  const rttr::type camera = rttr::type::get<CaptureCamera>();
  const rttr::type action = PropertyMeta::ActionType();
  struct Row {
    const char* group;
    const char* name;
    rttr::type propertyType;
    bool isStatic, hasGet, hasSet, hasInvoke;
  };
  const Row rows[] = {
      {"CreativeCamera", "moveSpeed", rttr::type::get<float>(), false, true, true, false},
      {"General", "timeScalePercent", rttr::type::get<int>(), true, true, true, false},
      {"CreativeCamera", "FieldOfView", rttr::type::get<float>(), false, true, true, false},
      {"CreativeCamera", "Exposure", rttr::type::get<float>(), false, true, false, false},
      // A write-only static property counts as an instance member.
      {"General", "GlobalVolume", rttr::type::get<float>(), false, false, true, false},
      {"CreativeCamera", "Snapshot", action, false, false, false, true},
      {"General", "ResetAll", action, true, false, false, true},
      {"A", "Teleport", action, false, false, false, true},
      // Kinds without a widget are registered all the same; the panel decides.
      {"Kinds", "precise", rttr::type::get<double>(), false, true, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.group) + "/" + row.name);
    const PropertyMeta* entry = FindEntry(row.group, row.name);
    // Stops the test at a missing entry, since the lines below dereference the pointer.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->propertyName, row.name);
    EXPECT_EQ(entry->propertyType, row.propertyType);
    // The rows outside "Kinds" are members of CaptureCamera; the one in "Kinds" comes from
    // ValueKinds.
    if (std::string(row.group) != "Kinds") {
      EXPECT_EQ(entry->targetType, camera);
    }
    EXPECT_EQ(entry->isStatic, row.isStatic);
    // An empty accessor converts to false, so this compares whether one is present, without
    // calling it.
    EXPECT_EQ(static_cast<bool>(entry->Get), row.hasGet);
    EXPECT_EQ(static_cast<bool>(entry->Set), row.hasSet);
    EXPECT_EQ(static_cast<bool>(entry->Invoke), row.hasInvoke);
  }
}

// Searches all groups, so a member filed under an unexpected group would be caught as well.
TEST_F(ReflectionCoreTest, UnmarkedHiddenAndMisplacedMembersAreNotListed) {
  for (const char* name : {"plain", "secret", "Hidden", "misplaced", "MisplacedMethod"}) {
    SCOPED_TRACE(name);
    for (const auto& [group, members] : DebugConsole::DebugGroups())
      EXPECT_FALSE(members.Contains(name)) << group;
  }
}

// The two scanned probes mark the limits of the rule: "engine.lowercase" differs from the skipped
// names in case, and "Spinforge.Engine" contains the word but does not start with it.
TEST_F(ReflectionCoreTest, ModulesAreSkippedByCaseSensitiveNamePrefix) {
  for (const ProbeModule& probe : kProbeModules) {
    SCOPED_TRACE(probe.name);
    EXPECT_EQ(FindEntry(probe.name, "value") != nullptr, probe.scanned);
  }
}

// The module is registered properly and a further scan is run, yet its entry stays missing: later
// scans reuse the module list of the first one.
TEST_F(ReflectionCoreTest, ModulesRegisteredAfterTheFirstScanAreNotScanned) {
  RegisterLateModule();
  ReflectionCore::LoadDebuggableData();
  EXPECT_EQ(FindEntry(kLateModule, "value"), nullptr);
}

TEST_F(ReflectionCoreTest, StaticMembersWorkWithoutATargetAndInstanceMembersNeedOne) {
  // Set to a known value first, because the static field keeps whatever an earlier test left in
  // it.
  CaptureCamera::timeScalePercent = 100;
  DebugConsole::Set<int>("General", "timeScalePercent", 50);
  EXPECT_EQ(CaptureCamera::timeScalePercent, 50);
  EXPECT_EQ(DebugConsole::Get<int>("General", "timeScalePercent"), 50);

  CaptureCamera camera;
  camera.moveSpeed = 3;
  EXPECT_EQ(DebugConsole::Get<float>("CreativeCamera", "moveSpeed"), 0.f);
  DebugConsole::Set<float>("CreativeCamera", "moveSpeed", 8.f);
  EXPECT_EQ(camera.moveSpeed, 3.f);
  EXPECT_EQ(DebugConsole::Get<float>("CreativeCamera", "moveSpeed", &camera), 3.f);

  // The write-only static property is ignored without a target; its static setter runs with one.
  CaptureCamera::globalVolume = 1;
  DebugConsole::Set<float>("General", "GlobalVolume", 0.25f);
  EXPECT_EQ(CaptureCamera::globalVolume, 1.f);
  DebugConsole::Set<float>("General", "GlobalVolume", 0.25f, &camera);
  EXPECT_EQ(CaptureCamera::globalVolume, 0.25f);
  // The volume is 0.25 by now, but the entry has no getter, so even with a target the read gives
  // the default 0.
  EXPECT_EQ(DebugConsole::Get<float>("General", "GlobalVolume", &camera), 0.f);
}

TEST_F(ReflectionCoreTest, PropertiesGoThroughTheirAccessors) {
  CaptureCamera camera;
  DebugConsole::Set<float>("CreativeCamera", "FieldOfView", 500.f, &camera);
  EXPECT_EQ(camera.FieldOfView(), 179.f);  // the setter's clamp ran
  EXPECT_EQ(DebugConsole::Get<float>("CreativeCamera", "FieldOfView", &camera), 179.f);
  EXPECT_EQ(DebugConsole::Get<float>("CreativeCamera", "Exposure", &camera), 1.5f);
  DebugConsole::Set<float>("CreativeCamera", "Exposure", 9.f, &camera);  // no setter: nothing to do
  EXPECT_EQ(DebugConsole::Get<float>("CreativeCamera", "Exposure", &camera), 1.5f);
}

// Both entries lead to the same field of the same object: 6.5 written through group "A" is read
// back through "B".
TEST_F(ReflectionCoreTest, AFieldMarkedForTwoGroupsIsOneMemberUnderTwoNames) {
  CaptureCamera camera;
  DebugConsole::Set<float>("A", "sharedSpeed", 6.5f, &camera);
  EXPECT_EQ(camera.sharedSpeed, 6.5f);
  EXPECT_EQ(DebugConsole::Get<float>("B", "sharedSpeed", &camera), 6.5f);
}

TEST_F(ReflectionCoreTest, ActionsCallTheMethodWithNoArguments) {
  CaptureCamera camera;
  DebugConsole::Invoke("CreativeCamera", "Snapshot");
  EXPECT_EQ(camera.snapshots, 0);
  DebugConsole::Invoke("CreativeCamera", "Snapshot", &camera);
  EXPECT_EQ(camera.snapshots, 1);

  // The counter is static and may already have been raised, so the check is for one more call and
  // not for a fixed number.
  const int before = CaptureCamera::resetAllCalls;
  DebugConsole::Invoke("General", "ResetAll");
  EXPECT_EQ(CaptureCamera::resetAllCalls, before + 1);

  // The overload taking an int was registered first but replaced in the table, so only the counter
  // of the parameterless one may rise.
  DebugConsole::Invoke("CreativeCamera", "Reset", &camera);
  EXPECT_EQ(camera.resetCalls, 1);
  EXPECT_EQ(camera.resetWithArgumentCalls, 0);
}

// Teleport is marked and listed although it needs a Vec3. Invoking it without arguments must leave
// the camera alone and log one error that names the method, its class and the number of arguments.
TEST_F(ReflectionCoreTest, AnActionWithParametersFailsWhenCalledAndSaysWhy) {
  std::vector<std::string> errors;
  // Collects only entries of level Error, so messages of other levels do not upset the count
  // checked below.
  auto sink = engine::Log::AddSink([&](const engine::LogEntry& e) {
    if (e.level == engine::LogLevel::Error) errors.push_back(e.message);
  });
  CaptureCamera camera;
  // A value other than the default vector, so that a call made with a default argument would show
  // up as a change.
  camera.teleportedTo = {7, 7, 7};
  DebugConsole::Invoke("A", "Teleport", &camera);
  // The sink writes into a local vector, so it is detached as soon as the call under test is done.
  sink.Reset();

  EXPECT_EQ(camera.teleportedTo, engine::Vec3(7, 7, 7));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"Teleport\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("Spinforge.Tests.CaptureCamera"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("takes 1 argument"), std::string::npos) << errors[0];
}

TEST_F(ReflectionCoreTest, EveryValueKindRoundTripsThroughItsEntry) {
  ValueKinds kinds;
  // Compares the object's own field as well as the value read back, so a setter and getter that
  // agreed with each other but missed the field would fail. T is deduced from the argument, which
  // is why the title is passed as a std::string and not as a literal.
  const auto roundTrip = [&kinds](const char* name, auto value, const auto& field) {
    SCOPED_TRACE(name);
    using T = decltype(value);
    DebugConsole::Set<T>("Kinds", name, value, &kinds);
    EXPECT_EQ(field, value);
    EXPECT_EQ(DebugConsole::Get<T>("Kinds", name, &kinds), value);
  };
  roundTrip("flag", true, kinds.flag);
  roundTrip("count", -42, kinds.count);
  roundTrip("ratio", 0.1f, kinds.ratio);
  roundTrip("title", std::string("Green Screen"), kinds.title);
  roundTrip("tint", engine::Color(0.f, 1.f, 0.f, 0.5f), kinds.tint);
  roundTrip("point", engine::Vec2(-1.f, 0.5f), kinds.point);
  roundTrip("position", engine::Vec3(1.f, 2.f, 3.f), kinds.position);
  roundTrip("stick", JoystickData{{0.6f, -0.8f}}, kinds.stick);
  roundTrip("zoom", ZoomSliderData{-0.25f}, kinds.zoom);
}

TEST_F(ReflectionCoreTest, RepeatedScansKeepTheRegistryAndNotifyPerRegistration) {
  using Snapshot = std::vector<std::tuple<std::string, std::string, rttr::type, bool>>;
  // Captures group, name, target type and static flag in table order, so both a changed entry and
  // a moved one make the comparison fail. Find is dereferenced unchecked, which relies on the
  // fixture's scan having created all the listed groups.
  const auto snapshot = [] {
    Snapshot out;
    for (const std::string& group : kDiscoveredGroups)
      for (const auto& [name, meta] : *DebugConsole::DebugGroups().Find(group))
        out.emplace_back(group, name, meta.targetType, meta.isStatic);
    return out;
  };
  const Snapshot before = snapshot();
  const std::vector<std::string> groupsBefore = GroupsAmong(kDiscoveredGroups);

  int notified = 0;
  engine::Subscription subscription = DebugConsole::OnDebugItemChanged([&] { ++notified; });
  ReflectionCore::LoadDebuggableData();
  // Counts registrations, not entries: a scan makes 30 but leaves 28 entries, because Reset and
  // offset are each registered twice in the same group. Replacements count in full, so the second
  // scan brings the total to 60.
  EXPECT_EQ(notified, kRegistrationsPerScan);
  ReflectionCore::LoadDebuggableData();
  EXPECT_EQ(notified, 2 * kRegistrationsPerScan);

  // Compared after two more scans, so neither the contents nor the order may drift with
  // repetition.
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(GroupsAmong(kDiscoveredGroups), groupsBefore);
}

}  // namespace
}  // namespace console_test
