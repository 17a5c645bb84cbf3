#pragma once
// Internal to engine/physics: the collider pairs that touch, and the begin and end calls they owe
// to the colliders' nodes (the rules are in Collider.h).
//
// After each simulation step Update() reads Bullet's contact manifolds. A trigger pair touches
// while its shapes overlap (a contact point at distance <= 0); a solid pair begins at a point
// within 5 mm and lasts while Bullet keeps any contact point. Pairs of objects Bullet left
// untouched in the step (asleep, static) keep their state. Calls are made in pair order (the
// colliders' registration order), ends before begins, and every call re-checks that the pair and
// both colliders still exist, so handlers may disable, destroy or move anything.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

class btDispatcher;

namespace engine {

class Collider;
namespace detail {
struct ColliderRecord;
}

class ContactTracker {
 public:
  // `processed`: the colliders whose objects Bullet looked at in the step (active or moved). Only
  // their pairs can have ended.
  void Update(btDispatcher& dispatcher, std::uint64_t step,
              const std::vector<const detail::ColliderRecord*>& processed);

  enum class Tell { OtherSide, BothSides };
  // Ends every pair of the collider now, telling the other side, and its own side too with
  // BothSides (only sides that were told of the begin hear of the end).
  void EndPairsOf(const detail::ColliderRecord& collider, Tell tell);
  using Allowed = std::function<bool(const detail::ColliderRecord&, const detail::ColliderRecord&)>;
  // Ends now, on both sides, the collider's pairs for which allowed() is false.
  void EndPairsOfUnless(const detail::ColliderRecord& collider, const Allowed& allowed);
  // The same over every pair.
  void EndPairsUnless(const Allowed& allowed);
  // Forgets everything without telling anyone (the world is going away).
  void Clear();

  std::size_t pairCount() const { return m_pairs.size(); }

 private:
  struct Key {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const Key&) const = default;
    bool operator<(const Key& o) const { return low != o.low ? low < o.low : high < o.high; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<std::uint64_t>()(k.low * 0x9E3779B97F4A7C15ull ^ k.high);
    }
  };
  struct Pair {
    detail::ColliderRecord* a = nullptr;  // the one registered first
    detail::ColliderRecord* b = nullptr;
    Handle<Collider> handleA;
    Handle<Collider> handleB;
    bool trigger = false;
    bool toldA = false;
    bool toldB = false;
    std::uint64_t seenStep = 0;
    std::uint64_t checkedStep = 0;
  };
  struct Event {
    Key key;
    Pair pair;                           // a copy: ends outlive the map entry
    std::vector<ContactPoint> contacts;  // begins of solid pairs, as seen from a
    Vec3 relativeVelocity;               // of a's body minus b's
  };

  static Key KeyOf(const detail::ColliderRecord& a, const detail::ColliderRecord& b);
  void Insert(const Key& key, const Pair& pair);
  void Erase(const Key& key);
  // Takes the collider's pairs that match out of the map, in key order.
  std::vector<Pair> TakePairsOf(const detail::ColliderRecord& collider, const Allowed* keepIf);
  void DeliverBegin(const Event& event);
  static void DeliverEnd(const Pair& pair, bool tellA, bool tellB);

  std::unordered_map<Key, Pair, KeyHash> m_pairs;
  // The keys of each collider's pairs, so that a collider leaving does not scan every pair.
  std::unordered_map<const detail::ColliderRecord*, std::vector<Key>> m_byCollider;
  std::vector<Event> m_begins;
  std::vector<Event> m_ends;
};

}  // namespace engine
