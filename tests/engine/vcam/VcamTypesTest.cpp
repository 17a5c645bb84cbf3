/*
 * Checks that registering the virtual-camera types, even twice, makes the camera rig and rendering
 * components findable in the reflection registry by their full names.
 */
#include "engine/vcam/VcamTypes.h"

#include <gtest/gtest.h>

#include "engine/reflection/Reflection.h"

namespace engine {
namespace {

TEST(VcamTypesTest, RigAndRenderingTypesAreFoundByTheirFullNames) {
  RegisterVcamTypes();
  RegisterVcamTypes();  // a second call changes nothing
  for (const char* name :
       {"Engine.VirtualCamera", "Engine.OrbitalTransposer", "Engine.MultiChannelNoise", "Engine.CameraBrain",
        "Engine.Camera", "Engine.ParticleSystem", "Engine.TrailRenderer"})
    EXPECT_TRUE(reflection::Registry::FindType(name).is_valid()) << name;
  EXPECT_NE(reflection::Registry::FindModule("Engine.Vcam"), nullptr);
  EXPECT_NE(reflection::Registry::FindModule("Engine.Rendering"), nullptr);
  // Looks up a field through its owning type, so a type registered by name alone, without its
  // members, fails here.
  auto heading = reflection::Registry::FindMember(reflection::Registry::FindType("Engine.OrbitalTransposer"),
                                                  "horizontalAxis");
  EXPECT_TRUE(heading.has_value());
}

}  // namespace
}  // namespace engine
