// What content and the console see of the renderers: a skinned renderer is a Renderer, so its
// material and shadow settings are listed once and can be set like a mesh renderer's.
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderScene.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/reflection/Reflection.h"
#include "support/TestEngine.h"

namespace render_test {
namespace {

using engine::reflection::Registry;

TEST(RendererReflection, BothRenderersExposeTheirBaseMembersOnce) {
  RegisterAnimationTypes();  // registers rendering first
  const rttr::type renderer = rttr::type::get<Renderer>();
  testing_support::TestEngine te;
  Material skin{"Skin"}, cloth{"Cloth"};
  SkinnedMeshRenderer& skinned = AddCharacter(te.world(), skin, {});
  MeshRenderer& plain = AddMesh(te.world(), MeshShapes::Box({1, 1, 1}), skin, {});
  for (Renderer* r : std::initializer_list<Renderer*>{&skinned, &plain}) {
    const rttr::type type = Registry::TypeOf(*r);
    SCOPED_TRACE(Registry::FullName(type));
    EXPECT_TRUE(Registry::DerivesFrom(type, renderer));
    EXPECT_TRUE(Registry::IsA(*r, renderer));
    for (const char* name : {"sharedMaterial", "castShadows"}) {
      const auto members = Registry::Members(type);
      EXPECT_EQ(std::count_if(members.begin(), members.end(), [&](const auto& m) { return m.name == name; }),
                1)
          << name;
      const auto member = Registry::FindMember(type, name);
      ASSERT_TRUE(member) << name;
      EXPECT_TRUE(member->authored) << name;
    }
    EXPECT_TRUE(Registry::FindMember(type, "sharedMaterial")->Set(*r, Handle<Material>(cloth)));
    EXPECT_EQ(r->sharedMaterial(), &cloth);
    EXPECT_TRUE(Registry::FindMember(type, "castShadows")->Set(*r, false));
    EXPECT_FALSE(r->castShadows());
  }
}

}  // namespace
}  // namespace render_test
