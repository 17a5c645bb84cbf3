// Pointers: per-frame flags in event order, touch ids, several fingers, the primary pointer, and
// bad or excessive events that must neither crash nor leave a pointer held.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "InputFixture.h"

namespace input_test {
namespace {

// The two lists run in parallel: expected needs one entry for each entry of frames, including
// frames without events.
struct FlagCase {
  const char* name;
  std::vector<std::vector<Type>> frames;  // the mouse's events in each frame
  std::vector<std::string> expected;      // per frame: "H" held, "P" pressed, "R" released, "-" absent
};

// Letters appear in the fixed order H, P, R. A hovering mouse has a state with no flag set, so it
// reads as "-" just like a missing pointer.
std::string Flags(const PointerState* p) {
  if (!p || (!p->held && !p->pressedThisFrame && !p->releasedThisFrame)) return "-";
  std::string s;
  if (p->held) s += "H";
  if (p->pressedThisFrame) s += "P";
  if (p->releasedThisFrame) s += "R";
  return s;
}

// The flags record what happened within a frame, not in which order. Down, up, down on a free
// mouse and up, down on a held one both end as "HPR".
TEST_F(InputTest, PerFrameFlagsFollowTheEventOrder) {
  const FlagCase cases[] = {
      {"press, hold, release", {{Type::PointerDown}, {}, {Type::PointerUp}, {}}, {"HP", "H", "R", "-"}},
      {"press and release in one frame", {{Type::PointerDown, Type::PointerUp}, {}}, {"PR", "-"}},
      {"down, up, down in one frame",
       {{Type::PointerDown, Type::PointerUp, Type::PointerDown}, {}},
       {"HPR", "H"}},
      {"held, then up and down again",
       {{Type::PointerDown}, {Type::PointerUp, Type::PointerDown}},
       {"HP", "HPR"}},
      {"moves do not press", {{Type::PointerMove}, {Type::PointerMove}}, {"-", "-"}},
  };
  for (const FlagCase& c : cases) {
    // Some cases end with the button down, which would turn the next case's first press into a
    // repeated down.
    input().Reset();
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      float x = 10.0f * static_cast<float>(f);
      for (Type t : c.frames[f]) Mouse(t, {x, 5});
      Frame();
      EXPECT_EQ(Flags(input().mouse()), c.expected[f]) << c.name << ", frame " << f + 1;
      // With no finger on the screen the mouse is the primary pointer, so the primary queries must
      // agree with its own flags.
      EXPECT_EQ(input().primaryPressedThisFrame(), c.expected[f].find('P') != std::string::npos) << c.name;
      EXPECT_EQ(input().primaryReleasedThisFrame(), c.expected[f].find('R') != std::string::npos) << c.name;
      EXPECT_EQ(input().primaryHeld(), c.expected[f].find('H') != std::string::npos) << c.name;
    }
  }
  EXPECT_TRUE(warnings.empty());
}

// Follows one mouse through hover, press, drag and release, and checks which values last for one
// frame and which stay.
TEST_F(InputTest, EventsWaitForTheNextFrameAndKeepPositionsDeltasAndTimes) {
  Mouse(Type::PointerMove, {100, 100});
  EXPECT_EQ(input().mouse(), nullptr) << "nothing applies before the frame begins";
  Frame();
  ASSERT_NE(input().mouse(), nullptr);
  // The mouse has a state as soon as it has moved, but the pointer list leaves it out until it is
  // pressed.
  EXPECT_TRUE(input().pointers().empty()) << "a hovering mouse is not down";
  EXPECT_EQ(input().primaryPosition(), Vec2(100, 100));

  Mouse(Type::PointerDown, {110, 100});
  Mouse(Type::PointerMove, {130, 90});
  // Press and drag fall into one frame, so the press position stays at (110, 100) while the
  // position moves on to (130, 90). The delta spans the whole frame from the hover at (100, 100),
  // which gives (30, -10).
  Frame();
  const PointerState* m = input().FindPointer(engine::kMousePointerId);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->pressPosition, Vec2(110, 100));
  EXPECT_EQ(m->position, Vec2(130, 90));
  EXPECT_EQ(m->delta, Vec2(30, -10)) << "moved from where it hovered last frame";
  // One frame of a sixtieth of a second had run when the press was injected. The time is that
  // moment, not the later frame that applied it.
  EXPECT_NEAR(m->pressTime, 1.0 / 60.0, 1e-9) << "stamped with the real time when it was injected";

  Frame();
  EXPECT_EQ(input().mouse()->delta, Vec2(0, 0));

  InputEvent stamped = Pointer(Type::PointerUp, PointerKind::Mouse, engine::kMousePointerId, {140, 80});
  // Sets its own time, in place of the one Input would stamp on injection.
  stamped.time = 123.5;
  input().Inject(stamped);
  Frame();
  EXPECT_TRUE(input().primaryReleasedThisFrame());
  EXPECT_EQ(input().primaryPosition(), Vec2(140, 80));
  Frame();
  EXPECT_EQ(input().primaryPosition(), Vec2(140, 80)) << "the last known position stays";
}

TEST_F(InputTest, TouchesGetTheSmallestFreeIdFreedOneFrameAfterRelease) {
  // The source numbers are mapped to small ids, 0, 1 and 2 here, in the order of the presses.
  Touch(Type::PointerDown, 501, {10, 10});
  Touch(Type::PointerDown, 502, {20, 20});
  Touch(Type::PointerDown, 503, {30, 30});
  Frame();
  EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2}));

  Touch(Type::PointerUp, 502, {20, 20});
  // Finger 504 gets id 3 although 502 has just lifted. Handing out id 1 now would mix the old
  // finger's release with the new finger's press in one state.
  Touch(Type::PointerDown, 504, {40, 40});
  Frame();
  EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 3})) << "id 1 is still reporting its release this frame";
  EXPECT_TRUE(input().FindPointer(1)->releasedThisFrame);

  Touch(Type::PointerDown, 505, {50, 50});
  Frame();
  // The list is ordered by press, not by id, so the reused id 1 comes last.
  EXPECT_EQ(Ids(), (std::vector<int>{0, 2, 3, 1})) << "in press order; the freed id 1 is reused";
  EXPECT_EQ(input().FindPointer(1)->position, Vec2(50, 50));

  // The same source id pressed, released and pressed again in one frame is two pointers.
  Touch(Type::PointerDown, 600, {1, 1});
  Touch(Type::PointerUp, 600, {2, 2});
  Touch(Type::PointerDown, 600, {3, 3});
  Frame();
  // Ids 0 to 3 are held by other fingers, so the tap takes 4. That id is still busy reporting its
  // release when the source goes down again, so the second press takes 5.
  EXPECT_EQ(Flags(input().FindPointer(4)), "PR");
  EXPECT_EQ(Flags(input().FindPointer(5)), "HP");
  // Source 600 has belonged to two pointers; the move must reach the one still held.
  Touch(Type::PointerMove, 600, {9, 9});
  Frame();
  EXPECT_EQ(input().FindPointer(5)->position, Vec2(9, 9)) << "later events follow the held one";
  EXPECT_EQ(input().FindPointer(4), nullptr);
}

// The moves are sent in the opposite order to the presses, so they have to be matched by source
// number and not by position in the list.
TEST_F(InputTest, TwoFingersMoveIndependently) {
  Touch(Type::PointerDown, 7, {100, 100});
  Touch(Type::PointerDown, 8, {500, 100});
  Frame();
  Touch(Type::PointerMove, 8, {520, 140});
  Touch(Type::PointerMove, 7, {90, 100});
  Frame();
  const PointerState* a = input().FindPointer(0);
  const PointerState* b = input().FindPointer(1);
  // Stops the test before either pointer is dereferenced.
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->delta, Vec2(-10, 0));
  EXPECT_EQ(b->delta, Vec2(20, 40));
  EXPECT_EQ(a->kind, PointerKind::Touch);
  EXPECT_TRUE(a->held && b->held);
  EXPECT_FALSE(a->pressedThisFrame || b->pressedThisFrame);
}

// A gesture begins when a finger goes down while no other is down, and only that finger can be
// primary. Between gestures the last primary position is kept.
TEST_F(InputTest, PrimaryPointerIsTheMouseElseTheFingerThatStartedTheGesture) {
  // The first finger is primary; a second finger never takes over, even after the first lifts.
  Touch(Type::PointerDown, 1, {10, 10});
  Frame();
  EXPECT_TRUE(input().primaryPressedThisFrame());
  Touch(Type::PointerDown, 2, {200, 200});
  Frame();
  EXPECT_FALSE(input().primaryPressedThisFrame()) << "the second finger is not primary";
  EXPECT_EQ(input().primaryPosition(), Vec2(10, 10));
  Touch(Type::PointerUp, 1, {12, 12});
  Frame();
  EXPECT_TRUE(input().primaryReleasedThisFrame());
  Frame();
  // Finger 2 does not inherit the role, so the primary stays up and keeps finger 1's last
  // position, (12, 12).
  EXPECT_FALSE(input().primaryHeld()) << "finger 2 is held but started as a second finger";
  EXPECT_EQ(input().primaryPosition(), Vec2(12, 12));
  Touch(Type::PointerUp, 2, {200, 200});
  // The order within the frame matters: finger 2 lifts first, so no finger is down when finger 3
  // lands and it starts a new gesture.
  Touch(Type::PointerDown, 3, {300, 300});
  Frame();
  EXPECT_TRUE(input().primaryPressedThisFrame()) << "a new gesture once no finger is down";
  EXPECT_EQ(input().primaryPosition(), Vec2(300, 300));

  // The mouse wins while it is pressed.
  Mouse(Type::PointerDown, {700, 50});
  // Finger 3 stays down during the mouse click and is only hidden by it.
  Frame();
  EXPECT_TRUE(input().primaryPressedThisFrame());
  EXPECT_EQ(input().primaryPosition(), Vec2(700, 50));
  Mouse(Type::PointerUp, {700, 50});
  Frame();
  EXPECT_TRUE(input().primaryReleasedThisFrame());
  // The frame before still reported the mouse's release; one frame later the finger is primary
  // again, at its old position.
  Frame();
  EXPECT_TRUE(input().primaryHeld()) << "back to the held finger";
  EXPECT_EQ(input().primaryPosition(), Vec2(300, 300));

  // Virtual pointers are never primary.
  Touch(Type::PointerUp, 3, {300, 300});
  Send(Type::PointerDown, PointerKind::Virtual, engine::kFirstVirtualPointerId, {5, 5});
  // Finger 3 lifts in the same frame as the virtual press. The virtual pointer exists but does not
  // step into the vacant role.
  Frame();
  EXPECT_FALSE(input().primaryPressedThisFrame());
  EXPECT_FALSE(input().primaryHeld());
  EXPECT_NE(input().FindPointer(engine::kFirstVirtualPointerId), nullptr);
}

// Sends 250 bad events in one frame. They make four kinds and so four warnings, because the up of
// an unknown finger and the move of one share the "not down" kind.
TEST_F(InputTest, BadPointerEventsAreIgnoredWithOneLinePerKind) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  Touch(Type::PointerDown, 1, {10, 10});
  Frame();
  for (int i = 0; i < 50; ++i) {
    Touch(Type::PointerUp, 99, {1, 1});                    // up without down
    Touch(Type::PointerMove, 98, {1, 1});                  // move of an unknown finger
    Touch(Type::PointerDown, 1, {20, 20});                 // duplicate down: a move
    Touch(Type::PointerMove, 1, {kNaN, 3});                // NaN position
    Send(Type::PointerDown, PointerKind::Virtual, 5, {});  // virtual id out of range
  }
  Frame();
  EXPECT_EQ(Ids(), (std::vector<int>{0}));
  const PointerState* p = input().FindPointer(0);
  EXPECT_TRUE(p->held);
  EXPECT_FALSE(p->pressedThisFrame) << "a second down is not a new press";
  // The repeated down counts as a move to (20, 20), and the NaN moves after it leave that position
  // alone.
  EXPECT_EQ(p->position, Vec2(20, 20)) << "NaN moves are dropped";
  EXPECT_EQ(WarningsContaining("not down"), 1);
  EXPECT_EQ(WarningsContaining("went down again"), 1);
  EXPECT_EQ(WarningsContaining("NaN"), 1);
  EXPECT_EQ(WarningsContaining("below kFirstVirtualPointerId"), 1);
  EXPECT_EQ(warnings.size(), 4u);

  // After the interval a repeat is logged again, with a count of what was swallowed.
  test.Frames(6 * 60);
  // Six seconds of frames have passed, which is longer than the interval.
  Touch(Type::PointerUp, 99, {1, 1});
  Frame();
  ASSERT_EQ(warnings.size(), 5u);
  // There were 50 ups and 50 moves of unknown fingers, 100 in all. One was logged, which leaves
  // 99.
  EXPECT_NE(warnings.back().find("99 more like this"), std::string::npos) << warnings.back();

  // An up with a NaN position still releases, where the finger was last seen; huge ones clamp.
  Touch(Type::PointerUp, 1, {kNaN, kNaN});
  Touch(Type::PointerDown, 2, {1e30f, -1e30f});
  Frame();
  // The finger is still listed as id 0 while it reports its release, so the new touch gets id 1.
  EXPECT_FALSE(input().FindPointer(0)->held);
  EXPECT_EQ(input().FindPointer(0)->position, Vec2(20, 20));
  // Each coordinate is clamped on its own and keeps its sign.
  EXPECT_EQ(input().FindPointer(1)->position, Vec2(engine::kMaxCoordinate, -engine::kMaxCoordinate));
  EXPECT_EQ(WarningsContaining("clamped"), 1);
}

// Pushes each limit in turn: pointers down at once, pointers kept within one frame, and queued
// events. Excess input may be lost, but nothing may stay held because of it.
TEST_F(InputTest, PointerStormsAreBoundedAndNothingStaysHeld) {
  // More fingers than the limit: the excess is refused.
  for (int i = 0; i < engine::kMaxPointers + 10; ++i) Touch(Type::PointerDown, 1000 + i, {1, 1});
  Frame();
  EXPECT_EQ(input().pointers().size(), static_cast<std::size_t>(engine::kMaxPointers));
  EXPECT_EQ(WarningsContaining("pointers down at once"), 1);
  for (int i = 0; i < engine::kMaxPointers + 10; ++i) Touch(Type::PointerUp, 1000 + i, {1, 1});
  // The first frame reports the releases and the second drops the pointers, so the list is empty
  // only after both.
  Frame();
  Frame();
  EXPECT_TRUE(input().pointers().empty());

  // Taps of new fingers within one frame keep their ids until the next frame: bounded as well.
  for (int i = 0; i < 2000; ++i) {
    Touch(Type::PointerDown, i, {1, 1});
    Touch(Type::PointerUp, i, {1, 1});
  }
  Frame();
  // Only one finger is down at a time, so the limit on held pointers does not stop these taps.
  // Released pointers keep their place until the next frame, and the total stops at twice that
  // limit.
  EXPECT_EQ(input().pointers().size(), 2u * engine::kMaxPointers);
  Frame();
  EXPECT_TRUE(input().pointers().empty());

  // A flood of moves is cut at the queue limit; the release that follows still gets through.
  Mouse(Type::PointerDown, {0, 0});
  for (std::size_t i = 0; i < engine::kMaxQueuedEvents + 100; ++i) Mouse(Type::PointerMove, {1, 1});
  // Sent when the queue is already full for moves. Releases have extra room, so the mouse ends up
  // with both press and release, "PR".
  Mouse(Type::PointerUp, {2, 2});
  Frame();
  EXPECT_EQ(Flags(input().mouse()), "PR");
  EXPECT_EQ(WarningsContaining("events queued"), 1);

  // Even the releases overflow: everything held is released so nothing sticks.
  Touch(Type::PointerDown, 1, {0, 0});
  KeyEvent(Type::KeyDown, Key::W);
  Frame();
  // The ups of a finger that was never down fill even the room kept for releases, so finger 1's
  // own up no longer fits. Input then releases everything.
  for (std::size_t i = 0; i < 2 * engine::kMaxQueuedEvents; ++i) Touch(Type::PointerUp, 77, {0, 0});
  Touch(Type::PointerUp, 1, {0, 0});
  Frame();
  EXPECT_FALSE(input().FindPointer(0)->held);
  // The forced release is marked as cancelled. W goes up as well, although no event was sent for
  // it.
  EXPECT_TRUE(input().FindPointer(0)->cancelled);
  EXPECT_FALSE(input().GetKey(Key::W));
}

// Holds one of each kind of input, then compares the ReleaseAll event, which ends it all with
// release flags, with Reset, which simply forgets it.
TEST_F(InputTest, ReleaseAllCancelsPointersKeysAndPadInput) {
  Touch(Type::PointerDown, 1, {10, 10});
  Mouse(Type::PointerDown, {20, 20});
  KeyEvent(Type::KeyDown, Key::A);
  Pad(Type::GamepadAdded, 3);
  Button(Type::GamepadButtonDown, 3, GamepadButton::South);
  Axis(3, GamepadAxis::LeftX, 1.0f);
  Frame();
  InputEvent all;
  all.type = Type::ReleaseAll;
  input().Inject(all);
  Frame();
  // The cancelled pointers stay listed for this frame so that their users can see the release.
  for (const PointerState& p : input().pointers()) {
    EXPECT_FALSE(p.held);
    EXPECT_TRUE(p.releasedThisFrame && p.cancelled);
  }
  EXPECT_TRUE(input().primaryReleasedThisFrame());
  EXPECT_TRUE(input().GetKeyUp(Key::A));
  EXPECT_FALSE(input().GetKey(Key::A));
  EXPECT_TRUE(input().GetButtonUp(3, GamepadButton::South));
  EXPECT_EQ(input().GetAxis(3, GamepadAxis::LeftX), 0.0f);
  EXPECT_EQ(input().gamepads().size(), 1u) << "the pad stays connected";

  // Reset forgets what is held but not a pad that is still plugged in.
  Button(Type::GamepadButtonDown, 3, GamepadButton::East);
  Axis(3, GamepadAxis::RightY, 1.0f);
  Frame();
  // Takes effect at once, without a frame, so the checks below read the state directly.
  input().Reset();
  EXPECT_EQ(input().gamepads().size(), 1u);
  EXPECT_FALSE(input().GetButton(3, GamepadButton::East));
  EXPECT_EQ(input().GetAxis(3, GamepadAxis::RightY), 0.0f);
  Axis(3, GamepadAxis::RightY, 1.0f);
  Frame();
  EXPECT_EQ(input().GetAxis(3, GamepadAxis::RightY), 1.0f) << "and it keeps working";
  EXPECT_TRUE(warnings.empty());
}

// Hooks run after the queued events have been applied, which is why GetKeyDown sees Space here. An
// event injected by a hook does not wait in the queue but joins the same frame.
TEST_F(InputTest, FrameHooksSeeThisFrameAndTheirEventsApplyAtOnce) {
  int calls = 0;
  engine::Subscription hook = input().AddFrameHook([&] {
    ++calls;
    if (input().GetKeyDown(Key::Space))
      input().Inject(
          Pointer(Type::PointerDown, PointerKind::Virtual, engine::kFirstVirtualPointerId + 1, {3, 4}));
  });
  KeyEvent(Type::KeyDown, Key::Space);
  Frame();
  const PointerState* v = input().FindPointer(engine::kFirstVirtualPointerId + 1);
  ASSERT_NE(v, nullptr) << "applied in the same frame";
  EXPECT_TRUE(v->pressedThisFrame);
  EXPECT_EQ(v->kind, PointerKind::Virtual);
  // Ended before the next frame, so the count stays at 1.
  hook.Reset();
  Frame();
  EXPECT_EQ(calls, 1);

  // A hook that ends a later one's subscription keeps it from being called, even in this frame;
  // one it adds first runs in the next frame.
  std::vector<std::string> order;
  // Declared before the first hook because its lambda captures both by reference.
  engine::Subscription second, third;
  engine::Subscription first = input().AddFrameHook([&] {
    order.push_back("first");
    second.Reset();
    // The check keeps the first hook from subscribing the third again in each later frame.
    if (!third.active()) third = input().AddFrameHook([&] { order.push_back("third"); });
  });
  second = input().AddFrameHook([&] { order.push_back("second"); });
  Frame();
  // The first hook ended the second before its turn and added the third too late for this frame.
  // The next frame then runs first and third.
  EXPECT_EQ(order, (std::vector<std::string>{"first"}));
  Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "first", "third"}));
  first.Reset();
  third.Reset();

  // The engine keeps stepping, but the queued key is never applied because no input frame begins.
  installed.Reset();
  KeyEvent(Type::KeyDown, Key::B);
  Frame();
  EXPECT_FALSE(input().GetKey(Key::B)) << "uninstalled: the engine no longer begins input frames";
}

}  // namespace
}  // namespace input_test
