#pragma once
// AnimationClip: keyframed local bone poses, plain data that an asset loader or code fills.
//
//   AnimationClip run{"Run", 0.8f, true};
//   run.curves.push_back({"LeftLeg", {{0, Quat::Euler({-30, 0, 0})}, {0.4f, Quat::Euler({30, 0, 0})}}});
//
// Times are seconds from the clip's start, in [0, length]. Keys of a curve are kept sorted by time
// (Sanitize sorts them); between keys rotations are slerped and positions lerped, outside the keys
// the nearest key holds. A bone is named by its node name, or by a '/' path below the animator's
// node when names repeat.
//
// Root motion (optional): rootPositions / rootRotations give the displacement of the animator's own
// node since the clip's start, expressed in the node's frame at the start (metres; unit
// quaternions). A looping clip accumulates it cycle after cycle.
//
// Threading: plain data; read-only use from several threads is safe.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine {

struct RotationKey {
  float time = 0;  // seconds
  Quat value;
};

struct PositionKey {
  float time = 0;  // seconds
  Vec3 value;      // metres, in the parent's space
};

struct BoneCurve {
  std::string bone;  // node name or '/' path below the animator's node
  std::vector<RotationKey> rotations;
  std::vector<PositionKey> positions;  // may be empty: the bone's position is then left alone
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds, >= 0
  bool loop = false;
  std::vector<BoneCurve> curves;
  std::vector<PositionKey> rootPositions;
  std::vector<RotationKey> rootRotations;

  bool hasRootMotion() const { return !rootPositions.empty() || !rootRotations.empty(); }

  // Clip time for a playback time: wrapped into [0, length) when looping, clamped otherwise.
  float ClipTime(float playbackSeconds) const;

  static Quat Sample(const std::vector<RotationKey>& keys, float seconds);
  static Vec3 Sample(const std::vector<PositionKey>& keys, float seconds);

  // Displacement of the root between two playback times (to may be before from, and the span may
  // cover several loops): position in the node's frame at `from`, and the rotation since then.
  void RootMotionDelta(float fromSeconds, float toSeconds, Vec3& deltaPosition, Quat& deltaRotation) const;

  // Repairs what would break sampling and logs one line per repair, naming `where` and the clip:
  // a negative or non-finite length, keys out of order, zero or non-finite rotations.
  void Sanitize(std::string_view where);
};

}  // namespace engine
