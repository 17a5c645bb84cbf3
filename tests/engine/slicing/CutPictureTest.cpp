// A cut character as a player sees it, drawn offscreen: both halves of a Humanoid and a Brute on
// the ground with their cut surfaces turned to the camera. The caps must show (flesh-red pixels
// where each cut is) and nothing of the far side may show through them. With
// SPINFORGE_PICTURES_DIR set, the pictures are also written there (landscape and portrait; see
// scripts/make-doc-pictures.sh).
#include <cstdlib>
#include <filesystem>

#include "SliceFixture.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/ColorSpace.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/MeshShapes.h"
#include "engine/rendering/PngFile.h"
#include "engine/rendering/RenderPipeline.h"
#include "engine/rendering/Screen.h"

namespace slicing_test {
namespace {

using engine::Color;
using engine::Quat;

bool IsSection(Color c) {
  // The section material is a deep red; lit or in shade it keeps red far above green and blue,
  // unlike skin, clothing, grass or sky.
  return c.r > 0.12f && c.g < 0.35f * c.r && c.b < 0.4f * c.r;
}

class CutPicture : public SliceFixture {
 protected:
  void SetUp() override {
    std::string error;
    pipeline = engine::RenderPipeline::Create(engine::RenderPipeline::Target::Offscreen, error);
    ASSERT_TRUE(pipeline) << error;
  }
  void TearDown() override {
    engine::Camera::SetCurrent(nullptr);
    engine::Screen::SetSize(1280, 720);
  }

  // Cuts a standing character diagonally and lays its upper half on its back in front of the
  // lower one, the cut turned to the camera (at -z).
  void CutAndLayOut(Node& character, Vec3 spot) {
    character.GetComponent<engine::Animator>()->SetEnabled(false);
    const Plane cut = PlaneOf(character, CutPlanes()[2]);
    const Vec3 middle = Bone(character, "Spine").transform().position();
    ASSERT_TRUE(SlicerOf(character).Slice(cut));
    ASSERT_TRUE(StepUntilApplied(SlicerOf(character)));
    Node* upper = CopyOf(character);
    ASSERT_NE(upper, nullptr);
    upper->GetComponent<engine::Animator>()->SetEnabled(false);
    // Of the two ways to tip it over, the one that shows the cut (the half's cap faces -normal).
    Quat best;
    float facing = 2;
    for (float degrees : {-105.0f, 105.0f}) {
      const Quat tip = Quat::AngleAxis(degrees, Vec3::Right());
      const float z = (tip * -cut.normal).z;
      if (z < facing) {
        facing = z;
        best = tip;
      }
    }
    const Quat turned = best * character.transform().rotation();
    const Vec3 middleLocal = character.transform().InverseTransformPoint(middle);
    upper->transform().SetRotation(turned);
    upper->transform().SetPosition(spot - turned * middleLocal);
  }

  engine::PixelImage Draw(int width, int height) {
    engine.Step();
    engine::Screen::SetSize(width, height);
    pipeline->SetUi(nullptr, nullptr);
    pipeline->Render(engine.world(), width, height);
    engine::PixelImage image;
    EXPECT_TRUE(pipeline->ReadPixels(image));
    return image;
  }

  std::unique_ptr<engine::RenderPipeline> pipeline;
  engine::Material grass{"Grass", {0.30f, 0.55f, 0.20f, 1}};
};

TEST_F(CutPicture, BothHalvesShowTheirCutSurfaces) {
  Synchronous();
  Node& camera = engine.world().CreateNode("Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0, 1.9f, -3.3f});
  camera.transform().LookAt({0, 0.55f, 0});
  camera.AddComponent<engine::Camera>().SetMinHorizontalFieldOfView(60.0f);
  engine.world().CreateNode("Sun").AddComponent<engine::Light>().transform().SetEulerAngles({50, 20, 0});
  Node& ground = engine.world().CreateNode("Ground");
  auto& groundRenderer = ground.AddComponent<engine::MeshRenderer>();
  groundRenderer.SetMesh(engine::MeshShapes::Plane(40, 40));
  groundRenderer.SetSharedMaterial(&grass);

  Node& humanoid = Character(artkit::CharacterKind::Humanoid, {-1.0f, 0, 0.6f}, "Humanoid");
  humanoid.transform().SetRotation(Quat::Euler({0, 200, 0}));
  CutAndLayOut(humanoid, {-0.45f, 0.3f, -0.5f});
  Node& brute = Character(artkit::CharacterKind::Brute, {1.0f, 0, 0.7f}, "Brute");
  brute.transform().SetRotation(Quat::Euler({0, 215, 0}));
  CutAndLayOut(brute, {0.9f, 0.35f, -0.5f});

  struct Shot {
    const char* file;
    int width, height;
  };
  for (const Shot& shot : {Shot{"cut.png", 1280, 720}, Shot{"cut-portrait.png", 720, 1280}}) {
    SCOPED_TRACE(shot.file);
    const engine::PixelImage image = Draw(shot.width, shot.height);
    int section = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        section += IsSection(engine::ColorSpace::Decode(image.ColorAt(x, y)));
    // Four cut faces in view, each a few thousand pixels at this distance.
    EXPECT_GT(section, image.width * image.height / 400) << "the cut surfaces do not show";
    if (const char* dir = std::getenv("SPINFORGE_PICTURES_DIR")) {
      std::string error;
      EXPECT_TRUE(engine::PngFile::Write(std::filesystem::path(dir) / shot.file, image, error)) << error;
    }
  }
}

}  // namespace
}  // namespace slicing_test
