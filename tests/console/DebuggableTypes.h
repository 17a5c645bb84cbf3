#pragma once
// Marked test types standing in for the capture tools, registered in the module
// "Spinforge.Tests.Debuggables", plus probe modules named with each prefix the discovery skips.
// RTTR is process-wide: RegisterDebuggableTestTypes() registers once and must run before the first
// discovery scan, which fixes the list of modules for the rest of the process.

#include <string>

#include "console/JoystickData.h"
#include "console/ZoomSliderData.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"

namespace console_test {

// Registers the engine's, the console's and these test types, once per process.
void RegisterDebuggableTestTypes();

inline constexpr const char* kTestModule = "Spinforge.Tests.Debuggables";

// Like the creative camera: marked fields, properties and actions of every shape.
class CaptureCamera : public engine::Object {
 public:
  float moveSpeed = 2;          // "CreativeCamera"
  float plain = 0;              // not marked
  static int timeScalePercent;  // "General", static
  float sharedSpeed = 1;        // "A" and "B"
  int unnamed = 0;              // marker without groups
  float misplaced = 0;          // carries an action marker: not a field marker, ignored

  float FieldOfView() const { return m_fieldOfView; }
  void SetFieldOfView(float degrees);      // clamps to 1..179
  float Exposure() const { return 1.5f; }  // getter only
  static float globalVolume;
  static void SetGlobalVolume(float volume) { globalVolume = volume; }  // write-only static property

  void Snapshot() { ++snapshots; }
  static void ResetAll() { ++resetAllCalls; }
  void Teleport(engine::Vec3 to) { teleportedTo = to; }  // marked, but takes an argument
  void Reset(int) { ++resetWithArgumentCalls; }          // marked overload, found first
  void Reset() { ++resetCalls; }                         // marked overload, found later
  void MisplacedMethod() { ++misplacedCalls; }           // carries a field marker: ignored

  int snapshots = 0;
  static int resetAllCalls;
  engine::Vec3 teleportedTo;
  int resetWithArgumentCalls = 0;
  int resetCalls = 0;
  int misplacedCalls = 0;
  int hiddenCalls = 0;

 protected:
  void Hidden() { ++hiddenCalls; }  // marked, registered with protected access

 private:
  friend void RegisterDebuggableTestTypes();
  float m_fieldOfView = 60;
  int secret = 7;  // marked, registered with private access
};

// A marked base: its instance field is found again on ObjectPicker, its static field only here.
class ToolBase : public engine::Object {
 public:
  engine::Vec3 offset;     // "Shared"
  static int baseCounter;  // "Shared", static
};

// Unrelated to ToolBase, registered between it and ObjectPicker.
class Ruler : public engine::Object {
 public:
  float zoom = 1;  // "Shared"
};

class ObjectPicker : public ToolBase {
 public:
  engine::Color tint = engine::Color::White();  // "Shared"
};

// One marked field of each value kind the registry serves, plus one kind it does not.
class ValueKinds : public engine::Object {
 public:
  bool flag = false;
  int count = 0;
  float ratio = 0;
  std::string title;
  engine::Color tint;
  engine::Vec2 point;
  engine::Vec3 position;
  ZelvoGames::ZelvoConsole::JoystickData stick;
  ZelvoGames::ZelvoConsole::ZoomSliderData zoom;
  double precise = 0;  // no widget serves it, but it is still registered
};

// Probe modules: each holds one type with a static field "value" marked for a group named after
// the module.
struct ProbeModule {
  const char* name;
  bool scanned;
};
inline constexpr ProbeModule kProbeModules[] = {
    {"Engine.Runtime.Probe", false}, {"Engine.Editor.Probe", false}, {"EngineAddOn.Probe", false},
    {"System.Probe", false},         {"Rttr.Probe", false},          {"engine.lowercase", true},
    {"Spinforge.Engine", true},
};

// Registers a module after the first scan has fixed the module list (see the late-module test).
inline constexpr const char* kLateModule = "Spinforge.Tests.Late";
void RegisterLateModule();

}  // namespace console_test
