// Content and the console reach the navigation components through the registry.
#include <gtest/gtest.h>

#include <memory>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/reflection/Reflection.h"

namespace {

using engine::reflection::Registry;

// Goes from the module's type list to one component built by name and filled through its members,
// then checks by name that the agent's and surface's settings are authored.
TEST(NavigationTypes, AreRegisteredInTheirModuleAndBuildableFromAuthoredFields) {
  engine::RegisterNavigationTypes();
  const engine::reflection::Module* module = Registry::FindModule("Engine.Navigation");
  ASSERT_NE(module, nullptr);
  // The count is asserted because the next lines index up to types[2]; they also pin the order, so
  // registering a type earlier in the list fails here.
  ASSERT_EQ(module->types.size(), 3u);
  EXPECT_EQ(Registry::FullName(module->types[0]), "Engine.NavMeshSource");
  EXPECT_EQ(Registry::FullName(module->types[1]), "Engine.NavMeshSurface");
  EXPECT_EQ(Registry::FullName(module->types[2]), "Engine.NavMeshAgent");

  std::unique_ptr<engine::Component> made = Registry::CreateComponent(Registry::FindType("NavMeshSource"));
  auto* source = dynamic_cast<engine::NavMeshSource*>(made.get());
  ASSERT_NE(source, nullptr);
  // A fatal assertion inside this lambda leaves only the lambda, so after a missing member the
  // remaining calls still run and report their own names.
  auto set = [&](const char* name, rttr::variant value) {
    auto member = Registry::FindMember(Registry::TypeOf(*source), name);
    ASSERT_TRUE(member && member->authored) << name;
    EXPECT_TRUE(member->Set(*source, std::move(value))) << name;
  };
  set("shape", std::string("Disc"));
  set("innerRadius", 26.0);  // content numbers arrive as doubles
  set("area", 9.0);
  set("walkable", false);
  // The text "Disc" has to arrive as the enumerator, and the double 9.0 as area 9.
  EXPECT_EQ(source->shape, engine::NavMeshSourceShape::Disc);
  EXPECT_FLOAT_EQ(source->innerRadius, 26);
  EXPECT_EQ(source->area, 9);
  EXPECT_FALSE(source->walkable);

  for (const char* name : {"speed", "angularSpeed", "acceleration", "stoppingDistance", "areaMask",
                           "updatePosition", "updateRotation"}) {
    // Only the type is looked up, with no agent created. The first missing name ends the whole
    // test, surface settings included.
    auto member = Registry::FindMember(Registry::FindType("NavMeshAgent"), name);
    ASSERT_TRUE(member.has_value()) << name;
    EXPECT_TRUE(member->authored) << name;
  }
  for (const char* name : {"agentRadius", "agentHeight", "agentClimb", "agentSlope", "voxelSize"}) {
    auto member = Registry::FindMember(Registry::FindType("NavMeshSurface"), name);
    ASSERT_TRUE(member.has_value()) << name;
    EXPECT_TRUE(member->authored) << name;
  }
}

}  // namespace
