// The picture as a player would see it, drawn offscreen (EGL, no display) and checked by regions.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "RenderScene.h"
#include "engine/rendering/ColorSpace.h"
#include "engine/rendering/PngFile.h"
#include "engine/rendering/RenderPipeline.h"
#include "engine/rendering/Screen.h"
#include "support/TestEngine.h"

namespace render_test {
namespace {

constexpr int kWidth = 320, kHeight = 180;

std::string Describe(Color c) {
  return c.ToString();
}

bool Near(Color a, Color b, float tolerance = 0.06f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance;
}

class RenderPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    pipeline = RenderPipeline::Create(RenderPipeline::Target::Offscreen, error);
    ASSERT_TRUE(pipeline) << error;
  }
  void TearDown() override {
    Camera::SetCurrent(nullptr);
    Screen::SetSize(1280, 720);
  }

  PixelImage Draw(const UiDrawList* ui = nullptr) {
    te.Step();
    pipeline->SetUi(ui, nullptr);
    pipeline->Render(te.world(), kWidth, kHeight);
    PixelImage image;
    EXPECT_TRUE(pipeline->ReadPixels(image));
    return image;
  }

  testing_support::TestEngine te;
  std::unique_ptr<RenderPipeline> pipeline;
  Material ground{"Ground", {0.30f, 0.62f, 0.22f, 1}};
  Material body{"Body", {0.95f, 0.10f, 0.08f, 1}};
};

TEST_F(RenderPictureTest, FixtureSceneShowsSkyGroundCharacterAndHud) {
  World& w = te.world();
  AddCamera(w, {0, 2.2f, -7}, {0, 1, 0});
  AddSun(w);
  AddMesh(w, MeshShapes::Plane(200, 200), ground, {0, 0, 0}, "Ground");
  AddCharacter(w, body, {0, 0, 0});
  UiDrawList hud;
  const Color hudColor{1, 0, 1, 1};
  AddHudRect(hud, 10, kHeight - 30, 50, 20, hudColor);  // top-left corner

  PixelImage image = Draw(&hud);
  ASSERT_EQ(image.width, kWidth);
  const Color sky = image.ColorAt(kWidth / 2, 2);
  EXPECT_GT(sky.b, 0.6f) << Describe(sky);
  EXPECT_GT(sky.b, sky.r) << Describe(sky);
  const Color soil = image.ColorAt(kWidth / 2, kHeight - 3);
  EXPECT_GT(soil.g, soil.r) << Describe(soil);
  EXPECT_GT(soil.g, soil.b) << Describe(soil);
  const Color centre = ColorSpace::Decode(image.ColorAt(kWidth / 2, kHeight / 2));
  EXPECT_GT(centre.r, 0.4f) << Describe(centre);
  EXPECT_GT(centre.r, 3 * centre.g) << Describe(centre);
  const Color hudPixel = image.ColorAt(30, 20);  // image rows run from the top
  EXPECT_TRUE(Near(hudPixel, hudColor, 0.01f)) << Describe(hudPixel);
  // Beside the character, at its feet, the ground is darker: the blob shadow.
  const Vec3 feet = Camera::main()->WorldToScreenPoint({0.55f, 0, 0});
  const Vec3 away = Camera::main()->WorldToScreenPoint({3.0f, 0, 0});
  const Color shadowed = image.ColorAt(static_cast<int>(feet.x), kHeight - 1 - static_cast<int>(feet.y));
  const Color open = image.ColorAt(static_cast<int>(away.x), kHeight - 1 - static_cast<int>(away.y));
  EXPECT_LT(shadowed.g, open.g) << Describe(shadowed) << " vs " << Describe(open);

  const auto path = std::filesystem::temp_directory_path() / "spinforge-render-fixture.png";
  std::string error;
  EXPECT_TRUE(pipeline->SaveScreenshot(path, error)) << error;
  EXPECT_GT(std::filesystem::file_size(path), 100u);
}

TEST_F(RenderPictureTest, ClearModesViewportsAndCurrentCameraOrder) {
  World& w = te.world();
  Camera& left = AddCamera(w, {0, 0, -5}, {0, 0, 0});
  left.SetClearFlags(CameraClearFlags::SolidColor);
  left.SetBackgroundColor({1, 0, 0, 1});
  left.SetRect({0, 0, 0.5f, 1});
  Camera& right = AddCamera(w, {0, 0, -5}, {0, 0, 0}, "Untagged");
  right.SetClearFlags(CameraClearFlags::SolidColor);
  right.SetBackgroundColor({0, 0, 1, 1});
  right.SetRect({0.5f, 0, 0.5f, 1});
  right.SetDepth(1);
  PixelImage image = Draw();
  EXPECT_TRUE(Near(image.ColorAt(40, 90), {1, 0, 0})) << Describe(image.ColorAt(40, 90));
  EXPECT_TRUE(Near(image.ColorAt(280, 90), {0, 0, 1})) << Describe(image.ColorAt(280, 90));

  // An overlay camera that only clears depth keeps the picture below it; one that clears nothing too.
  right.SetClearFlags(CameraClearFlags::DepthOnly);
  right.SetRect({0, 0, 1, 1});
  image = Draw();
  EXPECT_TRUE(Near(image.ColorAt(40, 90), {1, 0, 0}));
  EXPECT_TRUE(Near(image.ColorAt(280, 90), {0, 0, 0}))
      << "no camera cleared the right half: " << Describe(image.ColorAt(280, 90));

  // A green-screen capture camera at a lower depth still covers the screen once it is current.
  Camera& capture = AddCamera(w, {0, 0, -5}, {0, 0, 0}, "Untagged");
  capture.SetDepth(-5);
  capture.SetClearFlags(CameraClearFlags::SolidColor);
  capture.SetBackgroundColor(Color::Green());
  image = Draw();
  EXPECT_TRUE(Near(image.ColorAt(40, 90), {1, 0, 0})) << "the main camera draws over it";
  EXPECT_TRUE(Near(image.ColorAt(280, 90), Color::Green())) << Describe(image.ColorAt(280, 90));
  Camera::SetCurrent(&capture);
  image = Draw();
  EXPECT_TRUE(Near(image.ColorAt(40, 90), Color::Green())) << Describe(image.ColorAt(40, 90));
  EXPECT_TRUE(Near(image.ColorAt(280, 90), Color::Green()));

  // Skybox: the top of the picture is sky, the bottom (looking down past the horizon) is darker.
  capture.SetClearFlags(CameraClearFlags::Skybox);
  capture.transform().SetEulerAngles({0, 0, 0});
  image = Draw();
  const Color top = image.ColorAt(160, 1), bottom = image.ColorAt(160, kHeight - 2);
  EXPECT_GT(top.b, 0.7f) << Describe(top);
  EXPECT_LT(bottom.b, top.b) << Describe(bottom);
}

TEST_F(RenderPictureTest, PrivateMaterialRecoloursOnlyItsRenderer) {
  World& w = te.world();
  Camera& cam = AddCamera(w, {0, 0, -6}, {0, 0, 0});
  cam.SetClearFlags(CameraClearFlags::SolidColor);
  cam.SetBackgroundColor(Color::Black());
  Material shared{"Shared", {0.9f, 0.9f, 0.9f, 1}};
  shared.SetLit(false);
  auto cube = MeshShapes::Box({1.5f, 1.5f, 1.5f});
  MeshRenderer& a = AddMesh(w, cube, shared, {-1.5f, 0, 0});
  AddMesh(w, cube, shared, {1.5f, 0, 0});
  a.material().SetColor({0, 0, 1, 1});  // the picker recolours one object
  PixelImage image = Draw();
  // The left of the picture shows the recoloured cube (+X is to the right: the camera looks along +Z).
  EXPECT_TRUE(Near(image.ColorAt(100, 90), {0, 0, 1})) << Describe(image.ColorAt(100, 90));
  EXPECT_TRUE(Near(image.ColorAt(220, 90), ColorSpace::Encode({0.9f, 0.9f, 0.9f})))
      << Describe(image.ColorAt(220, 90));
  EXPECT_EQ(shared.color(), (Color{0.9f, 0.9f, 0.9f, 1}));
  EXPECT_EQ(pipeline->stats().drawCalls, 1) << "both cubes share a mesh: one instanced draw";

  // Disabling hides it.
  a.SetEnabled(false);
  image = Draw();
  EXPECT_TRUE(Near(image.ColorAt(100, 90), Color::Black()));
}

// Linear colours reach the screen sRGB-encoded, the same way whichever path draws them: a clear,
// an unlit mesh, a UI rectangle. Linear 0.2 reads as about 0.48 on screen (0.2 unencoded is dark).
TEST_F(RenderPictureTest, EveryPathEncodesLinearColoursAsSrgb) {
  World& w = te.world();
  Camera& cam = AddCamera(w, {0, 0, -6}, {0, 0, 0});
  cam.SetClearFlags(CameraClearFlags::SolidColor);
  const Color grey{0.2f, 0.2f, 0.2f, 1}, orange{0.8f, 0.3f, 0.05f, 1};
  cam.SetBackgroundColor(grey);
  Material flat{"Flat", orange};
  flat.SetLit(false);
  AddMesh(w, MeshShapes::Box({2, 2, 2}), flat, {-2, 0, 0});
  UiDrawList hud;
  AddHudRect(hud, kWidth - 60, 70, 40, 40, orange);  // right of the middle
  PixelImage image = Draw(&hud);
  struct Case {
    const char* what;
    int x, y;
    Color linear;
  } cases[] = {{"clear colour", kWidth / 2, 10, grey},
               {"unlit mesh", 90, kHeight / 2, orange},
               {"UI rectangle", kWidth - 40, kHeight - 90, orange}};
  for (const Case& c : cases) {
    const Color got = image.ColorAt(c.x, c.y);
    EXPECT_TRUE(Near(got, ColorSpace::Encode(c.linear), 0.02f))
        << c.what << ": " << Describe(got) << ", expected " << Describe(ColorSpace::Encode(c.linear));
  }
  EXPECT_NEAR(ColorSpace::Encode(grey).r, 0.484f, 0.002f);
  EXPECT_NEAR(ColorSpace::Decode(ColorSpace::Encode(orange)).g, orange.g, 1e-5f);
}

// Closed meshes show only their outside: from inside a box nothing of it is drawn, from outside
// its near faces are. A double-sided material draws the inside too, and a mirrored node (one
// negative scale) is still seen from outside.
TEST_F(RenderPictureTest, BackFacesOfClosedMeshesAreCulled) {
  World& w = te.world();
  Camera& cam = AddCamera(w, {0, 0, 0}, {0, 0, 1});
  cam.SetClearFlags(CameraClearFlags::SolidColor);
  cam.SetBackgroundColor(Color::Black());
  Material red{"Red", {1, 0, 0, 1}};
  red.SetLit(false);
  auto box = MeshShapes::Box({4, 4, 4});
  MeshRenderer& around = AddMesh(w, box, red, {0, 0, 0}, "Around");  // the camera is inside it
  const auto centre = [&] { return Draw().ColorAt(kWidth / 2, kHeight / 2); };
  EXPECT_TRUE(Near(centre(), Color::Black()))
      << "inside a box, its back faces must be culled: " << Describe(centre());

  red.SetDoubleSided(true);
  EXPECT_TRUE(Near(centre(), {1, 0, 0}))
      << "a double-sided material draws back faces: " << Describe(centre());
  red.SetDoubleSided(false);

  around.node().transform().SetPosition({0, 0, 8});  // now in front of the camera
  EXPECT_TRUE(Near(centre(), {1, 0, 0})) << "front faces are drawn: " << Describe(centre());
  around.node().transform().SetLocalScale({-1, 1, 1});
  EXPECT_TRUE(Near(centre(), {1, 0, 0})) << "a mirrored box keeps its outside: " << Describe(centre());
  around.node().transform().SetPosition({0, 0, 0});
  EXPECT_TRUE(Near(centre(), Color::Black())) << "and culls its inside: " << Describe(centre());
}

// Where a skinned box lands for each way its four influences can be filled in: the GPU must
// follow the same rules as BakeMesh (weighted mean of the usable bones, the node when none is).
TEST_F(RenderPictureTest, SkinnedVerticesFollowTheirUsableInfluences) {
  struct Case {
    const char* what;
    std::array<int, 4> bones;
    std::array<float, 4> weights;
    bool destroyLeft, destroyRight;
    float expectedX;  // world x of the box's centre, metres
  };
  const Case cases[] = {
      {"one bone", {0, 0, 0, 0}, {1, 0, 0, 0}, false, false, -2},
      {"an empty slot before the weighted one", {0, 1, 0, 0}, {0, 1, 0, 0}, false, false, 2},
      {"only the last slot", {0, 0, 0, 1}, {0, 0, 0, 1}, false, false, 2},
      {"a weighted mean of two bones", {0, 1, 0, 0}, {0.75f, 0.25f, 0, 0}, false, false, -1},
      {"weights that do not add up to 1", {0, 1, 0, 0}, {0.3f, 0.3f, 0, 0}, false, false, 0},
      {"no weights: the node", {0, 1, 0, 0}, {0, 0, 0, 0}, false, false, 0.5f},
      {"a bone past the renderer's list is dropped", {5, 0, 0, 0}, {1, 1, 0, 0}, false, false, -2},
      {"a destroyed bone's weight goes to the others", {0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}, false, true, -2},
      {"every influence destroyed: the node", {0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}, true, true, 0.5f},
  };
  Material flat{"Flat", {1, 0, 0, 1}};
  flat.SetLit(false);
  World& w = te.world();
  Camera& cam = AddCamera(w, {0, 1, -8}, {0, 1, 0});
  cam.SetClearFlags(CameraClearFlags::SolidColor);
  cam.SetBackgroundColor(Color::Black());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node& root = w.CreateNode("Root");
    root.transform().SetPosition({0.5f, 0, 0});
    Node& left = w.CreateNode("Left");
    left.SetParent(&root, false);
    left.transform().SetPosition({-2, 0, 0});
    Node& right = w.CreateNode("Right");
    right.SetParent(&root, false);
    right.transform().SetPosition({2, 0, 0});

    auto box = MeshShapes::Box({0.6f, 0.6f, 0.6f});
    SkinnedMeshData data;
    for (std::size_t i = 0; i < box->vertices.size(); ++i) {
      data.vertices.push_back(box->vertices[i] + Vec3{0, 1, 0});
      data.normals.push_back(box->normals[i]);
      BoneWeight bw;
      bw.bone0 = c.bones[0], bw.bone1 = c.bones[1], bw.bone2 = c.bones[2], bw.bone3 = c.bones[3];
      bw.weight0 = c.weights[0], bw.weight1 = c.weights[1], bw.weight2 = c.weights[2],
      bw.weight3 = c.weights[3];
      data.boneWeights.push_back(bw);
    }
    data.triangles = box->triangles;
    data.bindPoses = {Mat4::Identity(), Mat4::Identity()};  // mesh space = each bone's space
    auto& skinned = root.AddComponent<SkinnedMeshRenderer>();
    skinned.SetBones({Handle<Node>(left), Handle<Node>(right)});
    skinned.SetMesh(data);
    skinned.SetSharedMaterial(&flat);
    if (c.destroyLeft) w.Destroy(left);
    if (c.destroyRight) w.Destroy(right);
    const PixelImage image = Draw();
    w.Destroy(root);

    const Vec3 expected = Camera::main()->WorldToScreenPoint({c.expectedX, 1, 0});
    const int row = kHeight - 1 - static_cast<int>(expected.y);
    int first = -1, last = -1;
    for (int x = 0; x < kWidth; ++x) {
      if (image.ColorAt(x, row).r < 0.5f) continue;
      if (first < 0) first = x;
      last = x;
    }
    ASSERT_GE(first, 0) << "the box is not in the picture";
    EXPECT_NEAR((first + last) * 0.5f, expected.x, 2.0f) << "box from column " << first << " to " << last;
  }
}

TEST_F(RenderPictureTest, BadScreenshotPathsFailWithAMessage) {
  AddCamera(te.world(), {0, 0, -5}, {0, 0, 0});
  Draw();
  std::string error;
  EXPECT_FALSE(pipeline->SaveScreenshot("/no/such/folder/shot.png", error));
  EXPECT_NE(error.find("/no/such/folder"), std::string::npos) << error;
  EXPECT_FALSE(pipeline->SaveScreenshot(std::filesystem::temp_directory_path(), error));
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace render_test
