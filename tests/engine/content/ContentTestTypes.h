#pragma once
// Types the content tests (and the content fuzzer) load from files: a component with a field of
// every value kind, a receiver of wired calls, a data asset, a plain record, an enum, two types
// that share a simple name and an abstract component. RegisterContentTestTypes registers them
// (and the engine's own types) once per process; RTTR's registry is global.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace content_test {

enum class Mood { Calm, Angry, Sleepy };

struct Waypoint {
  std::string label;
  int count = 0;
  engine::Vec3 offset;
  engine::Handle<engine::Node> target;
  std::shared_ptr<const engine::Node> prefab;
};

// Records the calls wired to it, in order, as "Operation(argument)".
class Receiver : public engine::Component {
  SPINFORGE_COMPONENT_FULL(Receiver, "ContentTest.Receiver")
  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping()"); }
  void Scale(int by) { calls.push_back("Scale(int " + std::to_string(by) + ")"); }
  void Scale(float by) { calls.push_back("Scale(float " + std::to_string(by) + ")"); }
  void SetTitle(std::string title) { calls.push_back("SetTitle(" + title + ")"); }
  void SetFlag(bool flag) { calls.push_back(flag ? "SetFlag(true)" : "SetFlag(false)"); }
  void TakeNode(engine::Handle<engine::Node> node) {
    calls.push_back("TakeNode(" + (node ? node->name() : "none") + ")");
  }
  void Two(int, int) { calls.push_back("Two"); }
};

class Stash : public engine::Asset {
 public:
  static constexpr std::string_view FullTypeName() { return "ContentTest.Stash"; }
  int amount = 0;
  std::string label;
  engine::Handle<Stash> other;
  int enabledCount = 0;  // run time: how often the engine enabled it
  // Enables across every Stash, so a test can tell that a check enabled nothing.
  static inline int s_enabledTotal = 0;
  void OnEnabled() override {
    ++enabledCount;
    ++s_enabledTotal;
  }
  void Bump() { ++amount; }
};

// A field of every kind content can set. On its first frame it fires both callback lists.
class Gadget : public engine::Component {
  SPINFORGE_COMPONENT_FULL(Gadget, "ContentTest.Gadget")
  bool flag = false;
  int count = 0;
  std::uint8_t small = 0;
  float speed = 0;
  double precise = 0;
  std::string title;
  engine::Vec2 v2;
  engine::Vec3 v3;
  engine::Quat q;
  engine::Color color;
  Mood mood = Mood::Calm;
  std::vector<int> numbers;
  std::vector<Waypoint> waypoints;
  engine::Handle<engine::Node> target;
  engine::Handle<Receiver> receiver;
  engine::Handle<Stash> stash;
  std::shared_ptr<const engine::Node> prefab;
  engine::CallbackList<> onFire;
  engine::CallbackList<int> onScore;
  int secret = 0;  // registered, not authored

  void Start() override {
    onFire.Invoke();
    onScore.Invoke(count);
  }
};

namespace a {
class Twin : public engine::Component {
  SPINFORGE_COMPONENT_FULL(Twin, "ContentTest.A.Twin")
};
}  // namespace a
namespace b {
class Twin : public engine::Component {
  SPINFORGE_COMPONENT_FULL(Twin, "ContentTest.B.Twin")
};
}  // namespace b

class Abstract : public engine::Component {
 public:
  static constexpr std::string_view FullTypeName() { return "ContentTest.Abstract"; }
  virtual void Must() = 0;
};

void RegisterContentTestTypes();

}  // namespace content_test
