// The UI drag threshold scaled with screen density on the first frame.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/events/EventSystem.h"
#include "support/TestEngine.h"
#include "utilities/DragThresholdUtil.h"

namespace {

using ZelvoGames::Internal::Utilities::DragThresholdUtil;

// One row of the table: the threshold set on the event system, the screen density, and the
// threshold wanted after the frames have run.
struct DensityCase {
  int threshold;
  float dpi;
  int expected;
};

class DragThreshold : public ::testing::TestWithParam<DensityCase> {
 protected:
  // The density is static state that outlives the test's engine, so it is put back before the next
  // case.
  void TearDown() override { engine::Screen::Reset(); }
};

TEST_P(DragThreshold, GrowsWithDensityFromItsFirstFrame) {
  testing_support::TestEngine test;
  engine::Screen::SetDpi(GetParam().dpi);
  auto& events = test.world().CreateNode("EventSystem").AddComponent<engine::EventSystem>();
  events.pixelDragThreshold = GetParam().threshold;
  test.world().CreateNode("Util").AddComponent<DragThresholdUtil>();
  EXPECT_EQ(events.pixelDragThreshold, GetParam().threshold);  // not before its first frame
  // Three frames show that the scaling is not repeated: 10 at 480 dpi must stop at 30, not grow to
  // 90 and 270.
  test.Frames(3);                                              // and only once
  EXPECT_EQ(events.pixelDragThreshold, GetParam().expected);
}

// The rows fit threshold × dpi / 160, never going below the starting threshold: 10 × 460 / 160 =
// 28.75 becomes 28, while 120 dpi would give 7.5 and stays at 10. A density of 0 changes nothing,
// and a result too large for an int stops at the largest int.
INSTANTIATE_TEST_SUITE_P(Densities, DragThreshold,
                         ::testing::Values(DensityCase{10, 480, 30}, DensityCase{10, 120, 10},
                                           DensityCase{10, 460, 28},  // truncated, not rounded
                                           DensityCase{10, 0, 10}, DensityCase{0, 480, 0},
                                           DensityCase{5, 1e30f, 2147483647}),
                         [](const ::testing::TestParamInfo<DensityCase>& tc) {
                           // Converting 1e30 to int is undefined behaviour, so huge densities get
                           // a word instead. Other names read like "Threshold10At480Dpi".
                           const std::string dpi =
                               tc.param.dpi > 1e6f ? std::string("AHugeDensity")
                                                   : std::to_string(static_cast<int>(tc.param.dpi)) + "Dpi";
                           return "Threshold" + std::to_string(tc.param.threshold) + "At" + dpi;
                         });

TEST(DragThresholdRule, NeedsAnEventSystemAndLeavesEverythingAloneWithoutOne) {
  testing_support::TestEngine test;
  engine::Screen::SetDpi(480);
  test.world().CreateNode("Util").AddComponent<DragThresholdUtil>();
  test.Frames(2);  // logs a hint and carries on
  // This event system arrives after the component's first frame. Its threshold stays at 10 rather
  // than 30, which shows that the component does not try again later.
  auto& late = test.world().CreateNode("EventSystem").AddComponent<engine::EventSystem>();
  test.Frames(2);
  EXPECT_EQ(late.pixelDragThreshold, 10);
  EXPECT_EQ(DragThresholdUtil::ScaledThreshold(10, NAN), 10);
  // A plain TEST has no fixture to tear down, so the density is reset by hand.
  engine::Screen::Reset();
}

}  // namespace
