// The event tap: what a recorder hears is every event that takes effect, in the order it takes
// effect, so that feeding the tapped events back replays the frame.
#include "InputFixture.h"

namespace input_test {
namespace {

struct Heard {
  Type type;
  int pointerId;
  double time;
};

class InputEventTapTest : public InputTest {
 protected:
  std::vector<Heard> heard;
  engine::Subscription tap = input().AddEventTap([this](const InputEvent& e) {
    // The event has not changed the state yet: a key's own down is not visible to its tap.
    if (e.type == Type::KeyDown) {
      EXPECT_FALSE(input().GetKey(e.key));
    }
    heard.push_back({e.type, e.pointerId, e.time});
  });
};

TEST_F(InputEventTapTest, HearsQueuedThenHookEventsOnceEachInTheOrderTheyTakeEffect) {
  engine::Subscription hook = input().AddFrameHook([&] {
    if (input().GetKeyDown(Key::Space))
      input().Inject(
          Pointer(Type::PointerDown, PointerKind::Virtual, engine::kFirstVirtualPointerId, {3, 4}));
  });
  Frame();  // the clock moves on, so stamps can be told apart from 0
  KeyEvent(Type::KeyDown, Key::Space);
  Touch(Type::PointerUp, 9, {1, 1});  // refused by Input (never down), still heard
  EXPECT_TRUE(heard.empty()) << "nothing is heard before the frame applies it";
  Frame();
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0].type, Type::KeyDown);
  EXPECT_EQ(heard[1].type, Type::PointerUp);
  EXPECT_EQ(heard[1].pointerId, 9);
  EXPECT_EQ(heard[2].type, Type::PointerDown) << "the hook's event comes after the queued ones";
  EXPECT_EQ(heard[2].pointerId, engine::kFirstVirtualPointerId);
  for (const Heard& h : heard) EXPECT_GT(h.time, 0.0) << "stamped when injected";
  EXPECT_EQ(WarningsContaining("not down"), 1);

  Frame();
  EXPECT_EQ(heard.size(), 3u) << "a quiet frame hears nothing";
  tap.Reset();
  KeyEvent(Type::KeyUp, Key::Space);
  Frame();
  EXPECT_EQ(heard.size(), 3u) << "an ended tap hears nothing";
}

TEST_F(InputEventTapTest, HearsTheReleaseAllThatLostReleasesForce) {
  KeyEvent(Type::KeyDown, Key::W);
  Frame();
  heard.clear();
  for (std::size_t i = 0; i < 2 * engine::kMaxQueuedEvents + 1; ++i) KeyEvent(Type::KeyUp, Key::A);
  Frame();
  ASSERT_EQ(heard.size(), 2 * engine::kMaxQueuedEvents + 1) << "the kept releases, then the forced one";
  EXPECT_EQ(heard.back().type, Type::ReleaseAll);
  EXPECT_FALSE(input().GetKey(Key::W));
}

}  // namespace
}  // namespace input_test
