// Canvases placed in the 3D scene: where their rectangles are in the world, how they turn to the
// camera, how pointers reach them through the camera's ray, and how each camera's pass draws them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "UiFixture.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/FrameBuilder.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/MeshShapes.h"
#include "engine/rendering/PngFile.h"
#include "engine/rendering/RenderPipeline.h"
#include "engine/rendering/Screen.h"
#include "engine/rendering/UiTextures.h"
#include "engine/ui/ScreenGeometry.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/draw/UiRenderer.h"
#include "engine/ui/graphics/RectMask.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"

namespace ui_test {
namespace {

using engine::Vec2;
using engine::Vec3;

void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class WorldCanvasTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::Screen::SetSize(800, 600);
  }
  void TearDown() override {
    engine::Camera::SetCurrent(nullptr);
    engine::Screen::SetSize(1280, 720);
    UiTest::TearDown();
  }

  engine::Camera& AddCamera(Vec3 position, Vec3 target, const char* tag = "MainCamera") {
    engine::Node& n = world().CreateNode(std::string("Camera-") + tag);
    n.SetTag(tag);
    n.transform().SetPosition(position);
    n.transform().LookAt(target);
    return n.AddComponent<engine::Camera>();
  }

  // A world canvas of size canvas units at position; 100 units = 1 m unless scale says otherwise.
  engine::Canvas& WorldCanvas(const std::string& name, Vec3 position, Vec2 size, float scale = 0.01f,
                              Vec3 euler = {}, Vec2 pivot = {0.5f, 0.5f}) {
    engine::Node& n = world().CreateNode(name);
    n.SetActive(false);  // as content does: fields first, then the canvas comes alive
    auto& rt = n.AddComponent<engine::RectTransform>();
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    auto& c = n.AddComponent<engine::Canvas>();
    c.renderMode = engine::Canvas::RenderMode::WorldSpace;
    n.transform().SetPosition(position);
    n.transform().SetLocalEulerAngles(euler);
    n.transform().SetLocalScale({scale, scale, scale});
    n.SetActive(true);
    return c;
  }

  Vec2 ScreenOf(Vec3 world) {
    Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
};

struct CornerCase {
  const char* name;
  Vec3 position, euler;
  float scale;
  Vec2 pivot;
  Vec3 lowerLeft, upperRight;
};

TEST_F(WorldCanvasTest, RootRectangleIsPlacedByItsNodeInWorldMetres) {
  // 200 × 100 canvas units. A turn of 90° about y takes +x to -z (left-handed, y up).
  const CornerCase cases[] = {
      {"plain", {1, 2, 3}, {}, 0.01f, {0.5f, 0.5f}, {0, 1.5f, 3}, {2, 2.5f, 3}},
      {"pivot at the corner, larger scale", {1, 2, 3}, {}, 0.02f, {0, 0}, {1, 2, 3}, {5, 4, 3}},
      {"turned about y", {1, 2, 3}, {0, 90, 0}, 0.01f, {0.5f, 0.5f}, {1, 1.5f, 4}, {1, 2.5f, 2}},
      {"turned about z", {0, 0, 0}, {0, 0, 90}, 0.01f, {0.5f, 0.5f}, {0.5f, -1, 0}, {-0.5f, 1, 0}},
  };
  for (const CornerCase& c : cases) {
    engine::Canvas& panel = WorldCanvas(c.name, c.position, {200, 100}, c.scale, c.euler, c.pivot);
    engine::UiTree::UpdateLayout();
    auto corners = panel.rectTransform()->worldCorners();
    ExpectNear(corners[0], c.lowerLeft, std::string(c.name) + ": lower-left");
    ExpectNear(corners[2], c.upperRight, std::string(c.name) + ": upper-right");
    // The layout pass must leave the authored placement alone (an overlay root is moved to the screen).
    ExpectNear(panel.transform().position(), c.position, std::string(c.name) + ": node position");
    EXPECT_NEAR(panel.transform().localScale().x, c.scale, 1e-6f) << c.name;
    panel.node().SetActive(false);
  }
}

TEST_F(WorldCanvasTest, LayoutWorksInsideAndElementsHaveRealWorldPositions) {
  engine::Canvas& panel = WorldCanvas("Bars", {0, 3, 0}, {200, 100});
  panel.node().AddComponent<engine::VerticalLayoutGroup>();  // full-width rows from the top
  engine::RectTransform& top = Rect("Top", {}, {10, 50}, &panel.node());
  engine::RectTransform& bottom = Rect("Bottom", {}, {10, 50}, &panel.node());
  engine::UiTree::UpdateLayout();

  // Two rows of 200 × 50 units: the top one spans y 3..3.5 m, the bottom one 2.5..3 m.
  ExpectNear(top.worldCorners()[0], {-1, 3, 0}, "top lower-left");
  ExpectNear(top.worldCorners()[2], {1, 3.5f, 0}, "top upper-right");
  ExpectNear(bottom.worldCorners()[0], {-1, 2.5f, 0}, "bottom lower-left");
  ExpectNear(top.node().transform().position(), {0, 3.25f, 0}, "top node");

  // Game code places a stretched child by its world position; a free child by the same means.
  engine::RectTransform& tag = Rect("Tag", {}, {50, 20}, &bottom.node());
  tag.node().transform().SetPosition({0.5f, 2.0f, 0});
  engine::UiTree::UpdateLayout();
  ExpectNear(tag.worldCorners()[0], {0.25f, 1.9f, 0}, "tag lower-left after SetPosition");
  ExpectNear(tag.node().transform().position(), {0.5f, 2.0f, 0}, "tag node after layout");

  // Moving the whole canvas moves everything in it.
  panel.transform().SetPosition({10, 3, 0});
  engine::UiTree::UpdateLayout();
  ExpectNear(top.worldCorners()[0], {9, 3, 0}, "top lower-left after the canvas moved");
}

TEST_F(WorldCanvasTest, ATagBuiltInContentOrderKeepsItsPlaceAboveItsOwner) {
  // Content creates the node at its place first, then the rectangle and its fields, then the canvas.
  engine::Node& owner = world().CreateNode("Boss");
  owner.transform().SetPosition({16, 0, 5});
  engine::Node& tag = world().CreateNode("Tag", &owner);
  tag.SetActive(false);
  tag.transform().SetLocalPosition({0, 2.7f, 0});
  tag.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  auto& rt = tag.AddComponent<engine::RectTransform>();
  rt.SetSizeDelta({150, 52});
  tag.AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
  tag.SetActive(true);
  engine::UiTree::UpdateLayout();
  ExpectNear(tag.transform().position(), {16, 2.7f, 5}, "still above its owner");
  owner.transform().SetPosition({10, 0, 0});
  engine::UiTree::UpdateLayout();
  ExpectNear(tag.transform().position(), {10, 2.7f, 0}, "follows its owner");
}

TEST_F(WorldCanvasTest, FaceCameraLaysThePanelParallelToTheCurrentCamerasPicture) {
  AddCamera({5, 3, -4}, {0, 0, 0});
  // Off the camera's centre line, where a panel turned towards the eye would roll on screen.
  engine::Canvas& facing = WorldCanvas("Facing", {-3, 1, 2}, {100, 20});
  facing.faceCamera = true;
  engine::Canvas& fixed = WorldCanvas("Fixed", {2, 0, 0}, {100, 20});
  engine::UiTree::UpdateLayout();

  const engine::Transform& t = facing.transform();
  const engine::Transform& eye = engine::Camera::main()->transform();
  ExpectNear(t.forward(), eye.forward(), "faces away from the viewer, along the view");
  EXPECT_NEAR(t.right().y, 0, 1e-4f) << "the panel's rows stay level";
  EXPECT_GT(t.up().y, 0.8f);
  const auto corners = facing.rectTransform()->worldCorners();
  EXPECT_NEAR(ScreenOf(corners[0]).y, ScreenOf(corners[3]).y, 0.01f) << "its lower edge is level on screen";
  ExpectNear(fixed.transform().forward(), {0, 0, 1}, "a panel without faceCamera keeps its turn");

  // Seen from straight above, world up gives no direction: the camera's up takes over.
  engine::Camera::main()->node().transform().SetPosition({0, 10, 0});
  engine::Camera::main()->node().transform().LookAt({0, 0, 0}, {0, 0, 1});
  engine::UiTree::UpdateLayout();
  ExpectNear(t.forward(), {0, -1, 0}, "faces down, away from the camera above");
  EXPECT_TRUE(std::isfinite(t.up().x) && std::isfinite(t.up().z));
}

TEST_F(WorldCanvasTest, ScreenPointsReachAWorldRectangleAlongTheCameraRay) {
  AddCamera({0, 0, -5}, {0, 0, 0});
  engine::Canvas& panel = WorldCanvas("Panel", {0, 0, 0}, {200, 100}, 0.01f, {0, 30, 0});
  engine::RectTransform& rt = *panel.rectTransform();
  engine::UiTree::UpdateLayout();
  const auto corners = rt.worldCorners();

  Vec2 local;
  ASSERT_TRUE(engine::ScreenGeometry::ScreenToLocal(rt, ScreenOf(corners[2]), nullptr, local));
  EXPECT_NEAR(local.x, 100, 0.05f);
  EXPECT_NEAR(local.y, 50, 0.05f);
  EXPECT_TRUE(engine::ScreenGeometry::ContainsScreenPoint(rt, ScreenOf({0, 0, 0})));
  EXPECT_FALSE(engine::ScreenGeometry::ContainsScreenPoint(rt, ScreenOf({2, 0, 0})));

  // A camera that sees the panel's back from behind its plane still reaches it; a camera whose
  // view runs along the plane does not.
  engine::Camera& side = AddCamera({0, 0, 3}, {0, 0, 0}, "Untagged");
  EXPECT_TRUE(engine::ScreenGeometry::ScreenToLocal(rt, {400, 300}, &side, local));
  side.node().transform().SetPosition(panel.transform().right() * -5.0f);
  side.node().transform().LookAt({0, 0, 0});
  EXPECT_FALSE(engine::ScreenGeometry::ScreenToLocal(rt, {400, 300}, &side, local));
}

TEST_F(WorldCanvasTest, PointersClickWorldButtonsAfterOverlayOnesNearestFirst) {
  std::vector<std::string> log;
  AddCamera({0, 1, -5}, {0, 1, 0});
  engine::Canvas& near = WorldCanvas("Near", {0, 1, 0}, {100, 100});
  engine::Canvas& far = WorldCanvas("Far", {0, 1, 2}, {400, 400});
  Panel("NearButton", {}, {100, 100}, &near.node()).node().AddComponent<Recorder>(&log);
  Panel("FarButton", {}, {400, 400}, &far.node()).node().AddComponent<Recorder>(&log);
  Panel("Hud", {0, 0}, {800, 600}).node().SetActive(false);  // overlay, off for now

  const Vec2 centre = ScreenOf({0, 1, 0});
  std::vector<engine::RaycastResult> hits;
  events->RaycastAll(centre, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].node->name(), "NearButton");
  EXPECT_EQ(hits[1].node->name(), "FarButton");
  EXPECT_NEAR(hits[0].distance, 5, 0.5f);
  EXPECT_LT(hits[0].distance, hits[1].distance);

  Tap(centre);
  EXPECT_EQ(log, (std::vector<std::string>{"NearButton:enter", "NearButton:down", "NearButton:up",
                                           "NearButton:click", "NearButton:exit"}));
  // Beside the near panel only the far one is under the pointer.
  log.clear();
  Tap(ScreenOf({1.2f, 1, 2}));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[3], "FarButton:click");

  // An overlay element over the same spot takes the pointer; nothing reaches the panels.
  canvasNode->children().back()->SetActive(true);
  canvasNode->children().back()->AddComponent<Recorder>(&log);
  log.clear();
  Tap(centre);
  EXPECT_EQ(log[3], "Hud:click");
  EXPECT_TRUE(
      std::none_of(log.begin(), log.end(), [](const std::string& s) { return s.rfind("Near", 0) == 0; }));
}

// Three life bars' worth of UI: a background, a fill and a number, as the game's enemies carry.
class WorldCanvasDrawing : public WorldCanvasTest {
 protected:
  engine::Canvas& LifeBar(const std::string& name, Vec3 position) {
    engine::Canvas& c = WorldCanvas(name, position, {200, 40});
    Panel(name + "-Back", {}, {200, 40}, &c.node()).color = {0.1f, 0.1f, 0.1f, 0.8f};
    engine::Image& fill = Panel(name + "-Fill", {}, {196, 36}, &c.node());
    fill.type = engine::Image::Type::Filled;
    fill.SetFillAmount(0.6f);
    fill.color = {1, 0.2f, 0.2f, 1};
    auto& text = Rect(name + "-Life", {}, {200, 40}, &c.node()).node().AddComponent<engine::Text>();
    text.text = "60";
    text.fontSize = 28;
    return c;
  }

  engine::CameraPass& BuildPass() {
    engine::BuildUiDrawList(ui);
    builder.Build(frame, 800, 600, &ui);
    EXPECT_EQ(frame.passes.size(), 1u);
    return frame.passes.front();
  }

  engine::UiDrawList ui;
  engine::FrameBuilder builder;
  engine::RenderFrame frame;
};

TEST_F(WorldCanvasDrawing, EachPassDrawsTheCanvasesItSeesFarToNearInOneBatchPerTexture) {
  AddCamera({0, 0, -10}, {0, 0, 0});
  for (int i = 0; i < 30; ++i)
    LifeBar("Bar" + std::to_string(i), {static_cast<float>(i % 6) - 3, 0, i * 0.5f});
  LifeBar("Behind", {0, 0, -20});
  Panel("Hud", {0, 250}, {300, 40});

  engine::CameraPass& pass = BuildPass();
  EXPECT_EQ(ui.world.canvases.size(), 31u);
  EXPECT_EQ(pass.worldCanvases, 30) << "the bar behind the camera is culled";
  // Plain quads ride along with the glyph atlas: one draw for every bar.
  EXPECT_EQ(pass.worldUi.size(), 1u);
  EXPECT_EQ(ui.commands.size(), 1u) << "the overlay keeps its own list";
  // Farthest first: the first triangle belongs to the bar at z = 14.5.
  const auto& v = ui.world.vertices;
  EXPECT_NEAR(v[frame.worldUiIndices.front()].position.z, 14.5f, 1e-3f);
  EXPECT_NEAR(v[frame.worldUiIndices.back()].position.z, 0.0f, 1e-3f);
  EXPECT_EQ(frame.DrawCallCount(), 1 + 1 + 1) << "sky, world UI, overlay";

  // Two textures that alternate with distance cannot share draws; order still wins.
  engine::UiTexture red;
  red.width = red.height = 1;
  red.pixels = {255, 0, 0, 255};
  engine::Sprite sprite("Red", engine::UiTextures::Add(red));
  for (int i = 0; i < 30; i += 2)
    world().FindNode("Bar" + std::to_string(i) + "-Back")->GetComponent<engine::Image>()->sprite =
        engine::Handle<engine::Sprite>(&sprite);
  engine::CameraPass& mixed = BuildPass();
  EXPECT_GT(mixed.worldUi.size(), 2u);
  EXPECT_LE(mixed.worldUi.size(), 2u * 30u);
}

TEST_F(WorldCanvasDrawing, AWorldCanvasUnderAnOverlayCanvasIsARootOfItsOwn) {
  AddCamera({0, 0, -10}, {0, 0, 0});
  Panel("Hud", {}, {100, 100});
  engine::Canvas& bar = WorldCanvas("PooledBar", {0, 0, 0}, {100, 20});
  bar.node().SetParent(canvasNode, true);
  engine::Image& fill = Panel("Fill", {}, {100, 20}, &bar.node());
  bar.transform().SetPosition({1, 2, 3});
  BuildPass();

  EXPECT_EQ(fill.canvas(), &bar);
  EXPECT_EQ(ui.vertices.size(), 4u) << "only the HUD panel is drawn over the screen";
  ASSERT_EQ(ui.world.canvases.size(), 1u);
  ExpectNear(fill.rectTransform()->worldCorners()[2], {1.5f, 2.1f, 3}, "the bar keeps its world place");
}

TEST_F(WorldCanvasDrawing, MasksCutTrianglesOnThePanelItself) {
  AddCamera({0, 0, -10}, {0, 0, 0});
  engine::Canvas& c = WorldCanvas("Masked", {0, 0, 0}, {200, 200}, 0.01f, {0, 45, 0});
  engine::RectTransform& window = Rect("Window", {}, {100, 100}, &c.node());
  window.node().AddComponent<engine::RectMask>();
  Panel("Wide", {50, 0}, {200, 50}, &window.node());  // x from -50 to 150 units; the mask ends at 50
  BuildPass();

  const auto corners = window.worldCorners();
  float maxX = -1e9f, minX = 1e9f;
  for (const auto& v : ui.world.vertices) {
    maxX = std::max(maxX, v.position.x);
    minX = std::min(minX, v.position.x);
  }
  // The cut edge lies on the mask's right edge, turned with the panel.
  EXPECT_NEAR(maxX, std::max(corners[2].x, corners[3].x), 1e-3f);
  EXPECT_NEAR(minX, std::min(corners[0].x, corners[1].x), 1e-3f);
  for (const auto& v : ui.world.vertices) EXPECT_GE(v.uv.x, 0.0f);
}

TEST_F(WorldCanvasDrawing, HandMadeListsWithIndicesOutsideTheVerticesAreDrawnWithoutThem) {
  AddCamera({0, 0, -10}, {0, 0, 0});
  ui.world.vertices.resize(3);
  ui.world.indices = {0, 1, 2, 0, 1, 7};
  ui.world.commands.push_back({0, 0, 6});
  ui.world.commands.push_back({0, 3, 9});  // runs past the index list
  engine::UiWorldCanvas drawn;
  drawn.boundsMin = {-1, -1, 0};
  drawn.boundsMax = {1, 1, 0};
  drawn.commandCount = 2;
  ui.world.canvases.push_back(drawn);
  builder.Build(frame, 800, 600, &ui);
  ASSERT_EQ(frame.passes.size(), 1u);
  EXPECT_EQ(frame.worldUiIndices, (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST_F(WorldCanvasDrawing, OffscreenPictureShowsThePanelWhereItProjectsAndHidesItBehindABox) {
  std::string error;
  auto pipeline = engine::RenderPipeline::Create(engine::RenderPipeline::Target::Offscreen, error);
  ASSERT_TRUE(pipeline) << error;
  constexpr int kWidth = 320, kHeight = 180;
  engine::Camera& camera = AddCamera({0, 1, -5}, {0, 1, 0});
  camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera.SetBackgroundColor({0, 0, 1, 1});
  // A 3 m × 1 m red panel at z = 0; a grey box in front of its right third; another behind it.
  engine::Canvas& c = WorldCanvas("Red", {0, 1, 0}, {300, 100});
  Panel("Face", {}, {300, 100}, &c.node()).color = {1, 0, 0, 1};
  engine::Material grey("Grey", {0.5f, 0.5f, 0.5f, 1});
  auto addBox = [&](Vec3 at) {
    engine::Node& n = world().CreateNode("Box");
    n.transform().SetPosition(at);
    auto& r = n.AddComponent<engine::MeshRenderer>();
    r.SetMesh(engine::MeshShapes::Box({0.8f, 0.8f, 0.8f}));
    r.SetSharedMaterial(&grey);
  };
  addBox({1.1f, 1, -2});
  addBox({-1.1f, 1, 2});

  test.Step();
  engine::BuildUiDrawList(ui);
  pipeline->SetUi(&ui, &engine::UiTextures::Find);
  pipeline->Render(kWidth, kHeight);
  engine::PixelImage image;
  ASSERT_TRUE(pipeline->ReadPixels(image));
  std::string shot;
  if (const char* dir = std::getenv("SPINFORGE_TEST_PICTURES")) {
    shot = std::string(dir) + "/world-canvas.png";
    engine::PngFile::Write(shot, image, error);
  }
  auto at = [&](Vec3 world) {
    engine::Vec3 s = camera.WorldToScreenPoint(world);
    return image.ColorAt(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
  };
  const engine::Color centre = at({0, 1, 0}), covered = at({1.1f, 1, 0}), overBox = at({-1.1f, 1, 0});
  const engine::Color outside = at({0, 2.2f, 0});
  EXPECT_GT(centre.r, 0.9f) << centre.ToString();
  EXPECT_LT(centre.g + centre.b, 0.1f) << centre.ToString();
  EXPECT_LT(covered.r, 0.9f) << "the box in front hides the panel: " << covered.ToString();
  EXPECT_GT(covered.g, 0.2f) << covered.ToString();
  EXPECT_GT(overBox.r, 0.9f) << "the panel covers the box behind it: " << overBox.ToString();
  EXPECT_GT(outside.b, 0.9f) << "beyond the panel the background shows: " << outside.ToString();
  EXPECT_EQ(pipeline->stats().drawCalls, pipeline->frame().DrawCallCount());
}

}  // namespace
}  // namespace ui_test
