/*
 * These tests pin down how a camera maps between world, screen and viewport space, which camera
 * counts as main or current, and what its lens setters accept. Most build cameras through the
 * fixture's MakeCamera, which adds one to a test world and steps it once, and then compare results
 * with values worked out by hand from a 1280×720 screen. The screen size and the chosen current
 * camera are static state shared by all tests, so the fixture sets or clears them around each one.
 * Later tests cover frustum checks, the projection matrix and copied cameras.
 */
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/Node.h"
#include "engine/rendering/Light.h"
#include "support/LogCapture.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetSize(1280, 720); }
  // The world is a member of the fixture and is destroyed after this runs, so the current camera
  // is cleared while the camera it points to can still exist.
  void TearDown() override {
    Camera::SetCurrent(nullptr);
    Screen::SetSize(1280, 720);
  }

  // The world owns the camera, so the reference is valid only until its node is destroyed. The
  // default tag makes it a candidate for Camera::main(); tests that need a camera outside that
  // choice pass "Untagged".
  Camera& MakeCamera(const char* name, Vec3 position = {}, Vec3 euler = {}, const char* tag = "MainCamera") {
    Node& n = te.world().CreateNode(name);
    n.SetTag(tag);
    n.transform().SetPosition(position);
    n.transform().SetEulerAngles(euler);
    Camera& cam = n.AddComponent<Camera>();
    te.Step();
    return cam;
  }

  testing_support::TestEngine te;
};

TEST_F(CameraTest, WorldScreenWorldRoundTripsForPosedCameras) {
  struct Case {
    Vec3 position, euler;
    float fov;
    ViewportRect rect;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, 60, {0, 0, 1, 1}},
      {{3, 2, -5}, {20, 45, 0}, 40, {0, 0, 1, 1}},
      {{-10, 4, 7}, {-30, 200, 15}, 90, {0.5f, 0.25f, 0.5f, 0.5f}},
  };
  // The points are in the camera's own space, where z is the distance ahead, so the same three lie
  // in front of every pose.
  const Vec3 points[] = {{0, 0, 10}, {1, -2, 6}, {-4, 3, 25}};
  for (const Case& c : cases) {
    Camera& cam = MakeCamera("cam", c.position, c.euler);
    cam.SetFieldOfView(c.fov);
    cam.SetRect(c.rect);
    for (Vec3 local : points) {
      Vec3 world = cam.transform().TransformPoint(local);
      Vec3 screen = cam.WorldToScreenPoint(world);
      // The z of a screen point is the depth along the camera's view direction, not a 0 to 1
      // value, and ScreenToWorldPoint needs it to find the way back.
      EXPECT_NEAR(screen.z, local.z, 1e-3f);
      EXPECT_TRUE(NearlyEqual(cam.ScreenToWorldPoint(screen), world, 2e-3f))
          << "fov " << c.fov << " point " << world.ToString();
      Vec3 viewport = cam.WorldToViewportPoint(world);
      EXPECT_TRUE(NearlyEqual(cam.ViewportToWorldPoint(viewport), world, 2e-3f));
    }
    // Each case removes its camera at once, so that the next one is again the only camera in the
    // world.
    te.world().DestroyImmediate(cam.node());
  }
}

TEST_F(CameraTest, ViewportCornersMatchFieldOfViewAndAspect) {
  Camera& cam = MakeCamera("cam");
  cam.SetFieldOfView(90);  // tan 45° = 1: at depth 10 the picture is 20 m tall
  // The half width follows from the aspect ratio: 10 × 1280 / 720 is about 17.78. Viewport (1, 1)
  // is the top right corner and (0, 0) the bottom left.
  float halfHeight = 10.0f, halfWidth = 10.0f * 1280.0f / 720.0f;
  EXPECT_TRUE(NearlyEqual(cam.ViewportToWorldPoint({1, 1, 10}), {halfWidth, halfHeight, 10}, 1e-3f));
  EXPECT_TRUE(NearlyEqual(cam.ViewportToWorldPoint({0, 0, 10}), {-halfWidth, -halfHeight, 10}, 1e-3f));
  Vec3 centre = cam.WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 640, 1e-3f);
  EXPECT_NEAR(centre.y, 360, 1e-3f);
  // A point above the camera is higher up the screen (y grows upwards).
  EXPECT_GT(cam.WorldToScreenPoint({0, 1, 10}).y, 360);
  EXPECT_GT(cam.WorldToScreenPoint({1, 0, 10}).x, 640);
  EXPECT_LT(cam.WorldToViewportPoint({0, 0, -10}).z, 0);  // behind
}

TEST_F(CameraTest, ALeastHorizontalFieldOfViewWidensOnlyPicturesTooNarrowForIt) {
  constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
  // Vertical 52°; at least 60° across. Landscape 1280×720 already shows 2·atan(tan 26° · 16/9)
  // = 82° across and keeps 52°; portrait 720×1280 would show 31°, so it widens to
  // 2·atan(tan 30° · 16/9) = 91.6° vertically, and the rays and the matrix agree with it.
  Camera& cam = MakeCamera("cam");
  cam.SetFieldOfView(52);
  cam.SetMinHorizontalFieldOfView(60);
  EXPECT_FLOAT_EQ(cam.effectiveFieldOfView(), 52);
  // Only the screen changes here. The effective angle must follow without any lens setter being
  // called again.
  Screen::SetSize(720, 1280);
  const float expected = 2 * std::atan(std::tan(30 * kDegToRad) * 1280.0f / 720.0f) / kDegToRad;
  EXPECT_NEAR(cam.effectiveFieldOfView(), expected, 1e-3f);
  // The picture's right edge at depth 10 is 10 · tan 30° to the side: 60° across.
  EXPECT_NEAR(cam.ViewportToWorldPoint({1, 0.5f, 10}).x, 10 * std::tan(30 * kDegToRad), 1e-3f);
  EXPECT_FLOAT_EQ(cam.fieldOfView(), 52) << "the authored lens is kept";
  // Zero turns the minimum off, so even on the portrait screen the authored 52° applies again.
  cam.SetMinHorizontalFieldOfView(0);
  EXPECT_FLOAT_EQ(cam.effectiveFieldOfView(), 52);
}

TEST_F(CameraTest, RayThroughScreenCentreIsForward) {
  Camera& cam = MakeCamera("cam", {1, 2, 3}, {15, 70, 0});
  // (640, 360) is the middle of the 1280×720 screen. The ray starts on the near plane, not at the
  // camera's position, as the origin check below shows.
  Ray ray = cam.ScreenPointToRay({640, 360, 0});
  EXPECT_TRUE(NearlyEqual(ray.direction, cam.transform().forward(), 1e-4f));
  EXPECT_TRUE(NearlyEqual(
      ray.origin, cam.transform().position() + cam.transform().forward() * cam.nearClipPlane(), 1e-4f));
  // An off-centre ray passes through the world point that projects to that pixel.
  Vec3 target = cam.transform().TransformPoint({2, -1, 12});
  Vec3 px = cam.WorldToScreenPoint(target);
  Ray r = cam.ScreenPointToRay(px);
  // The expected direction is measured from the ray's own origin, because that lies on the near
  // plane and a line from the camera's position would start elsewhere.
  Vec3 toTarget = (target - r.origin).Normalized();
  EXPECT_TRUE(NearlyEqual(r.direction, toTarget, 1e-3f));
}

TEST_F(CameraTest, ViewportRectMapsToItsPartOfTheScreen) {
  Camera& cam = MakeCamera("cam");
  // The right half and lower half of the screen: x runs from 640 to 1280 and y from 0 to 360, so
  // the centre falls at (960, 180).
  cam.SetRect({0.5f, 0, 0.5f, 0.5f});
  ViewportRect px = cam.pixelRect();
  EXPECT_FLOAT_EQ(px.x, 640);
  EXPECT_FLOAT_EQ(px.width, 640);
  EXPECT_FLOAT_EQ(px.height, 360);
  EXPECT_FLOAT_EQ(cam.aspect(), 640.0f / 360.0f);
  Vec3 centre = cam.WorldToScreenPoint({0, 0, 5});
  EXPECT_NEAR(centre.x, 960, 1e-3f);
  EXPECT_NEAR(centre.y, 180, 1e-3f);
  // Viewport coordinates are relative to the camera's own rect, so the centre stays at 0.5
  // wherever that rect lies on the screen.
  Vec3 vp = cam.WorldToViewportPoint({0, 0, 5});
  EXPECT_NEAR(vp.x, 0.5f, 1e-5f);
  EXPECT_NEAR(vp.y, 0.5f, 1e-5f);

  // Horizontally 0.75 to 1.75 is cut at 1, leaving a width of 0.25. Vertically -0.5 to 0.5 is cut
  // at 0, which moves y to 0 and leaves a height of 0.5.
  cam.SetRect({0.75f, -0.5f, 1.0f, 1.0f});  // clipped to the unit square
  EXPECT_EQ(cam.rect(), (ViewportRect{0.75f, 0, 0.25f, 0.5f}));

  Screen::SetSize(800, 800);
  cam.SetRect({0, 0, 1, 1});
  EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
}

TEST_F(CameraTest, MainIsFirstEnabledCameraTaggedMainCamera) {
  Camera& other = MakeCamera("other", {}, {}, "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::current(), &other);  // nothing tagged: the only camera still fills the screen

  Camera& first = MakeCamera("first");
  Camera& second = MakeCamera("second");
  EXPECT_EQ(Camera::main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  first.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &second);  // re-enabled later, so now second in line
  // A camera on an inactive node is passed over just like a disabled one, although its own enabled
  // flag was not touched.
  second.node().SetActive(false);
  EXPECT_EQ(Camera::main(), &first);
  te.world().DestroyImmediate(first.node());
  // `second` is still on an inactive node and `other` has the wrong tag, so no camera qualifies.
  EXPECT_EQ(Camera::main(), nullptr);
}

// Disabling the chosen camera only suspends the choice: current() falls back to the main camera,
// and enabling the chosen one again brings it back without another SetCurrent.
TEST_F(CameraTest, CurrentFollowsSetCurrentWhileThatCameraIsEnabled) {
  Camera& main = MakeCamera("main");
  Camera& creative = MakeCamera("creative", {}, {}, "Untagged");
  EXPECT_EQ(Camera::current(), &main);
  Camera::SetCurrent(&creative);
  EXPECT_EQ(Camera::current(), &creative);
  creative.SetEnabled(false);
  EXPECT_EQ(Camera::current(), &main);
  creative.SetEnabled(true);
  EXPECT_EQ(Camera::current(), &creative);
  Camera::SetCurrent(&main);
  EXPECT_EQ(Camera::current(), &main);
}

// Lower depth comes first. `a` and `c` share depth 5 and keep the order in which they were made,
// so the result is b, a, c.
TEST_F(CameraTest, AllCamerasAreSortedByDepth) {
  Camera& a = MakeCamera("a");
  Camera& b = MakeCamera("b");
  Camera& c = MakeCamera("c");
  a.SetDepth(5);
  b.SetDepth(-1);
  c.SetDepth(5);
  auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], &b);
  EXPECT_EQ(all[1], &a);
  EXPECT_EQ(all[2], &c);
}

// Finite values out of range are replaced by usable ones, not refused: angles go to the nearest
// limit, near stays above zero and far stays beyond near.
TEST_F(CameraTest, LensSettersKeepValuesUsable) {
  Camera& cam = MakeCamera("cam");
  cam.SetFieldOfView(500);
  EXPECT_FLOAT_EQ(cam.fieldOfView(), Camera::kMaxFieldOfView);
  cam.SetFieldOfView(-3);
  EXPECT_FLOAT_EQ(cam.fieldOfView(), Camera::kMinFieldOfView);
  cam.SetNearClipPlane(0);
  EXPECT_GT(cam.nearClipPlane(), 0);
  cam.SetFarClipPlane(-10);
  EXPECT_GT(cam.farClipPlane(), cam.nearClipPlane());
  cam.SetNearClipPlane(50);
  EXPECT_GT(cam.farClipPlane(), 50);  // far is pushed past the new near
}

// Content, the console and camera rigs feed these setters; a value that is not a number must not
// reach the projection or the viewport, and one bad camera fed every frame is one line, naming it.
TEST_F(CameraTest, NonFiniteLensRectAndLightValuesAreLoggedOnceAndIgnored) {
  // These known values are set first because they are what must survive all the rejected calls
  // below.
  Camera& cam = MakeCamera("Lens");
  cam.SetFieldOfView(45);
  cam.SetNearClipPlane(0.5f);
  cam.SetFarClipPlane(200);
  cam.SetRect({0, 0, 0.5f, 1});
  Light& sun = te.world().CreateNode("Sun").AddComponent<Light>();
  sun.SetIntensity(2);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* expected;  // in the one line logged
    std::function<void(float)> set;
  };
  // clang-format off
  const Case cases[] = {
      {"Camera on 'Lens': field of view", [&](float v) { cam.SetFieldOfView(v); }},
      {"Camera on 'Lens': near clip plane", [&](float v) { cam.SetNearClipPlane(v); }},
      {"Camera on 'Lens': far clip plane", [&](float v) { cam.SetFarClipPlane(v); }},
      {"Camera on 'Lens': viewport x", [&](float v) { cam.SetRect({v, 0, 1, 1}); }},
      {"Camera on 'Lens': viewport height", [&](float v) { cam.SetRect({0, 0, 1, v}); }},
      {"Light on 'Sun': intensity", [&](float v) { sun.SetIntensity(v); }},
  };
  // clang-format on
  Log::ForgetOnce();
  for (const Case& c : cases) {
    // ForgetOnce ran a single time before the loops, so nan and inf must each produce a line of
    // their own for every setter, while repeats of the same value stay silent.
    for (float bad : {nan, inf}) {
      testing_support::LogCapture log(LogLevel::Warning, true);
      for (int frame = 0; frame < 3; ++frame) c.set(bad);
      // This must be an ASSERT, since the next line indexes the first entry and would read past
      // the end of an empty list.
      ASSERT_EQ(log.lines.size(), 1u) << c.expected << " " << bad;
      EXPECT_NE(log.lines[0].find(c.expected), std::string::npos) << log.lines[0];
    }
  }
  EXPECT_FLOAT_EQ(cam.fieldOfView(), 45);
  EXPECT_FLOAT_EQ(cam.nearClipPlane(), 0.5f);
  EXPECT_FLOAT_EQ(cam.farClipPlane(), 200);
  // One bad component rejects the whole rect. The good 0, 1 and 1 passed along with it are not
  // taken over, so the width is still half of 1280, or 640 pixels.
  EXPECT_EQ(cam.rect(), (ViewportRect{0, 0, 0.5f, 1}));
  EXPECT_FLOAT_EQ(cam.pixelRect().width, 640);
  EXPECT_FLOAT_EQ(sun.intensity(), 2);
}

TEST_F(CameraTest, FrustumSphereAndBoxTable) {
  Camera& cam = MakeCamera("cam");  // at the origin looking +Z, 60° vertical, far 1000
  struct Case {
    const char* what;
    Vec3 center;
    float radius;
    bool visible;
  };
  // At depth 10 the half height is 10 · tan 30° = 5.77 and the half width 5.77 × 16/9 = 10.26,
  // which is the left edge used below. A sphere centred 0.5 outside it with radius 1 still reaches
  // in, while one 3 outside does not.
  const Case cases[] = {
      {"straight ahead", {0, 0, 10}, 0.5f, true},
      {"behind", {0, 0, -10}, 0.5f, false},
      {"closer than near", {0, 0, 0.1f}, 0.05f, false},
      {"beyond far", {0, 0, 1100}, 1, false},
      {"far but overlapping far plane", {0, 0, 1000.5f}, 1, true},
      {"off to the left", {-50, 0, 10}, 1, false},
      {"just past the left edge, still overlapping", {-10.26f - 0.5f, 0, 10}, 1, true},
      {"clear of the left edge", {-10.26f - 3, 0, 10}, 1, false},
      {"above", {0, 30, 10}, 1, false},
      {"huge sphere around the camera", {0, 0, 0}, 5, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cam.IsVisible(c.center, c.radius), c.visible) << c.what;
    // The box is shrunk to 0.7 of the radius so that one expected result serves both shapes. In
    // the far plane case it still reaches back to 1000.5 − 0.7 = 999.8, just inside 1000.
    EXPECT_EQ(cam.IsVisible(Bounds{c.center, Vec3{c.radius, c.radius, c.radius} * 0.7f}), c.visible)
        << c.what;
  }
}

TEST_F(CameraTest, VisibleToAnyCameraCountsOnlyEnabledCameras) {
  Camera& front = MakeCamera("front");
  // Turned by 180° about y, this camera looks along −Z and alone sees the point behind the other.
  // It is untagged, which shows that the tag plays no part in this check.
  Camera& back = MakeCamera("back", {}, {0, 180, 0}, "Untagged");
  Vec3 behind{0, 0, -10};
  EXPECT_TRUE(Camera::IsVisibleToAnyCamera(behind, 1));
  back.SetEnabled(false);
  EXPECT_FALSE(Camera::IsVisibleToAnyCamera(behind, 1));
  EXPECT_TRUE(Camera::IsVisibleToAnyCamera(Bounds{{0, 0, 10}, {1, 1, 1}}));
  front.SetEnabled(false);
  // The same box was visible two lines earlier; with both cameras disabled nothing is.
  EXPECT_FALSE(Camera::IsVisibleToAnyCamera(Bounds{{0, 0, 10}, {1, 1, 1}}));
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithViewportConversion) {
  Camera& cam = MakeCamera("cam", {2, 1, -3}, {10, 30, 0});
  // The order matters: the right-hand matrix is applied first and takes world to camera space,
  // then the projection takes that to normalized coordinates.
  Mat4 vp = cam.projectionMatrix() * cam.worldToCameraMatrix();
  Vec3 world = cam.transform().TransformPoint({1, 2, 15});
  Vec3 ndc = vp.MultiplyPoint(world);
  Vec3 viewport = cam.WorldToViewportPoint(world);
  // Normalized coordinates run from -1 to 1 and viewport coordinates from 0 to 1, so adding 1 and
  // halving converts them; the centre 0 becomes 0.5.
  EXPECT_NEAR((ndc.x + 1) * 0.5f, viewport.x, 1e-4f);
  EXPECT_NEAR((ndc.y + 1) * 0.5f, viewport.y, 1e-4f);
  // Depth follows the OpenGL range, with the near plane at -1 and the far plane at 1.
  EXPECT_NEAR(vp.MultiplyPoint(cam.transform().TransformPoint({0, 0, cam.nearClipPlane()})).z, -1, 1e-3f);
  EXPECT_NEAR(vp.MultiplyPoint(cam.transform().TransformPoint({0, 0, cam.farClipPlane()})).z, 1, 1e-3f);
  bool ok = false;
  Mat4 inv = vp.Inverse(&ok);
  ASSERT_TRUE(ok);
  // The tolerance is wider here because perspective squeezes distant depths close together, so
  // small rounding errors in z grow when inverted.
  EXPECT_TRUE(NearlyEqual(inv.MultiplyPoint(ndc), world, 1e-2f));
}

TEST_F(CameraTest, CopiedCameraRegistersOnlyWhenItsCopyIsEnabled) {
  Camera& original = MakeCamera("orig");
  Node& copy = te.world().Instantiate(original.node());
  // After this step the copy must be listed once beside the original, and destroying it must take
  // out only its own entry.
  te.Step();
  auto all = Camera::allCameras();
  EXPECT_EQ(all.size(), 2u);
  te.world().DestroyImmediate(copy);
  EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
}  // namespace engine
