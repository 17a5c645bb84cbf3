#pragma once
// CharacterComponentManager: decides which half of a cut character keeps each collider, rigid body
// and joint, and which bone each half's skin follows in place of a bone the half loses.
//
// The side of a body is the side of the middle of its colliders (its node's position when it has
// none). A bone (any node below the object) goes with the nearest body on it or above it, below
// the object itself; a bone with no such body goes by its own position. Colliders go with their
// body, or by their own middle when they have none. The object's own colliders and body stay on
// both halves. A joint stays with its body when the body it connects to is on the same side, and
// is removed from both halves when it crosses the cut.
//
// A half that loses a bone its skin is weighted to would stretch towards the missing part, so each
// lost bone has a stand-in (SkinBone): the nearest bone of the half along the skeleton, parent
// first. The slicer makes the lost bone's vertices follow the stand-in from the moment of the cut.
//
// Lifetime and threading: built on the main thread from the object's tree (handles and world
// positions taken then); Classify may run on any thread (it reads only that snapshot); Divide and
// SkinBone run on the main thread, when the cut is applied.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Plane.h"
#include "engine/core/Vector.h"

namespace engine {

class Node;
class Collider;
class Rigidbody;
class CharacterJoint;
class ObjectRemap;
class World;

class CharacterComponentManager {
 public:
  enum class Side : std::uint8_t {
    Negative,  // SignedDistance <= 0
    Positive,
    Both,     // the object's own parts
    Neither,  // a joint across the cut
  };

  // colliders: the colliders below object (others are ignored); its bodies and joints are found
  // below it.
  CharacterComponentManager(Node& object, const Plane& plane, const std::vector<Collider*>& colliders);

  // Works the sides out from the snapshot; called by the slicer on its worker. Later calls do
  // nothing.
  void Classify();
  bool classified() const { return m_classified; }

  const Plane& plane() const { return m_plane; }
  Side SideOf(const Collider& collider) const;
  Side SideOf(const Rigidbody& body) const;
  Side SideOf(const CharacterJoint& joint) const;
  Side SideOf(const Node& bone) const;

  // The bone the given half's skin follows instead of bone (bone itself when the half keeps it or
  // it is not below the object). In the object's tree; map it through the copy for the positive
  // half. half is Negative or Positive.
  Node* SkinBone(const Node& bone, Side half) const;

  // The split, in two steps around the copy's creation (copyOf maps the object's tree to the
  // copy's). DivideCopy removes from the copy what belongs to the negative side, and the joints
  // across the cut; call it inside the World::Batch that made the copy, so the parts it removes
  // never enter the physics world. DivideOriginal then removes from the object (the negative half)
  // what belongs to the positive side and the joints across, and gives the copy's kept bodies
  // their original's velocities. Destruction is immediate: both halves' component lists are right
  // when each returns, and copyOf's entries for what DivideCopy removed point at nothing.
  void DivideCopy(World& world, const ObjectRemap& copyOf) const;
  void DivideOriginal(World& world, const ObjectRemap& copyOf) const;

 private:
  struct NodeEntry {
    Handle<Node> node;
    int parent = -1;  // index into m_nodes; -1 for the object
    Vec3 position;    // world, when built
    int body = -1;    // index into m_bodies of a body on this node
    Side side = Side::Both;
    int substitute[2] = {-1, -1};  // per half: index of the stand-in bone
  };
  struct ColliderEntry {
    Handle<Collider> collider;
    int node = -1;
    Vec3 center;     // world
    int owner = -1;  // index into m_bodies of the body it belongs to
    Side side = Side::Both;
  };
  struct BodyEntry {
    Handle<Rigidbody> body;
    int node = -1;
    Vec3 center;
    Side side = Side::Both;
  };
  struct JointEntry {
    Handle<CharacterJoint> joint;
    int body = -1;       // its own node's body
    int connected = -1;  // the connected body, -1 for none (or one outside the object)
    Side side = Side::Both;
  };

  int IndexOf(const Node* node) const;
  Side SideOfPoint(Vec3 p) const;
  void FindSubstitutes();

  Plane m_plane;
  std::vector<NodeEntry> m_nodes;
  std::vector<ColliderEntry> m_colliders;
  std::vector<BodyEntry> m_bodies;
  std::vector<JointEntry> m_joints;
  bool m_classified = false;
};

}  // namespace engine
