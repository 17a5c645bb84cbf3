// The backend-neutral frame: camera order, viewports, culling, batching and the skinning palette,
// checked without any graphics context.
#include "engine/rendering/FrameBuilder.h"

#include <gtest/gtest.h>

#include "RenderScene.h"
#include "engine/rendering/NullRenderBackend.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/Screen.h"
#include "engine/rendering/TrailRenderer.h"
#include "support/LogCapture.h"
#include "support/TestEngine.h"

namespace render_test {
namespace {

class FrameBuilderTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Camera::SetCurrent(nullptr);
    Screen::SetSize(1280, 720);
  }
  const RenderFrame& Build(int width = 1280, int height = 720) {
    te.Step();
    builder.Build(te.world(), frame, width, height);
    return frame;
  }

  testing_support::TestEngine te;
  FrameBuilder builder;
  RenderFrame frame;
  Material grey{"Grey", {0.5f, 0.5f, 0.5f, 1}};
};

TEST_F(FrameBuilderTest, PassesFollowDepthWithTheCurrentCameraLastAndPixelViewports) {
  World& w = te.world();
  Camera& main = AddCamera(w, {0, 0, -5}, {0, 0, 0});
  main.SetDepth(0);
  Camera& overlay = AddCamera(w, {0, 0, -5}, {0, 0, 0}, "Untagged");
  overlay.SetDepth(3);
  overlay.SetRect({0.5f, 0.25f, 0.5f, 0.5f});
  overlay.SetClearFlags(CameraClearFlags::DepthOnly);
  Camera& background = AddCamera(w, {0, 0, -5}, {0, 0, 0}, "Untagged");
  background.SetDepth(-2);
  background.SetClearFlags(CameraClearFlags::SolidColor);
  Camera& empty = AddCamera(w, {0, 0, -5}, {0, 0, 0}, "Untagged");
  empty.SetRect({0.2f, 0.2f, 0, 0.5f});

  Build(1000, 400);
  // Depth order -2, 3, then the main camera (current by default) last; the empty rect draws nothing.
  ASSERT_EQ(frame.passes.size(), 3u);
  EXPECT_EQ(frame.passes[0].clearFlags, CameraClearFlags::SolidColor);
  EXPECT_EQ(frame.passes[1].clearFlags, CameraClearFlags::DepthOnly);
  EXPECT_EQ(frame.passes[1].viewport, (ViewportRect{500, 100, 500, 200}));
  EXPECT_EQ(frame.passes[2].viewport, (ViewportRect{0, 0, 1000, 400}));
  EXPECT_EQ(Screen::width(), 1000);

  Camera::SetCurrent(&background);
  Build(1000, 400);
  EXPECT_EQ(frame.passes.back().clearFlags, CameraClearFlags::SolidColor);
  background.SetEnabled(false);  // a disabled current camera hands the screen back
  Build(1000, 400);
  EXPECT_EQ(frame.passes.size(), 2u);
  EXPECT_EQ(frame.passes.back().viewport, (ViewportRect{0, 0, 1000, 400}));
}

TEST_F(FrameBuilderTest, RenderersOutsideTheViewAreCulledAndInvisibleOnesSkipped) {
  World& w = te.world();
  AddCamera(w, {0, 0, 0}, {0, 0, 10});
  auto cube = MeshShapes::Box({1, 1, 1});
  struct Case {
    Vec3 position;
    bool seen;
  } cases[] = {{{0, 0, 10}, true},
               {{0, 0, -10}, false},
               {{60, 0, 10}, false},
               {{0, 0, 2000}, false},
               {{5.9f, 0, 10}, true}};  // near the edge of a 60° view at 16:9: still seen
  for (const Case& c : cases) AddMesh(w, cube, grey, c.position);
  MeshRenderer& hidden = AddMesh(w, cube, grey, {0, 0, 10});
  hidden.SetEnabled(false);
  MeshRenderer& inactive = AddMesh(w, cube, grey, {0, 0, 10});
  inactive.node().SetActive(false);
  MeshRenderer& meshless = AddMesh(w, nullptr, grey, {0, 0, 10});
  (void)meshless;

  Build();
  ASSERT_EQ(frame.passes.size(), 1u);
  const CameraPass& pass = frame.passes[0];
  ASSERT_EQ(pass.opaque.size(), 1u);
  EXPECT_EQ(pass.opaque[0].instanceCount, 2u);
  EXPECT_EQ(pass.culled, 3);
}

TEST_F(FrameBuilderTest, OneBatchPerKindOfThingWhateverTheirNumber) {
  World& w = te.world();
  AddCamera(w, {0, 10, -30}, {0, 0, 0});
  AddSun(w);
  auto cube = MeshShapes::Box({1, 1, 1});
  auto rock = MeshShapes::Box({2, 1, 2});
  Material glass{"Glass", {0.6f, 0.8f, 1, 0.5f}};
  for (int i = 0; i < 30; ++i)
    AddMesh(w, cube, grey, {static_cast<float>(i % 10) - 5, 0, static_cast<float>(i / 10)});
  for (int i = 0; i < 4; ++i) AddMesh(w, rock, grey, {static_cast<float>(i) * 3 - 6, 0, 8});
  AddMesh(w, cube, glass, {0, 2, 0});
  AddMesh(w, cube, glass, {0, 2, -10});  // nearer: drawn last within its batch
  Material red{"Red", {1, 0, 0, 1}};
  for (int i = 0; i < 25; ++i)
    AddCharacter(w, red, {static_cast<float>(i % 5) * 2 - 4, 0, static_cast<float>(i / 5) * 2});
  UiDrawList hud;
  AddHudRect(hud, 0, 0, 10, 10, Color::White());
  AddHudRect(hud, 20, 0, 10, 10, Color::White());

  Build();
  frame.ui = &hud;
  const CameraPass& pass = frame.passes.at(0);
  ASSERT_EQ(pass.opaque.size(), 3u);  // cubes, rocks, characters
  std::map<std::uint32_t, int> counts;
  for (const MeshBatch& b : pass.opaque) counts[b.instanceCount] = b.boneCount;
  EXPECT_EQ(counts.at(30), 0);
  EXPECT_EQ(counts.at(4), 0);
  EXPECT_EQ(counts.at(25), 2);  // two bones per character
  ASSERT_EQ(pass.blended.size(), 1u);
  EXPECT_EQ(pass.blended[0].instanceCount, 2u);
  // Back to front: the farther glass cube (z = 0) is the first record.
  const Texel* first = frame.instanceTexels.data() + pass.blended[0].firstTexel;
  EXPECT_FLOAT_EQ(first[2 + 4 * 0 + 3].z, 0.0f);  // column 3 of its only matrix holds the translation
  ASSERT_EQ(pass.effects.size(), 1u);             // the characters' blob shadows
  EXPECT_EQ(pass.effects[0].kind, EffectKind::BlobShadow);
  EXPECT_EQ(pass.effects[0].vertexCount, 25u * 6);
  // Sky + 3 opaque + 1 blended + 1 shadow batch + 2 UI commands.
  EXPECT_EQ(frame.DrawCallCount(), 8);
  NullRenderBackend null;
  null.Submit(frame);
  EXPECT_EQ(null.lastStats().drawCalls, 8);
  EXPECT_EQ(null.lastStats().instances, 30 + 4 + 25 + 2);
}

TEST_F(FrameBuilderTest, PaletteSkinsLikeTheCpuPathAndBoundsHoldThePose) {
  World& w = te.world();
  AddCamera(w, {0, 1, -8}, {0, 1, 0});
  Material red{"Red", {1, 0, 0, 1}};
  SkinnedMeshRenderer& body = AddCharacter(w, red, {2, 0, 1});
  Node* chest = body.node().Find("Hips/Chest");
  ASSERT_NE(chest, nullptr);
  body.node().transform().SetLocalScale({1.5f, 1.5f, 1.5f});
  body.node().child(0)->transform().SetLocalEulerAngles({0, 40, 0});
  chest->transform().SetLocalEulerAngles({0, 0, 35});

  for (bool chestMissing : {false, true}) {
    if (chestMissing) w.DestroyImmediate(*chest);
    Build();
    const MeshBatch& batch = frame.passes.at(0).opaque.at(0);
    ASSERT_EQ(batch.boneCount, 2);
    const Texel* rec = frame.instanceTexels.data() + batch.firstTexel;
    auto matrix = [&](int i) {
      Mat4 m;
      for (int c = 0; c < 4; ++c) {
        const Texel& t = rec[2 + i * 4 + c];
        m(0, c) = t.x, m(1, c) = t.y, m(2, c) = t.z, m(3, c) = t.w;
      }
      return m;
    };
    EXPECT_FLOAT_EQ(matrix(1)(3, 3), chestMissing ? 0.0f : 1.0f);
    PosedMesh posed;
    ASSERT_TRUE(body.BakeMesh(posed, SkinnedMeshRenderer::Space::World));
    const Mesh& mesh = *batch.mesh;
    const Bounds bounds = body.worldBounds();
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
      // What the vertex shader does with the palette.
      Vec3 p{};
      float total = 0;
      for (int s = 0; s < 4; ++s) {
        const float wgt = mesh.skin[v].weights[s];
        const int b = mesh.skin[v].bones[s];
        if (wgt <= 0 || b >= batch.boneCount) continue;
        const Mat4 m = matrix(b);
        p += m.MultiplyPoint3x4(mesh.vertices[v]) * (wgt * m(3, 3));
        total += wgt * m(3, 3);
      }
      p = total > 0 ? p / total : matrix(batch.boneCount).MultiplyPoint3x4(mesh.vertices[v]);
      EXPECT_TRUE(NearlyEqual(p, posed.vertices[v], 1e-4f)) << "vertex " << v << " missing=" << chestMissing;
      for (int axis = 0; axis < 3; ++axis) {
        const float value = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
        const float lo = axis == 0 ? bounds.min().x : axis == 1 ? bounds.min().y : bounds.min().z;
        const float hi = axis == 0 ? bounds.max().x : axis == 1 ? bounds.max().y : bounds.max().z;
        EXPECT_GE(value, lo - 1e-4f);
        EXPECT_LE(value, hi + 1e-4f);
      }
    }
  }
}

TEST_F(FrameBuilderTest, ParticlesAndTrailsBecomeOneBatchPerSystem) {
  World& w = te.world();
  AddCamera(w, {0, 0, -10}, {0, 0, 0});
  Node& fx = w.CreateNode("Fx");
  auto& sparks = fx.AddComponent<ParticleSystem>();
  sparks.playWhenCreated = false;
  sparks.startSpeed = 0;
  sparks.startLifetime = 10;
  sparks.Emit(12);
  Node& blade = w.CreateNode("Blade");
  auto& trail = blade.AddComponent<TrailRenderer>();
  for (int i = 0; i < 5; ++i) {
    blade.transform().SetPosition({static_cast<float>(i), 0, 0});
    trail.Sample(i * 0.1);
  }
  te.Step();
  builder.Build(w, frame, 640, 360);
  const CameraPass& pass = frame.passes.at(0);
  ASSERT_EQ(pass.effects.size(), 2u);
  EXPECT_EQ(pass.effects[0].kind, EffectKind::Particle);
  EXPECT_EQ(pass.effects[0].vertexCount, static_cast<std::uint32_t>(sparks.particleCount()) * 6);
  EXPECT_EQ(pass.effects[1].kind, EffectKind::Ribbon);
  EXPECT_EQ(pass.effects[1].vertexCount, static_cast<std::uint32_t>(trail.positionCount() - 1) * 6);
  // The ribbon's newest end carries startColor, its oldest endColor.
  const EffectVertex* ribbon = frame.effectVertices.data() + pass.effects[1].firstVertex;
  EXPECT_FLOAT_EQ(ribbon[0].color.a, trail.endColor.a);
  EXPECT_FLOAT_EQ(ribbon[pass.effects[1].vertexCount - 1].color.a, trail.startColor.a);
}

// Only a hand-made list can break these rules (the UI builder writes sound ones): each broken
// canvas is said once, naming it, and only its broken triangles are left out.
TEST_F(FrameBuilderTest, EachBrokenWorldCanvasIsReportedOnceAndOnlyItsBadTrianglesLeftOut) {
  AddCamera(te.world(), {0, 0, -10}, {0, 0, 0});
  UiDrawList ui;
  UiWorldDrawList& world = ui.world;
  const Color white = Color::White();
  world.vertices = {
      {{-1, -1, 0}, {0, 0}, white, 1}, {{1, -1, 0}, {1, 0}, white, 1}, {{0, 1, 0}, {0, 1}, white, 1}};
  world.indices = {0, 1, 2, 0, 1, 7};  // the second triangle names a vertex that is not there
  world.commands = {{kWhiteTexture, 0, 3}, {kWhiteTexture, 3, 3}};
  const Vec3 lo{-1, -1, 0}, hi{1, 1, 0};
  world.canvases = {{lo, hi, {}, 0, 0, 1},   // sound
                    {lo, hi, {}, 1, 1, 1},   // its one command draws the broken triangle
                    {lo, hi, {}, 2, 5, 1}};  // its commands are past the list
  Log::ForgetOnce();
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  te.Step();
  for (int frameIndex = 0; frameIndex < 3; ++frameIndex) builder.Build(te.world(), frame, 640, 360, &ui);
  ASSERT_EQ(log.lines.size(), 2u) << log.All();
  EXPECT_NE(log.lines[0].find("canvas 1 "), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[1].find("canvas 2 "), std::string::npos) << log.lines[1];
  const CameraPass& pass = frame.passes.at(0);
  EXPECT_EQ(pass.worldCanvases, 2);
  ASSERT_EQ(pass.worldUi.size(), 1u);
  EXPECT_EQ(pass.worldUi[0].indexCount, 3u);
}

// Two engines alive at once (a test and its fixture, a benchmark and a preview): each world's frame
// holds its own cameras, renderers, sun and effects, and the lookups without a world read the
// current engine's (the one made last, then the first again once it is gone).
TEST(FrameBuilderWorldsTest, EachWorldsFrameSeesOnlyItsOwnCamerasRenderersAndEffects) {
  Material grey{"Grey", {0.5f, 0.5f, 0.5f, 1}};
  auto cube = MeshShapes::Box({1, 1, 1});
  FrameBuilder builder;
  RenderFrame frame;
  {
    testing_support::TestEngine first;
    Camera& firstCamera = AddCamera(first.world(), {0, 0, -10}, {0, 0, 0});
    firstCamera.SetClearFlags(CameraClearFlags::SolidColor);
    AddSun(first.world()).SetIntensity(2);
    for (int i = 0; i < 3; ++i) AddMesh(first.world(), cube, grey, {static_cast<float>(i), 0, 0});
    auto& sparks = first.world().CreateNode("Fx").AddComponent<ParticleSystem>();
    sparks.playWhenCreated = false;
    sparks.startLifetime = 10;
    sparks.Emit(4);
    first.Step();

    auto second = std::make_unique<testing_support::TestEngine>();
    Camera& secondCamera = AddCamera(second->world(), {0, 0, -10}, {0, 0, 0});
    Camera& secondOverlay = AddCamera(second->world(), {0, 0, -10}, {0, 0, 0}, "Untagged");
    secondOverlay.SetDepth(5);
    for (int i = 0; i < 7; ++i) AddMesh(second->world(), cube, grey, {static_cast<float>(i) - 3, 1, 0});
    second->Step();

    struct Expected {
      World* world;
      Camera* main;
      std::size_t passes;
      std::uint32_t instances;
      std::size_t effects;
      bool lit;  // a sun of intensity 2
    };
    const Expected cases[] = {
        {&first.world(), &firstCamera, 1, 3, 1, true},
        {&second->world(), &secondCamera, 2, 7, 0, false},
    };
    for (const Expected& c : cases) {
      builder.Build(*c.world, frame, 640, 360);
      ASSERT_EQ(frame.passes.size(), c.passes);
      EXPECT_EQ(Camera::main(*c.world), c.main);
      EXPECT_EQ(Camera::current(*c.world), c.main);
      for (const CameraPass& pass : frame.passes) {
        ASSERT_EQ(pass.opaque.size(), 1u);
        EXPECT_EQ(pass.opaque[0].instanceCount, c.instances);
        EXPECT_EQ(pass.effects.size(), c.effects);
      }
      EXPECT_EQ(Light::sun(*c.world) != nullptr, c.lit);
      EXPECT_EQ(frame.light.color.r > 1.0f, c.lit);
    }
    // The newest engine is current: the lookups without a world read its scene.
    EXPECT_EQ(Camera::main(), &secondCamera);
    EXPECT_EQ(Light::sun(), nullptr);
    // Choosing a camera for the screen of one world leaves the other's alone.
    Camera::SetCurrent(&secondOverlay);
    EXPECT_EQ(Camera::current(second->world()), &secondOverlay);
    EXPECT_EQ(Camera::current(first.world()), &firstCamera);

    second.reset();
    EXPECT_EQ(Camera::main(), &firstCamera);
    builder.Build(frame, 640, 360);  // the current engine's world, the first again
    ASSERT_EQ(frame.passes.size(), 1u);
    EXPECT_EQ(frame.passes[0].clearFlags, CameraClearFlags::SolidColor);
  }
  // No engine at all: a frame of the asked size with nothing in it.
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::current(), nullptr);
  EXPECT_TRUE(Camera::allCameras().empty());
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  builder.Build(frame, 320, 200);
  EXPECT_TRUE(frame.passes.empty());
  EXPECT_EQ(frame.width, 320);
  EXPECT_EQ(frame.height, 200);
  EXPECT_NE(log.All().find("no enabled camera"), std::string::npos);
  Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace render_test
