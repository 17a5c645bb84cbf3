// The registry over RTTR: module and member order, inherited members, access through live objects,
// lossless conversion, and the value shapes content and callback wiring use.
#include <gtest/gtest.h>

#include "engine/core/CallbackList.h"
#include "engine/reflection/EngineTypes.h"
#include "engine/reflection/Registration.h"
#include "support/TestEngine.h"

namespace {

using engine::reflection::Member;
using engine::reflection::MemberKind;
using engine::reflection::Registry;

// Both names are registered exactly as spelled here, and a string must match one of them letter
// for letter to convert.
enum class Difficulty { EASY, HARD };

// The one counter is exposed twice, as the field `steps` and through accessors as the property
// `Steps`, so member lookup has to tell names apart by case alone.
class Walker : public engine::Component {
  SPINFORGE_COMPONENT_FULL(Walker, "Tests.Walker")
  float speed = 1.5f;
  int steps = 0;
  int Steps() const { return steps; }
  void SetSteps(int s) { steps = s; }
  void Walk() { ++steps; }
};

// Each field has a different value shape: an enum, a list, a node reference and a callback list.
// Sprint adds ten per unit where Walk adds one, so a single total in `steps` shows which calls ran
// and with what argument.
class Runner : public Walker {
  SPINFORGE_COMPONENT_FULL(Runner, "Tests.Runner")
  Difficulty difficulty = Difficulty::EASY;
  std::vector<int> laps;
  engine::Handle<engine::Node> target;
  engine::CallbackList<int> onLap;
  void Sprint(int times) { steps += 10 * times; }
};

// Registration is global to the process while SetUp runs for each test, so the static flag lets
// only the first call through. The engine's own types go in first because Walker names
// engine::Component as its base, and this also puts Engine.Core at the front of the module list.
void RegisterTestTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::reflection::RegisterEngineTypes();
  using namespace engine::reflection;
  using rttr::registration;
  // The component types declared below while this object is in scope are listed under
  // Tests.Reflection, in the order of their declaration.
  ModuleScope module("Tests.Reflection");
  registration::enumeration<Difficulty>("Tests.Difficulty")(rttr::value("EASY", Difficulty::EASY),
                                                            rttr::value("HARD", Difficulty::HARD));
  DeclareComponent<Walker, engine::Component>();
  registration::class_<Walker>("Tests.Walker")
      .property("speed", &Walker::speed)(FieldKind(), Authored(), Range(0, 10))
      .property("steps", &Walker::steps)(FieldKind())
      .property("Steps", &Walker::Steps, &Walker::SetSteps)(PropertyKind())
      .method("Walk", &Walker::Walk);
  // Walker is declared before Runner, its subclass. The test of module order expects exactly this
  // sequence, so a type added in between changes the indices there.
  DeclareComponent<Runner, Walker>();
  registration::class_<Runner>("Tests.Runner")
      .property("difficulty", &Runner::difficulty)(FieldKind(), Authored())
      .property("laps", &Runner::laps)(FieldKind(), Authored())
      .property("target", &Runner::target)(FieldKind(), Authored())
      .property("onLap", &Runner::onLap)(FieldKind(), Authored())
      .method("Sprint", &Runner::Sprint);
}

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestTypes(); }
  // The lookup uses the short name although the type is registered as "Tests.Runner". It relies on
  // SetUp having run first.
  rttr::type runner() { return Registry::FindType("Runner"); }
};

std::vector<std::string> Names(const std::vector<Member>& members) {
  std::vector<std::string> out;
  for (const auto& m : members) out.push_back(m.name);
  return out;
}

// Members are grouped by kind, first fields, then properties, then methods, and inside each group
// those of the base class come first. That is why `enabled`, inherited from engine::Component,
// sits at index 6, after Runner's own fields but ahead of Walker's `Steps` at 7.
TEST_F(RegistryTest, ModulesTypesAndMembersKeepRegistrationOrderWithInheritedFirst) {
  const auto* module = Registry::FindModule("Tests.Reflection");
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(module->types.size(), 2u);
  EXPECT_EQ(Registry::FullName(module->types[0]), "Tests.Walker");
  EXPECT_EQ(Registry::FullName(module->types[1]), "Tests.Runner");
  EXPECT_EQ(Registry::ModuleOf(runner()), "Tests.Reflection");
  EXPECT_EQ(Registry::Modules().front().name, "Engine.Core");

  std::vector<Member> members = Registry::Members(runner());
  EXPECT_EQ(Names(members), (std::vector<std::string>{"speed", "steps", "difficulty", "laps", "target",
                                                      "onLap", "enabled", "Steps", "Walk", "Sprint"}));
  EXPECT_EQ(members[0].declaringType, Registry::FindType("Walker"));
  EXPECT_EQ(members[7].kind, MemberKind::Property);
  EXPECT_EQ(members[9].kind, MemberKind::Method);
  EXPECT_TRUE(members[0].authored);
  // `steps` was registered without the Authored() mark, unlike `speed`.
  EXPECT_FALSE(members[1].authored);
  ASSERT_TRUE(members[0].Range().has_value());
  EXPECT_EQ(members[0].Range()->max, 10);
}

TEST_F(RegistryTest, ReadsWritesAndCallsThroughALiveObject) {
  testing_support::TestEngine t;
  t.LoadScene([](engine::World&) {});
  // The created component belongs to no node. AddComponentCopy puts a copy of it on the node, and
  // everything below works on that copy, while `made` keeps the first object until the test ends.
  std::unique_ptr<engine::Component> made = Registry::CreateComponent(runner());
  ASSERT_NE(made, nullptr);
  Runner& r = static_cast<Runner&>(t.world().CreateNode("r").AddComponentCopy(*made));
  EXPECT_EQ(Registry::TypeOf(r), runner());
  EXPECT_TRUE(Registry::IsA(r, Registry::FindType("Walker")));

  auto speed = Registry::FindMember(runner(), "speed");
  ASSERT_TRUE(speed);
  EXPECT_TRUE(speed->Set(r, 3.0)) << "a double sets a float member once converted";
  EXPECT_FLOAT_EQ(r.speed, 3.0f);
  EXPECT_FLOAT_EQ(speed->Get(r).get_value<float>(), 3.0f);

  auto steps = Registry::FindMember(runner(), "Steps");
  EXPECT_TRUE(steps->Set(r, 4));
  EXPECT_EQ(r.steps, 4);
  EXPECT_TRUE(Registry::FindMember(runner(), "Walk")->Invoke(r).is_valid());
  EXPECT_TRUE(Registry::FindMember(runner(), "Sprint")->Invoke(r, {2}).is_valid());
  // The setter left 4, Walk made it 5, and Sprint(2) added 10 × 2, which gives 25.
  EXPECT_EQ(r.steps, 25);
  EXPECT_FALSE(Registry::FindMember(runner(), "Sprint")->Invoke(r).is_valid()) << "missing argument";

  auto difficulty = Registry::FindMember(runner(), "difficulty");
  EXPECT_TRUE(difficulty->Set(r, std::string("HARD")));
  EXPECT_EQ(r.difficulty, Difficulty::HARD);
  EXPECT_FALSE(difficulty->Set(r, std::string("hard"))) << "enum names are exact";
  // The refused "hard" must leave the earlier value alone, so this still reads HARD.
  EXPECT_EQ(Registry::ToText(difficulty->Get(r)), "HARD");

  auto enabled = Registry::FindMember(runner(), "enabled");
  EXPECT_TRUE(enabled->Set(r, false));
  EXPECT_FALSE(r.enabled());
}

// This is a plain TEST without the fixture, so it has to register the types itself; otherwise
// Difficulty would have no names to convert from.
TEST(RegistryConvert, ConvertsOnlyWithoutLoss) {
  RegisterTestTypes();
  struct Case {
    rttr::variant in;
    rttr::type target;
    bool ok;
  };
  const rttr::type i = rttr::type::get<int>(), f = rttr::type::get<float>(), b = rttr::type::get<bool>();
  // 3.5 would lose its fraction, 1e12 does not fit an int and 1e300 does not fit a float. The
  // rules are not symmetric: true becomes an int but 1 does not become a bool, and text converts
  // to an enum but is not parsed as a number.
  for (Case c :
       {Case{3.0, i, true}, Case{3.5, i, false}, Case{1e12, i, false}, Case{7, f, true},
        Case{1e300, f, false}, Case{true, i, true}, Case{1, b, false}, Case{std::string("3"), i, false},
        Case{std::string("EASY"), rttr::type::get<Difficulty>(), true}}) {
    // Convert changes its argument in place, so it gets a copy and the failure message can still
    // print the input.
    rttr::variant v = c.in;
    EXPECT_EQ(Registry::Convert(v, c.target), c.ok)
        << Registry::ToText(c.in) << " -> " << c.target.get_name();
    if (c.ok) {
      EXPECT_EQ(v.get_type(), c.target);
    }
  }
}

TEST_F(RegistryTest, ValueShapesForListsReferencesAndCallbackLists) {
  testing_support::TestEngine t;
  t.LoadScene([](engine::World&) {});
  Runner& r = t.world().CreateNode("r").AddComponent<Runner>();
  engine::Node& other = t.world().CreateNode("other");

  const auto* list = Registry::ListOf(rttr::type::get<std::vector<int>>());
  ASSERT_NE(list, nullptr);
  // The list is built inside a variant, and append converts each element by the same lossless
  // rule: 2.0 is stored as 2, while 2.5 is refused and adds nothing, leaving {1, 2}.
  rttr::variant laps = list->makeEmpty();
  EXPECT_TRUE(list->append(laps, 1));
  EXPECT_TRUE(list->append(laps, 2.0));
  EXPECT_FALSE(list->append(laps, 2.5));
  EXPECT_TRUE(Registry::FindMember(runner(), "laps")->Set(r, laps));
  EXPECT_EQ(r.laps, (std::vector<int>{1, 2}));

  const auto* ref = Registry::ReferenceOf(rttr::type::get<engine::Handle<engine::Node>>());
  ASSERT_NE(ref, nullptr);
  EXPECT_TRUE(Registry::FindMember(runner(), "target")->Set(r, ref->make(&other)));
  EXPECT_EQ(r.target.Get(), &other);
  EXPECT_FALSE(ref->make(&r).is_valid()) << "a component is not a node";

  const auto* calls = Registry::CallbackListOf(rttr::type::get<engine::CallbackList<int>>());
  ASSERT_NE(calls, nullptr);
  Runner& listener = other.AddComponent<Runner>();
  auto sprint = Registry::FindMember(runner(), "Sprint");
  auto walk = Registry::FindMember(runner(), "Walk");
  rttr::variant onLap = rttr::variant(engine::CallbackList<int>{});
  // With true the call receives the value passed to Invoke. With false it uses the stored
  // argument, such as the 100 below, or none at all for Walk.
  calls->addCall(onLap, listener, *sprint, true, {}, "Runner.Sprint");
  calls->addCall(onLap, listener, *walk, false, {}, "Runner.Walk");
  calls->addCall(onLap, listener, *sprint, false, rttr::variant(100), "Runner.Sprint");
  EXPECT_TRUE(Registry::FindMember(runner(), "onLap")->Set(r, onLap));
  r.onLap.Invoke(3);
  // Invoke(3) on `r` runs all three calls on the other node's Runner: Sprint(3) adds 30, Walk adds
  // 1 and Sprint(100) adds 1000.
  EXPECT_EQ(listener.steps, 30 + 1 + 1000);
  t.world().Destroy(listener);
  // After this step `listener` must not be read any more, which is why no expectation on its
  // counter follows the last Invoke.
  t.Step();
  r.onLap.Invoke(3);  // the destroyed target is skipped
}

}  // namespace
