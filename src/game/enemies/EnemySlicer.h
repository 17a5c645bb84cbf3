#pragma once
// EnemySlicer: the game's sliceable on every enemy. It throttles cut requests, prepares a cut, and
// when the cut lands puts blood on the cut surfaces, turns both halves into ragdolls that keep the
// enemy's running motion, and kills both halves through their Enemy (the copy first).
//
//   knife.Slice();   // the Enemy's lethal hit: SliceKnife -> Slice(plane, 0, {})
//
// Refused requests: an anonymous one (sliceId 0) within delayBetweenSlices seconds of game time of
// the last accepted one; a repeat of the last accepted id; one while the object carries the
// package's LazyActionMarker (a cut under way). A body whose _maxSliceCount is 0 accepts the
// request but is not cut (PrepareData answers none). A cut that misses the body changes nothing
// here; if it was asked for by the enemy's lethal hit, the enemy is killed whole.
//
// Threading: main thread, except OnSliceFinishedWorkerThread, which touches only its SliceRecord.

#include <chrono>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Vector.h"
#include "engine/slicing/Sliceable.h"

namespace engine {
class Rigidbody;
class Renderer;
}  // namespace engine

class EnemySlicer : public engine::Sliceable {
  SPINFORGE_COMPONENT(EnemySlicer)

 public:
  // The per-cut record: how long the worker took over the mesh work (measured from PrepareData).
  struct SliceRecord : engine::SliceUserData {
    std::chrono::steady_clock::time_point started;
    double milliseconds = 0;  // set on the worker when the mesh work is done
    bool stopped = false;
  };

  // Run time.
  int _sliceId = 0;
  float _lastSliceTime = std::numeric_limits<float>::lowest();  // game seconds
  // Authored.
  int _maxSliceCount = 3;                              // cuts still allowed, >= 0
  std::shared_ptr<const engine::Node> _bloodPrefub;    // on each cut surface; none: no blood
  engine::Vec3 _prefubDirection = engine::Vec3::Up();  // the template's axis turned out of the cut
  bool _convertToRagdoll = true;
  bool _alignPrefSize = false;      // cancel the parent's scale on the blood
  float delayBetweenSlices = 1.0f;  // seconds of game time, >= 0

  bool IsDead() const { return m_isDead; }

  using engine::Sliceable::Slice;
  bool Slice(const engine::Plane& plane, int sliceId, Callback callBack) override;

  // Mean of the points (zero for none).
  static engine::Vec3 AVG(const std::vector<engine::Vec3>& vertices);
  // Every rigid body below go (go's own included) takes these velocities (m/s, rad/s).
  static void SetVelocity(engine::Node& go, engine::Vec3 velocityContinue,
                          engine::Vec3 angularVelocityContinue);
  // Every rigid body below go separates from what it overlaps at 0.1 m/s at most for one second
  // of game time, then gets its own limit back. Needs an EnemySlicer on go to time it (a body
  // gone by then is skipped); without one the limits are left alone.
  static void SmoothDepenetration(engine::Node& go);

 protected:
  void OnSliceFinishedWorkerThread(bool sliced, engine::SliceUserData* addData) override;
  std::unique_ptr<engine::SliceData> PrepareData(const engine::Plane& plane) override;
  void OnSliceFinished(const engine::SliceResult& result) override;

 private:
  void PlaceBlood(const engine::CutEdge& edge, engine::Renderer* renderer);
  void ConvertToRagdoll(engine::Node& half, engine::Vec3 velocity, engine::Vec3 angularVelocity);
  engine::Sequence RestoreDepenetration(
      std::vector<std::pair<engine::Handle<engine::Rigidbody>, float>> bodies);

  bool m_isDead = false;
};
