/*
 * Gives each test an 800 by 600 screen and an engine world with one canvas and one event system,
 * plus helpers to add elements and play pointer frames. Rect and Panel build nodes, under the
 * canvas unless told otherwise; Frame and Tap hand pointer states straight to the event system
 * without stepping the engine. A Recorder on an element notes what that element receives, so a
 * test can compare its list after the frames it played. A derived fixture has to run UiTest::SetUp
 * before using the helpers, because the canvas and event system pointers are null until then.
 */
#pragma once
// A headless screen with one canvas, and helpers to build elements and drive pointers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/platform/Input.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphics/Image.h"
#include "support/TestEngine.h"

namespace ui_test {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::Reset();
    engine::Screen::SetSize(800, 600);
    canvasNode = &world().CreateNode("Canvas");
    canvasNode->AddComponent<engine::RectTransform>();
    canvas = &canvasNode->AddComponent<engine::Canvas>();
    events = &world().CreateNode("EventSystem").AddComponent<engine::EventSystem>();
  }
  // The screen is global state, so its size is put back before the next test; the engine member is
  // still alive at this point.
  void TearDown() override { engine::Screen::Reset(); }

  engine::World& world() { return test.world(); }

  // A rectangle under parent (the canvas by default) with point anchors at anchor.
  engine::RectTransform& Rect(const std::string& name, engine::Vec2 anchored, engine::Vec2 size,
                              engine::Node* parent = nullptr, engine::Vec2 anchor = {0.5f, 0.5f}) {
    engine::Node& n = world().CreateNode(name, parent ? parent : canvasNode);
    auto& rt = n.AddComponent<engine::RectTransform>();
    // Both anchors on one point make the size delta the real size. With the centre default, an
    // anchored position of (0, 100) lands on (400, 400) of the 800 by 600 screen.
    rt.SetAnchorMin(anchor);
    rt.SetAnchorMax(anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(anchored);
    return rt;
  }
  engine::Image& Panel(const std::string& name, engine::Vec2 anchored, engine::Vec2 size,
                       engine::Node* parent = nullptr) {
    return Rect(name, anchored, size, parent).node().AddComponent<engine::Image>();
  }

  static engine::PointerState Pointer(int id, engine::Vec2 at, bool held, bool pressed = false,
                                      bool released = false,
                                      engine::PointerKind kind = engine::PointerKind::Touch) {
    engine::PointerState p;
    p.id = id;
    p.kind = kind;
    p.position = at;
    p.held = held;
    p.pressedThisFrame = pressed;
    p.releasedThisFrame = released;
    return p;
  }
  void Frame(std::vector<engine::PointerState> pointers) { events->Process(pointers); }
  // Press and release come in separate frames, and the closing empty frame tells the event system
  // that the touch is gone.
  void Tap(engine::Vec2 at, int id = 0) {
    Frame({Pointer(id, at, true, true)});
    Frame({Pointer(id, at, false, false, true)});
    Frame({});
  }

  testing_support::TestEngine test;
  engine::Node* canvasNode = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::EventSystem* events = nullptr;
};

// Records the events a node receives, in order, as "Name:event".
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
  SPINFORGE_COMPONENT(Recorder)

 public:
  explicit Recorder(std::vector<std::string>* into = nullptr) : log(into) {}
  // Not owned and may be null. Recorders that share one list show the order of events across their
  // nodes.
  std::vector<std::string>* log;
  // Gets one entry per event, even without a log: a tap seen as enter, down, up, click and exit
  // adds five.
  std::vector<int> pointerIds;

  void Add(const char* what, engine::PointerEventData& e) {
    pointerIds.push_back(e.pointerId);
    if (log) log->push_back(node().name() + ":" + what);
  }
  void OnPointerDown(engine::PointerEventData& e) override { Add("down", e); }
  void OnPointerUp(engine::PointerEventData& e) override { Add("up", e); }
  void OnPointerClick(engine::PointerEventData& e) override { Add("click", e); }
  void OnPointerEnter(engine::PointerEventData& e) override { Add("enter", e); }
  void OnPointerExit(engine::PointerEventData& e) override { Add("exit", e); }
  void OnBeginDrag(engine::PointerEventData& e) override { Add("begindrag", e); }
  void OnDrag(engine::PointerEventData& e) override { Add("drag", e); }
  void OnEndDrag(engine::PointerEventData& e) override { Add("enddrag", e); }
};

}  // namespace ui_test
