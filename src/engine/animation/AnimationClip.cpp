/*
 * Samples keyframe tracks and turns the root tracks into the displacement between two playback
 * times. Sanitize puts keys in time order and makes rotations unit length, which the binary search
 * behind Sample and the inverses in the root motion code rely on, so it belongs before any
 * sampling of unchecked data. RootMotionDelta cuts a span at the loop boundaries, measures each
 * piece with SegmentDelta and chains the pieces with Compose.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Index of the first key strictly later than seconds, or keys.size() if there is none. With keys
// at 0, 1, 1 and 2, time 1 gives 3, so sampling starts from the last of the keys that share a
// time.
template <class Key>
std::size_t UpperKey(const std::vector<Key>& keys, float seconds) {
  return static_cast<std::size_t>(
      std::upper_bound(keys.begin(), keys.end(), seconds, [](float t, const Key& k) { return t < k.time; }) -
      keys.begin());
}

template <class Key>
bool SortKeys(std::vector<Key>& keys) {
  auto byTime = [](const Key& a, const Key& b) { return a.time < b.time; };
  if (std::is_sorted(keys.begin(), keys.end(), byTime)) return false;
  // Stable, so keys with equal times keep their authored order, which decides the one that holds
  // from that time on.
  std::stable_sort(keys.begin(), keys.end(), byTime);
  return true;
}

bool RepairRotations(std::vector<RotationKey>& keys) {
  bool repaired = false;
  for (RotationKey& k : keys) {
    // The squared length, so 1e-12 stands for a length of 1e-6; a NaN or infinite component makes
    // it non-finite as well. Other keys are normalised without being reported as repaired.
    const float n = QuatDot(k.value, k.value);
    if (!std::isfinite(n) || n < 1e-12f) {
      k.value = Quat::Identity();
      repaired = true;
    } else {
      k.value = k.value.Normalized();
    }
  }
  return repaired;
}

// Within one pass over the clip (both times already clip times, from <= to or reversed).
void SegmentDelta(const AnimationClip& clip, float from, float to, Vec3& dp, Quat& dr) {
  const Quat r0 =
      clip.rootRotations.empty() ? Quat::Identity() : AnimationClip::Sample(clip.rootRotations, from);
  const Quat r1 =
      clip.rootRotations.empty() ? Quat::Identity() : AnimationClip::Sample(clip.rootRotations, to);
  const Vec3 p0 = clip.rootPositions.empty() ? Vec3{} : AnimationClip::Sample(clip.rootPositions, from);
  const Vec3 p1 = clip.rootPositions.empty() ? Vec3{} : AnimationClip::Sample(clip.rootPositions, to);
  // The tracks are relative to the node's frame at the clip's start. Undoing the rotation already
  // reached at from re-expresses the step in the node's frame at that moment.
  const Quat inv = r0.Inverse();
  dp = inv * (p1 - p0);
  dr = (inv * r1).Normalized();
}

// Appends a step expressed in the frame reached so far.
void Compose(Vec3& dp, Quat& dr, Vec3 stepP, Quat stepR) {
  // The position must be updated first: stepP is expressed in the frame before stepR is applied.
  dp = dp + dr * stepP;
  dr = (dr * stepR).Normalized();
}

}  // namespace

float AnimationClip::ClipTime(float t) const {
  if (length <= 0) return 0;
  if (!loop) return std::clamp(t, 0.0f, length);
  float wrapped = std::fmod(t, length);
  // fmod keeps the sign of t: with length 1, -0.2 becomes 0.8. A tiny negative remainder can round
  // up to length itself, which the last line turns into 0.
  if (wrapped < 0) wrapped += length;
  return wrapped >= length ? 0.0f : wrapped;
}

Quat AnimationClip::Sample(const std::vector<RotationKey>& keys, float seconds) {
  if (keys.empty()) return Quat::Identity();
  const std::size_t hi = UpperKey(keys, seconds);
  if (hi == 0) return keys.front().value;
  if (hi == keys.size()) return keys.back().value;
  const RotationKey& a = keys[hi - 1];
  const RotationKey& b = keys[hi];
  const float span = b.time - a.time;
  // For sorted keys a.time <= seconds < b.time: between keys at 0 and 0.4, time 0.1 gives a weight
  // of 0.25.
  return span <= 0 ? b.value : Slerp(a.value, b.value, (seconds - a.time) / span);
}

Vec3 AnimationClip::Sample(const std::vector<PositionKey>& keys, float seconds) {
  if (keys.empty()) return {};
  const std::size_t hi = UpperKey(keys, seconds);
  if (hi == 0) return keys.front().value;
  if (hi == keys.size()) return keys.back().value;
  const PositionKey& a = keys[hi - 1];
  const PositionKey& b = keys[hi];
  const float span = b.time - a.time;
  return span <= 0 ? b.value : Lerp(a.value, b.value, (seconds - a.time) / span);
}

void AnimationClip::RootMotionDelta(float from, float to, Vec3& dp, Quat& dr) const {
  dp = {};
  dr = Quat::Identity();
  if (!hasRootMotion() || from == to) return;
  if (!loop || length <= 0) {
    // Both times are clamped, so playing on past either end of a clip that does not loop adds no
    // motion.
    SegmentDelta(*this, ClipTime(from), ClipTime(to), dp, dr);
    return;
  }
  if (to < from) {
    // Playing backwards retraces the forward displacement.
    Vec3 p;
    Quat r;
    RootMotionDelta(to, from, p, r);
    // Inverts the forward step (p, r): the rotation becomes r inverse, and the position is -p
    // turned into the frame at the later time.
    dr = r.Inverse();
    dp = dr * -p;
    return;
  }
  // With length 1, going from 0.75 to 2.25 gives cycles 0 and 2, a = 0.75 and b = 0.25: the tail
  // 0.75 to 1, one whole cycle, then 0 to 0.25.
  const double cycleFrom = std::floor(from / length);
  const double cycleTo = std::floor(to / length);
  const float a = ClipTime(from);
  const float b = static_cast<float>(to - cycleTo * length);
  if (cycleFrom == cycleTo) {
    SegmentDelta(*this, a, b, dp, dr);
    return;
  }
  Vec3 stepP;
  Quat stepR;
  // Passes length itself, because ClipTime would wrap it to 0 and lose the tail of the cycle.
  SegmentDelta(*this, a, length, stepP, stepR);
  Compose(dp, dr, stepP, stepR);
  Vec3 cycleP;
  Quat cycleR;
  SegmentDelta(*this, 0, length, cycleP, cycleR);
  // A frame never spans many cycles (frame time is capped); the bound guards against bad data.
  const double whole = std::min(cycleTo - cycleFrom - 1, 1000.0);
  for (int k = 0; k < static_cast<int>(whole); ++k) Compose(dp, dr, cycleP, cycleR);
  SegmentDelta(*this, 0, b, stepP, stepR);
  Compose(dp, dr, stepP, stepR);
}

void AnimationClip::Sanitize(std::string_view where) {
  // The finite test is needed besides the comparison, since NaN < 0 is false.
  if (!std::isfinite(length) || length < 0) {
    Log::Warning("{}: clip '{}' has length {}; it must be 0 or more seconds, using 0", where, name, length);
    length = 0;
  }
  for (BoneCurve& c : curves) {
    // Both results are stored before they are combined; calling SortKeys inside the || would skip
    // the positions whenever the rotations had needed sorting.
    const bool rotationsSorted = SortKeys(c.rotations);
    const bool positionsSorted = SortKeys(c.positions);
    if (rotationsSorted || positionsSorted)
      Log::Warning("{}: clip '{}', bone '{}': keys were not in time order; sorted them", where, name, c.bone);
    if (RepairRotations(c.rotations))
      Log::Warning("{}: clip '{}', bone '{}': a rotation key is zero or not finite; using identity", where,
                   name, c.bone);
  }
  const bool rootRotationsSorted = SortKeys(rootRotations);
  const bool rootPositionsSorted = SortKeys(rootPositions);
  if (rootRotationsSorted || rootPositionsSorted)
    Log::Warning("{}: clip '{}': root motion keys were not in time order; sorted them", where, name);
  if (RepairRotations(rootRotations))
    Log::Warning("{}: clip '{}': a root rotation key is zero or not finite; using identity", where, name);
}

}  // namespace engine
