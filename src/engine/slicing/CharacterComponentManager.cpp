/*
 * Splits a character's nodes, bodies, colliders and joints between the two halves of a plane cut.
 * The constructor records the tree and its positions, Classify gives each recorded part a side,
 * and DivideCopy and DivideOriginal then destroy what the copy (positive half) and the original
 * (negative half) do not keep. Bodies are decided first, and the bones, colliders and joints tied
 * to them follow, so a limb is not torn apart by where its single parts stand. SkinBone answers
 * from the same classification which bone a half's skin can follow in place of a lost one.
 * DivideCopy has to run before DivideOriginal, since it finds the copies through the originals.
 */
#include "engine/slicing/CharacterComponentManager.h"

#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

using Side = CharacterComponentManager::Side;

// Whether this half keeps a part on the given side.
bool Keeps(Side half, Side side) {
  // Side::Neither equals no half, so such a part is dropped from both.
  return side == Side::Both || side == half;
}

template <class T>
T* CopyOf(const ObjectRemap& copyOf, T* original) {
  return original ? dynamic_cast<T*>(copyOf.Find(original)) : nullptr;
}

}  // namespace

// Positions and centres are taken here, so Classify judges the pose at construction even if the
// character has moved since.
CharacterComponentManager::CharacterComponentManager(Node& object, const Plane& plane,
                                                     const std::vector<Collider*>& colliders)
    : m_plane(plane) {
  // Depth-first, parents before children: the object is entry 0.
  struct Pending {
    Node* node;
    int parent;
  };
  std::vector<Pending> stack{{&object, -1}};
  while (!stack.empty()) {
    // Copied, not referenced: pop_back and the pushes below would leave a reference dangling.
    const Pending next = stack.back();
    stack.pop_back();
    const int index = static_cast<int>(m_nodes.size());
    NodeEntry entry;
    entry.node = next.node;
    entry.parent = next.parent;
    entry.position = next.node->transform().position();
    // A body on the object itself is not recorded, so neither Divide call touches it.
    if (index > 0) {
      if (Rigidbody* body = next.node->GetComponent<Rigidbody>()) {
        entry.body = static_cast<int>(m_bodies.size());
        BodyEntry b;
        b.body = body;
        b.node = index;
        // Stands only for a body that ends up owning no collider; otherwise the mean below
        // replaces it.
        b.center = entry.position;
        m_bodies.push_back(b);
      }
    }
    m_nodes.push_back(entry);
    const auto& children = next.node->children();
    // Pushed in reverse so that the first child is popped first. A node gets its index before its
    // children are pushed, hence a parent's index is always the smaller one; Classify and
    // FindSubstitutes rely on that.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({it->get(), index});
  }

  std::vector<int> colliderCount(m_bodies.size(), 0);
  std::vector<Vec3> colliderSum(m_bodies.size());
  for (Collider* collider : colliders) {
    if (!collider || !collider->attached()) continue;
    const int node = IndexOf(&collider->node());
    if (node < 0) continue;  // not below the object
    ColliderEntry entry;
    entry.collider = collider;
    entry.node = node;
    entry.center = collider->transform().TransformPoint(collider->shape().center);
    if (node > 0) {
      // The nearest body on the collider's node or above it, below the object.
      for (int n = node; n > 0; n = m_nodes[static_cast<std::size_t>(n)].parent)
        if (m_nodes[static_cast<std::size_t>(n)].body >= 0) {
          entry.owner = m_nodes[static_cast<std::size_t>(n)].body;
          break;
        }
    }
    if (entry.owner >= 0) {
      ++colliderCount[static_cast<std::size_t>(entry.owner)];
      colliderSum[static_cast<std::size_t>(entry.owner)] += entry.center;
    }
    m_colliders.push_back(entry);
  }
  // A body is judged by the mean of its colliders' centres, not by its pivot: a bone standing 0.1
  // behind the plane with colliders centred 0.2 and 0.4 in front counts as 0.3 in front, so
  // positive.
  for (std::size_t i = 0; i < m_bodies.size(); ++i)
    if (colliderCount[i] > 0) m_bodies[i].center = colliderSum[i] / static_cast<float>(colliderCount[i]);

  for (CharacterJoint* joint : object.GetComponentsInChildren<CharacterJoint>(true)) {
    JointEntry entry;
    entry.joint = joint;
    const int node = IndexOf(&joint->node());
    entry.body = node >= 0 ? m_nodes[static_cast<std::size_t>(node)].body : -1;
    if (Rigidbody* connected = joint->connectedBody().Get()) {
      const int connectedNode = IndexOf(&connected->node());
      // A connected body outside the recorded ones gives -1, which Classify treats like a joint
      // with no other end.
      entry.connected = connectedNode >= 0 ? m_nodes[static_cast<std::size_t>(connectedNode)].body : -1;
    }
    m_joints.push_back(entry);
  }
}

int CharacterComponentManager::IndexOf(const Node* node) const {
  // Small trees (a character has a few dozen nodes): a scan beats building a map.
  for (std::size_t i = 0; i < m_nodes.size(); ++i)
    if (m_nodes[i].node.Get() == node) return static_cast<int>(i);
  return -1;
}

// A point exactly on the plane counts as negative, so every point gets exactly one half.
Side CharacterComponentManager::SideOfPoint(Vec3 p) const {
  return m_plane.SignedDistance(p) > 0.0f ? Side::Positive : Side::Negative;
}

// Runs once; later calls return at once. The order matters: bones, colliders and joints read the
// bodies' sides, and the substitutes read the bones'.
void CharacterComponentManager::Classify() {
  if (m_classified) return;
  m_classified = true;
  for (BodyEntry& body : m_bodies) body.side = SideOfPoint(body.center);
  // Parents come first, so a bone without a body of its own takes the side of the body that
  // carries its parent; a bone no body carries goes by where it stands.
  std::vector<bool> carried(m_nodes.size(), false);
  for (std::size_t i = 1; i < m_nodes.size(); ++i) {
    NodeEntry& entry = m_nodes[i];
    const auto parent = static_cast<std::size_t>(entry.parent);
    if (entry.body >= 0) {
      entry.side = m_bodies[static_cast<std::size_t>(entry.body)].side;
      carried[i] = true;
    } else if (parent > 0 && carried[parent]) {
      entry.side = m_nodes[parent].side;
      // Passed on so that a whole chain of bodiless bones follows one body: fingers below a
      // positive forearm body are positive even where they reach across the plane.
      carried[i] = true;
    } else {
      entry.side = SideOfPoint(entry.position);
    }
  }
  // Colliders on the object itself stay with both halves; one with no body above it goes by its
  // own centre.
  for (ColliderEntry& c : m_colliders) {
    if (c.node == 0)
      c.side = Side::Both;
    else if (c.owner >= 0)
      c.side = m_bodies[static_cast<std::size_t>(c.owner)].side;
    else
      c.side = SideOfPoint(c.center);
  }
  for (JointEntry& j : m_joints) {
    if (j.body < 0) {
      j.side = Side::Both;  // a joint on the object itself, or one without a body: not ours to split
      continue;
    }
    const Side own = m_bodies[static_cast<std::size_t>(j.body)].side;
    // With no recorded body at the other end, the joint just follows its own body.
    const Side other = j.connected >= 0 ? m_bodies[static_cast<std::size_t>(j.connected)].side : own;
    // A joint whose bodies fall on different sides spans the cut, so neither half can keep it.
    j.side = own == other ? own : Side::Neither;
  }
  FindSubstitutes();
}

// For each half, finds for every bone that half loses the kept bone fewest links away, by a
// breadth-first search over parent and child links.
void CharacterComponentManager::FindSubstitutes() {
  // Neighbours along the skeleton, below the object (the object itself does not move with either
  // half's limbs, so it never stands in).
  std::vector<std::vector<int>> next(m_nodes.size());
  for (std::size_t i = 1; i < m_nodes.size(); ++i)
    if (m_nodes[i].parent > 0) {
      // The parent is listed first because this runs at step i, while the children, having larger
      // indices, add themselves later.
      next[i].push_back(m_nodes[i].parent);
      next[static_cast<std::size_t>(m_nodes[i].parent)].push_back(static_cast<int>(i));
    }
  // Parent first, then children in order: a lost bone follows what holds it when it can.
  std::vector<int> seen(m_nodes.size(), -1);
  std::deque<int> queue;
  for (int half = 0; half < 2; ++half) {
    const Side side = half == 0 ? Side::Negative : Side::Positive;
    for (std::size_t start = 0; start < m_nodes.size(); ++start) {
      NodeEntry& entry = m_nodes[start];
      if (start == 0 || Keeps(side, entry.side)) {
        entry.substitute[half] = static_cast<int>(start);
        continue;
      }
      // A different mark for each search saves clearing `seen`: with 5 nodes, start 3 marks with 3
      // for the negative half and 8 for the positive.
      const int mark = static_cast<int>(start) + half * static_cast<int>(m_nodes.size());
      queue.clear();
      queue.push_back(static_cast<int>(start));
      seen[start] = mark;
      int found = static_cast<int>(start);  // nothing of the half nearby: keep the bone
      while (!queue.empty()) {
        const int at = queue.front();
        queue.pop_front();
        if (Keeps(side, m_nodes[static_cast<std::size_t>(at)].side)) {
          found = at;
          break;
        }
        for (int n : next[static_cast<std::size_t>(at)])
          if (seen[static_cast<std::size_t>(n)] != mark) {
            seen[static_cast<std::size_t>(n)] = mark;
            queue.push_back(n);
          }
      }
      entry.substitute[half] = found;
    }
  }
}

CharacterComponentManager::Side CharacterComponentManager::SideOf(const Collider& collider) const {
  for (const ColliderEntry& c : m_colliders)
    if (c.collider.Get() == &collider) return c.side;
  return Side::Both;
}

// A body that was not recorded, such as the object's own, answers Both.
CharacterComponentManager::Side CharacterComponentManager::SideOf(const Rigidbody& body) const {
  for (const BodyEntry& b : m_bodies)
    if (b.body.Get() == &body) return b.side;
  return Side::Both;
}

CharacterComponentManager::Side CharacterComponentManager::SideOf(const CharacterJoint& joint) const {
  for (const JointEntry& j : m_joints)
    if (j.joint.Get() == &joint) return j.side;
  return Side::Both;
}

CharacterComponentManager::Side CharacterComponentManager::SideOf(const Node& bone) const {
  const int index = IndexOf(&bone);
  return index >= 0 ? m_nodes[static_cast<std::size_t>(index)].side : Side::Both;
}

// Returns a node of the original tree, also for the positive half. The bone itself comes back when
// it is not in the tree, when half is not Negative or Positive, before Classify, or when the
// substitute no longer exists.
Node* CharacterComponentManager::SkinBone(const Node& bone, Side half) const {
  const int index = IndexOf(&bone);
  if (index < 0 || (half != Side::Negative && half != Side::Positive) || !m_classified)
    return const_cast<Node*>(&bone);
  const int substitute = m_nodes[static_cast<std::size_t>(index)].substitute[half == Side::Negative ? 0 : 1];
  Node* found = substitute >= 0 ? m_nodes[static_cast<std::size_t>(substitute)].node.Get() : nullptr;
  return found ? found : const_cast<Node*>(&bone);
}

void CharacterComponentManager::DivideCopy(World& world, const ObjectRemap& copyOf) const {
  // Joints first: they hold on to the bodies.
  auto drop = [&](Component* original, Side side) {
    if (Component* copy = original ? CopyOf(copyOf, original) : nullptr; copy && !Keeps(Side::Positive, side))
      world.DestroyImmediate(*copy);
  };
  for (const JointEntry& j : m_joints) drop(j.joint.Get(), j.side);
  for (const ColliderEntry& c : m_colliders) drop(c.collider.Get(), c.side);
  for (const BodyEntry& b : m_bodies) drop(b.body.Get(), b.side);
}

// Strips the original down to the negative half, handing the motion of each body that leaves to
// its copy.
void CharacterComponentManager::DivideOriginal(World& world, const ObjectRemap& copyOf) const {
  auto drop = [&](Component* original, Side side) {
    if (original && !Keeps(Side::Negative, side)) world.DestroyImmediate(*original);
  };
  for (const JointEntry& j : m_joints) drop(j.joint.Get(), j.side);
  for (const ColliderEntry& c : m_colliders) drop(c.collider.Get(), c.side);
  for (const BodyEntry& b : m_bodies) {
    Rigidbody* original = b.body.Get();
    if (!original) continue;
    // (The copy's removed parts are gone: only look up the ones it keeps.)
    if (Rigidbody* copy = Keeps(Side::Positive, b.side) ? CopyOf(copyOf, original) : nullptr;
        copy && !original->isKinematic()) {
      // Must come before the drop below, which destroys the positive bodies these velocities are
      // read from.
      copy->SetVelocity(original->velocity());
      copy->SetAngularVelocity(original->angularVelocity());
    }
    drop(original, b.side);
  }
}

}  // namespace engine
