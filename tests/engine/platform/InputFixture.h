/*
 * Gives each test a clean Input, although Input is one shared instance that outlives the tests.
 * Construction clears it, starts collecting warnings and silences standard error; destruction
 * undoes this and clears Input again. The helpers build an event and inject it, which only queues
 * it, and the next Frame() applies everything queued. A test therefore injects, steps a frame and
 * then reads the state through input() or the collected warnings.
 */
#pragma once
// A stepping fixture for the input layer: a deterministic engine with Input installed in its Input
// phase, helpers that inject events the way a window or a test script would, and a capture of the
// warnings the input layer writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "support/TestEngine.h"

namespace input_test {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::InputEvent;
using engine::Key;
using engine::PointerKind;
using engine::PointerState;
using engine::Vec2;
using Type = engine::InputEvent::Type;

class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    // Clears before the sink exists, so that warnings caused by leftovers of an earlier test are
    // not counted in this one.
    Disconnect();
    m_sink = engine::Log::AddSink([this](const engine::LogEntry& e) {
      // Keeps errors as well as warnings, so a test that expects no warnings also fails on an
      // error.
      if (e.level >= engine::LogLevel::Warning) warnings.push_back(e.message);
    });
    engine::Log::SetStandardError(false);
  }
  ~InputTest() override {
    // The switch is global to the log, so it must be turned back on for whatever runs next.
    engine::Log::SetStandardError(true);
    m_sink.Reset();
    Disconnect();
  }
  // Reset keeps pads connected; every test starts without any.
  static void Disconnect() {
    Input& input = Input::Instance();
    input.Reset();
    // Walks a copy of the ids, so the loop does not depend on the live list staying unchanged
    // while removals are injected.
    for (int pad : std::vector<int>(input.gamepads().begin(), input.gamepads().end())) {
      InputEvent e;
      e.type = Type::GamepadRemoved;
      e.gamepad = pad;
      input.Inject(e);
    }
    // The removals are only queued until a frame begins. The Reset after it clears what that frame
    // left behind.
    input.BeginFrame();
    input.Reset();
  }

  Input& input() { return Input::Instance(); }
  // Events injected beforehand take effect in the first of the n frames; the others run without
  // new input.
  void Frame(int n = 1) { test.Frames(n); }

  // Leaves the time at its default, so that Input stamps the event on injection; a test that wants
  // its own time sets it on the result.
  static InputEvent Pointer(Type type, PointerKind kind, int id, Vec2 position) {
    InputEvent e;
    e.type = type;
    e.kind = kind;
    e.pointerId = id;
    e.position = position;
    return e;
  }
  void Send(Type type, PointerKind kind, int id, Vec2 position) {
    input().Inject(Pointer(type, kind, id, position));
  }
  // The source is the window's finger number, not the pointer id: Input assigns that itself, so
  // tests look touches up by the assigned id.
  void Touch(Type type, int source, Vec2 position) { Send(type, PointerKind::Touch, source, position); }
  void Mouse(Type type, Vec2 position) { Send(type, PointerKind::Mouse, engine::kMousePointerId, position); }
  void KeyEvent(Type type, Key key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    input().Inject(e);
  }
  void Pad(Type type, int pad) {
    InputEvent e;
    e.type = type;
    e.gamepad = pad;
    input().Inject(e);
  }
  // The value is raw, as a device would send it; the dead zone is applied by Input.
  void Axis(int pad, GamepadAxis axis, float value) {
    InputEvent e;
    e.type = Type::GamepadAxisMoved;
    e.gamepad = pad;
    e.axis = axis;
    e.value = value;
    input().Inject(e);
  }
  void Button(Type type, int pad, GamepadButton button) {
    InputEvent e;
    e.type = type;
    e.gamepad = pad;
    e.button = button;
    input().Inject(e);
  }
  std::vector<int> Ids() {
    std::vector<int> ids;
    for (const PointerState& p : input().pointers()) ids.push_back(p.id);
    return ids;
  }
  int WarningsContaining(const std::string& text) const {
    int n = 0;
    // Adds 0 or 1 for each message, so a message counts once even if the text occurs in it twice.
    for (const std::string& w : warnings) n += w.find(text) != std::string::npos;
    return n;
  }

  testing_support::TestEngine test;
  // Declared after the engine so that it is destroyed before it. A test may also reset it early to
  // see the engine run without input frames.
  engine::Subscription installed = engine::InstallInput(test.engine);
  std::vector<std::string> warnings;

 private:
  engine::Subscription m_sink;
};

}  // namespace input_test
