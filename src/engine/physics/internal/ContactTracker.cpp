#include "engine/physics/internal/ContactTracker.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletBridge.h"

namespace engine {
namespace {

using detail::ColliderRecord;
using detail::ObjectTag;

// Bullet keeps a solid contact point until the gap passes its breaking threshold (2 cm); beginning
// only at 5 mm keeps a resting or sliding pair from flickering in and out.
constexpr float kSolidBeginDistance = 0.005f;

ColliderRecord* ColliderAt(const ObjectTag& tag, int childIndex) {
  if (tag.collider) return tag.collider;
  if (!tag.body || !tag.body->compound) return nullptr;
  const btCompoundShape& compound = *tag.body->compound;
  if (compound.getNumChildShapes() == 0) return nullptr;
  if (childIndex < 0 || childIndex >= compound.getNumChildShapes()) childIndex = 0;
  return static_cast<ColliderRecord*>(compound.getChildShape(childIndex)->getUserPointer());
}

// The velocity a body had coming into the step: by the time contacts are read the solver has
// already taken the blow out of it.
Vec3 VelocityOf(const ColliderRecord& r) {
  return r.body ? detail::FromBt(r.body->velocityBefore) : Vec3{};
}

// Calls every enabled component on the receiver's node; one that throws is logged and the rest
// still hear of it. Once a handler has destroyed either collider the rest hear nothing: the call
// would hand them a dangling one.
template <class Call>
void TellNode(const Handle<Collider>& receiver, const Handle<Collider>& other, const char* hook, Call call) {
  Node& node = receiver->node();
  std::vector<Handle<Component>> targets;
  targets.reserve(node.components().size());
  for (const auto& c : node.components()) targets.emplace_back(c.get());
  for (const auto& handle : targets) {
    if (!receiver || !other) return;
    Component* c = handle.Get();
    if (!c || !c->enabledInTree()) continue;
    try {
      call(*c);
    } catch (const std::exception& e) {
      Log::Error("{} on '{}': {} failed: {}", c->TypeName(), c->node().name(), hook, e.what());
    }
  }
}

// The end record as `self` sees it. A collider on its way out of the world has no body any more.
Collision EndOf(Collider& self, Collider& other) {
  Collision collision;
  collision.thisCollider = &self;
  collision.collider = &other;
  collision.rigidbody = other.attachedRigidbody();
  const Rigidbody* own = self.attachedRigidbody();
  collision.relativeVelocity =
      (own ? own->velocity() : Vec3{}) - (collision.rigidbody ? collision.rigidbody->velocity() : Vec3{});
  return collision;
}

}  // namespace

ContactTracker::Key ContactTracker::KeyOf(const ColliderRecord& a, const ColliderRecord& b) {
  return a.order < b.order ? Key{a.order, b.order} : Key{b.order, a.order};
}

void ContactTracker::Update(btDispatcher& dispatcher, std::uint64_t step,
                            const std::vector<const ColliderRecord*>& processed) {
  m_begins.clear();
  m_ends.clear();

  struct Group {
    ColliderRecord* a;
    ColliderRecord* b;
    float minDistance;
    btPersistentManifold* manifold;
  };
  std::vector<Group> groups;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    if (count == 0) continue;
    const ObjectTag* t0 = detail::TagOf(m->getBody0());
    const ObjectTag* t1 = detail::TagOf(m->getBody1());
    if (!t0 || !t1) continue;
    // Bullet did not look at this pair in the step: what touched before still does.
    if (!t0->activeBefore && !t1->activeBefore) continue;
    groups.clear();
    for (int j = 0; j < count; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      ColliderRecord* c0 = ColliderAt(*t0, p.m_index0);
      ColliderRecord* c1 = ColliderAt(*t1, p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      bool found = false;
      for (Group& g : groups) {
        if (g.a == c0 && g.b == c1) {
          g.minDistance = std::min(g.minDistance, p.getDistance());
          found = true;
        }
      }
      if (!found) groups.push_back({c0, c1, p.getDistance(), m});
    }
    for (const Group& g : groups) {
      const bool trigger = g.a->trigger || g.b->trigger;
      const Key key = KeyOf(*g.a, *g.b);
      auto it = m_pairs.find(key);
      const bool sameKind = it != m_pairs.end() && it->second.trigger == trigger;
      bool touching;
      if (trigger)
        touching = g.minDistance <= 0.0f;
      else
        touching = sameKind || g.minDistance <= kSolidBeginDistance;
      if (!touching) continue;
      if (sameKind) {
        it->second.seenStep = step;
        continue;
      }
      if (it != m_pairs.end()) {  // isTrigger changed under a live pair
        m_ends.push_back({key, it->second, {}, {}});
        Erase(key);
      }
      Pair pair;
      ColliderRecord* first = g.a->order < g.b->order ? g.a : g.b;
      ColliderRecord* second = first == g.a ? g.b : g.a;
      pair.a = first;
      pair.b = second;
      pair.handleA = first->handle;
      pair.handleB = second->handle;
      pair.trigger = trigger;
      pair.seenStep = step;
      Event begin{key, pair, {}, VelocityOf(*first) - VelocityOf(*second)};
      if (!trigger) {
        // Bullet's normal on body 1 points from body 1 towards body 0; g.a is body 0's collider.
        const float sign = first == g.a ? 1.0f : -1.0f;
        for (int j = 0; j < g.manifold->getNumContacts(); ++j) {
          const btManifoldPoint& p = g.manifold->getContactPoint(j);
          if (p.getDistance() > kSolidBeginDistance) continue;
          if (ColliderAt(*t0, p.m_index0) != g.a || ColliderAt(*t1, p.m_index1) != g.b) continue;
          ContactPoint cp;
          cp.point = detail::FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
          cp.normal = detail::FromBt(p.m_normalWorldOnB) * sign;
          cp.separation = p.getDistance();
          begin.contacts.push_back(cp);
        }
      }
      Insert(key, pair);
      m_begins.push_back(std::move(begin));
    }
  }

  // A pair not seen in the step has ended if Bullet looked at either side; with thousands of
  // sleeping pairs, only the processed colliders' own pairs are looked at.
  for (const ColliderRecord* r : processed) {
    auto list = m_byCollider.find(r);
    if (list == m_byCollider.end()) continue;
    for (const Key& key : list->second) {
      Pair& p = m_pairs.at(key);
      if (p.checkedStep == step) continue;
      p.checkedStep = step;
      if (p.seenStep != step) m_ends.push_back({key, p, {}, {}});
    }
  }
  for (const Event& e : m_ends) Erase(e.key);

  auto byKey = [](const Event& x, const Event& y) { return x.key < y.key; };
  std::sort(m_ends.begin(), m_ends.end(), byKey);
  std::sort(m_begins.begin(), m_begins.end(), byKey);
  // Handlers may end pairs (and so touch m_pairs) but never call Update: the lists stay put.
  std::vector<Event> ends = std::move(m_ends);
  std::vector<Event> begins = std::move(m_begins);
  for (const Event& e : ends) DeliverEnd(e.pair, e.pair.toldA, e.pair.toldB);
  for (const Event& e : begins) DeliverBegin(e);
}

// Side A first, then side B, each as "this" collider; the first side's handlers may have ended the
// pair or destroyed either collider, so the second is told only when both are still there.
void ContactTracker::DeliverBegin(const Event& event) {
  for (const bool sideA : {true, false}) {
    auto it = m_pairs.find(event.key);
    if (it == m_pairs.end() || it->second.trigger != event.pair.trigger) return;
    const Handle<Collider>& self = sideA ? event.pair.handleA : event.pair.handleB;
    const Handle<Collider>& other = sideA ? event.pair.handleB : event.pair.handleA;
    Collider* s = self.Get();
    Collider* o = other.Get();
    if (!s || !o) return;
    (sideA ? it->second.toldA : it->second.toldB) = true;
    if (event.pair.trigger) {
      TellNode(self, other, "OnTriggerBegin", [&](Component& c) { c.OnTriggerBegin(*o); });
      continue;
    }
    Collision collision;
    collision.thisCollider = s;
    collision.collider = o;
    collision.rigidbody = o->attachedRigidbody();
    collision.relativeVelocity = sideA ? event.relativeVelocity : -event.relativeVelocity;
    collision.contacts = event.contacts;
    if (!sideA)
      for (ContactPoint& cp : collision.contacts) cp.normal = -cp.normal;
    TellNode(self, other, "OnCollisionBegin", [&](Component& c) { c.OnCollisionBegin(collision); });
  }
}

void ContactTracker::DeliverEnd(const Pair& pair, bool tellA, bool tellB) {
  for (const bool sideA : {true, false}) {
    // Side A's handlers may have destroyed either side.
    Collider* a = pair.handleA.Get();
    Collider* b = pair.handleB.Get();
    if (!a || !b) return;
    if (!(sideA ? tellA : tellB)) continue;
    const Handle<Collider>& self = sideA ? pair.handleA : pair.handleB;
    const Handle<Collider>& other = sideA ? pair.handleB : pair.handleA;
    Collider& s = sideA ? *a : *b;
    Collider& o = sideA ? *b : *a;
    if (pair.trigger)
      TellNode(self, other, "OnTriggerEnd", [&](Component& c) { c.OnTriggerEnd(o); });
    else
      TellNode(self, other, "OnCollisionEnd", [&](Component& c) { c.OnCollisionEnd(EndOf(s, o)); });
  }
}

void ContactTracker::Insert(const Key& key, const Pair& pair) {
  if (!m_pairs.emplace(key, pair).second) return;
  m_byCollider[pair.a].push_back(key);
  m_byCollider[pair.b].push_back(key);
}

void ContactTracker::Erase(const Key& key) {
  auto it = m_pairs.find(key);
  if (it == m_pairs.end()) return;
  for (const ColliderRecord* r : {it->second.a, it->second.b}) {
    auto list = m_byCollider.find(r);
    if (list == m_byCollider.end()) continue;
    std::erase(list->second, key);
    if (list->second.empty()) m_byCollider.erase(list);
  }
  m_pairs.erase(it);
}

std::vector<ContactTracker::Pair> ContactTracker::TakePairsOf(const ColliderRecord& collider,
                                                              const Allowed* keepIf) {
  std::vector<Pair> taken;
  auto list = m_byCollider.find(&collider);
  if (list == m_byCollider.end()) return taken;
  std::vector<Key> keys = list->second;
  std::sort(keys.begin(), keys.end());
  for (const Key& key : keys) {
    auto it = m_pairs.find(key);
    if (it == m_pairs.end()) continue;
    if (keepIf && (*keepIf)(*it->second.a, *it->second.b)) continue;
    taken.push_back(it->second);
    Erase(key);
  }
  return taken;
}

void ContactTracker::EndPairsOf(const ColliderRecord& collider, Tell tell) {
  const bool both = tell == Tell::BothSides;
  for (const Pair& p : TakePairsOf(collider, nullptr))
    DeliverEnd(p, p.toldA && (p.a != &collider || both), p.toldB && (p.b != &collider || both));
}

void ContactTracker::EndPairsOfUnless(const ColliderRecord& collider, const Allowed& allowed) {
  for (const Pair& p : TakePairsOf(collider, &allowed)) DeliverEnd(p, p.toldA, p.toldB);
}

void ContactTracker::EndPairsUnless(const Allowed& allowed) {
  std::vector<Key> keys;
  for (const auto& [key, p] : m_pairs)
    if (!allowed(*p.a, *p.b)) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  std::vector<Pair> ended;
  for (const Key& key : keys) {
    ended.push_back(m_pairs.at(key));
    Erase(key);
  }
  for (const Pair& p : ended) DeliverEnd(p, p.toldA, p.toldB);
}

void ContactTracker::Clear() {
  m_pairs.clear();
  m_byCollider.clear();
  m_begins.clear();
  m_ends.clear();
}

}  // namespace engine
