/*
 * Takes an enemy through a cut, from the request to two falling halves. Slice filters requests and
 * hands accepted ones to Sliceable; PrepareData packs the plane, the colliders and a timing
 * record; the worker hook closes that record; OnSliceFinished then works on the result. There the
 * order matters: blood, ragdoll conversion, the dead flag and cut count, and last the kills. The
 * dead flag and the remaining count are passed on to both halves, so a piece can be cut again
 * without being converted twice.
 */
#include "game/enemies/EnemySlicer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/animation/SkinnedMeshRenderer.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/slicing/LazyActionMarker.h"
#include "game/enemies/Enemy.h"

namespace {

using engine::Node;
using engine::Quat;
using engine::Vec3;

// Bodies that overlap are normally pushed apart fast; this low limit keeps fresh halves from being
// flung away from each other.
constexpr float kDepenetrationWhileSeparating = 0.1f;  // m/s
constexpr float kDepenetrationSeconds = 1.0f;

// The turn that takes direction `from` onto direction `to` (both non-zero).
Quat FromTo(Vec3 from, Vec3 to) {
  const Vec3 a = from.Normalized(), b = to.Normalized();
  // Rounding can push the dot product of two unit vectors slightly past 1, and acos would then
  // return NaN.
  const float dot = std::clamp(Dot(a, b), -1.0f, 1.0f);
  // Nearly parallel directions have a cross product close to zero, which gives no usable axis, so
  // no turn is made.
  if (dot > 0.99999f) return Quat{};
  if (dot < -0.99999f) {
    // Half a turn about any axis across `from`.
    Vec3 across = Cross(a, Vec3::Right());
    // When `from` lies along the right axis the first cross product vanishes; up is then certain
    // to be across it.
    if (across.SqrLength() < 1e-6f) across = Cross(a, Vec3::Up());
    return Quat::AngleAxis(180.0f, across.Normalized());
  }
  return Quat::AngleAxis(std::acos(dot) * 180.0f / 3.14159265f, Cross(a, b).Normalized());
}

bool NonZero(Vec3 v) {
  return v.SqrLength() > 1e-12f;
}

}  // namespace

bool EnemySlicer::Slice(const engine::Plane& plane, int sliceId, Callback callBack) {
  const float now = static_cast<float>(engine::Time::GameTime());
  // With a delay of 1 s and a cut accepted at 10.0 s, anonymous requests are refused until 11.0 s.
  // The initial lowest float lets the first request through.
  if (sliceId == 0 && _lastSliceTime + delayBetweenSlices > now) return false;
  // A request with an id ignores the delay and is compared with the last accepted id only, so 5,
  // 6, 5 all pass this test.
  if (sliceId != 0 && sliceId == _sliceId) return false;
  if (node().GetComponent<engine::LazyActionMarker>()) return false;
  // Both values are stored before Sliceable answers, so an accepted request starts the delay even
  // if no cut follows. An anonymous request stores 0 and so forgets the previous id.
  _lastSliceTime = now;
  _sliceId = sliceId;
  return Sliceable::Slice(plane, std::move(callBack));
}

Vec3 EnemySlicer::AVG(const std::vector<Vec3>& vertices) {
  if (vertices.empty()) return {};
  Vec3 sum;
  for (Vec3 v : vertices) sum += v;
  return sum / static_cast<float>(vertices.size());
}

void EnemySlicer::SetVelocity(Node& go, Vec3 velocityContinue, Vec3 angularVelocityContinue) {
  for (engine::Rigidbody* body : go.GetComponentsInChildren<engine::Rigidbody>(true)) {
    body->SetVelocity(velocityContinue);
    body->SetAngularVelocity(angularVelocityContinue);
  }
}

void EnemySlicer::SmoothDepenetration(Node& go) {
  EnemySlicer* timer = go.GetComponent<EnemySlicer>();
  // Leaves before any limit is touched, since without a running timer nothing would put the limits
  // back.
  if (!timer || !timer->enabledInTree()) return;
  std::vector<std::pair<engine::Handle<engine::Rigidbody>, float>> remembered;
  for (engine::Rigidbody* body : go.GetComponentsInChildren<engine::Rigidbody>(true)) {
    remembered.emplace_back(body, body->maxDepenetrationVelocity());
    body->SetMaxDepenetrationVelocity(kDepenetrationWhileSeparating);
  }
  timer->StartSequence(timer->RestoreDepenetration(std::move(remembered)));
}

engine::Sequence EnemySlicer::RestoreDepenetration(
    std::vector<std::pair<engine::Handle<engine::Rigidbody>, float>> bodies) {
  co_await engine::WaitSeconds{kDepenetrationSeconds};
  // Bodies are held by handle because one may be destroyed during the wait; its handle then gives
  // null and is skipped.
  for (auto& [handle, limit] : bodies)
    if (engine::Rigidbody* body = handle.Get()) body->SetMaxDepenetrationVelocity(limit);
}

void EnemySlicer::OnSliceFinishedWorkerThread(bool /*sliced*/, engine::SliceUserData* addData) {
  // The cast gives null for a missing record or one of another type, and the hook then does
  // nothing.
  if (auto* record = dynamic_cast<SliceRecord*>(addData)) {
    record->milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - record->started).count();
    record->stopped = true;
  }
}

std::unique_ptr<engine::SliceData> EnemySlicer::PrepareData(const engine::Plane& plane) {
  if (_maxSliceCount <= 0) return nullptr;
  auto record = std::make_shared<SliceRecord>();
  record->started = std::chrono::steady_clock::now();
  auto data = std::make_unique<engine::SliceData>();
  data->plane = plane;
  data->componentManager = std::make_shared<engine::CharacterComponentManager>(
      node(), plane, node().GetComponentsInChildren<engine::Collider>(true));
  data->addData = std::move(record);
  return data;
}

void EnemySlicer::OnSliceFinished(const engine::SliceResult& result) {
  if (!result.sliced) {
    // The cut missed the body and changes nothing here; but an enemy whose last hit asked for it
    // must still die, whole, or it would walk on with no life left.
    if (Enemy* enemy = node().GetComponent<Enemy>(); enemy && !enemy->isDead && enemy->currentLife <= 0)
      enemy->Kill();
    return;
  }
  Node* negative = result.negative.Get();
  Node* positive = result.positive.Get();
  if (!negative || !positive) return;

  for (const engine::SliceResultItem& item : result.items) {
    for (const engine::CutEdge& edge : item.negativeEdges) PlaceBlood(edge, item.negativeRenderer.Get());
    for (const engine::CutEdge& edge : item.positiveEdges) PlaceBlood(edge, item.positiveRenderer.Get());
  }

  EnemySlicer* halves[2] = {positive->GetComponent<EnemySlicer>(), negative->GetComponent<EnemySlicer>()};
  // Only the first cut converts; pieces of a dead enemy are ragdolls already. The test has to come
  // before m_isDead is set below. The animator's motion is read into locals first, because
  // ConvertToRagdoll destroys the animators on both halves.
  if (_convertToRagdoll && !IsDead()) {
    const engine::Animator* animator = node().GetComponent<engine::Animator>();
    const Vec3 velocity = animator ? animator->velocity() : Vec3{};
    const Vec3 angular = animator ? animator->angularVelocity() : Vec3{};
    ConvertToRagdoll(*negative, velocity, angular);
    ConvertToRagdoll(*positive, velocity, angular);
  }
  m_isDead = true;
  // Each half inherits the reduced count. Starting from 3, both halves of the first cut have 2
  // left, their pieces 1, and the next pieces 0, which PrepareData refuses; one enemy can thus end
  // as eight pieces at most.
  _maxSliceCount = std::max(0, _maxSliceCount - 1);
  for (EnemySlicer* half : halves)
    if (half) {
      half->m_isDead = true;
      half->_maxSliceCount = _maxSliceCount;
    }
  for (Node* half : {negative, positive})
    if (!half->GetComponent<engine::Rigidbody>()) half->AddComponent<engine::Rigidbody>();

  // The copy first, then this object: only this one's Kill raises the kill and pays the coin.
  const engine::Handle<Node> negativeAlive(negative);
  if (Enemy* enemy = positive->GetComponent<Enemy>()) enemy->Kill();
  // Looked up again through the handle, because the first Kill runs code that could have destroyed
  // this node.
  if (Node* still = negativeAlive.Get())
    if (Enemy* enemy = still->GetComponent<Enemy>()) enemy->Kill();
}

void EnemySlicer::PlaceBlood(const engine::CutEdge& edge, engine::Renderer* renderer) {
  if (!_bloodPrefub || !renderer || edge.vertices.empty()) return;
  engine::World* world = renderer->node().world();
  if (!world) return;
  const Vec3 normal = AVG(edge.normals);
  // Normals pointing opposite ways can average to zero; the blood then keeps the identity
  // rotation, as FromTo needs two real directions.
  const Quat facing =
      NonZero(normal) && NonZero(_prefubDirection) ? FromTo(_prefubDirection, normal) : Quat{};
  Vec3 mean = AVG(edge.vertices);
  Node* parent = &renderer->node();
  if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(renderer)) {
    // The bone most of the edge follows (the lowest index wins a tie), and the edge's middle in it.
    const auto& bones = skinned->bones();
    // Adds up the weight of each bone over all edge vertices. If bone 2 gets 0.7 and 0.6 and bone
    // 5 gets 0.3 and 0.4, bone 2 wins with 1.3 against 0.7.
    std::vector<float> sums(bones.size(), 0.0f);
    for (const engine::BoneWeight& w : edge.boneWeights)
      for (int slot = 0; slot < 4; ++slot) {
        const int bone = w.bone(slot);
        if (bone >= 0 && static_cast<std::size_t>(bone) < sums.size())
          sums[static_cast<std::size_t>(bone)] += w.weight(slot);
      }
    std::size_t best = 0;
    for (std::size_t i = 1; i < sums.size(); ++i)
      if (sums[i] > sums[best]) best = i;
    Node* bone = best < bones.size() ? bones[best].Get() : nullptr;
    const auto& mesh = skinned->sharedMesh();
    // The bind pose takes a point from mesh space into the bone's space, so the blood follows the
    // bone as it moves. Without a usable bone or bind pose, the parent stays the renderer's node
    // and the mean stays in mesh space.
    if (bone && mesh && best < mesh->bindPoses.size()) {
      parent = bone;
      mean = mesh->bindPoses[best].MultiplyPoint3x4(mean);
    }
  }
  Node& blood = world->Instantiate(*_bloodPrefub, parent);
  blood.transform().SetLocalPosition(mean);
  blood.transform().SetLocalRotation(facing);
  // Dividing by the parent's world scale keeps the template's own size: scale 1 under a parent of
  // scale 2 becomes 0.5. An axis with zero scale is left alone to avoid dividing by zero.
  if (_alignPrefSize) {
    const Vec3 parentScale = parent->transform().lossyScale();
    Vec3 scale = blood.transform().localScale();
    if (parentScale.x != 0) scale.x /= parentScale.x;
    if (parentScale.y != 0) scale.y /= parentScale.y;
    if (parentScale.z != 0) scale.z /= parentScale.z;
    blood.transform().SetLocalScale(scale);
  }
}

void EnemySlicer::ConvertToRagdoll(Node& half, Vec3 velocity, Vec3 angularVelocity) {
  engine::World* world = half.world();
  if (!world) return;
  // An animator left in place would go on posing the bones against the physics.
  if (auto* animator = half.GetComponent<engine::Animator>()) world->Destroy(*animator);
  if (auto* rootCollider = half.GetComponent<engine::Collider>()) world->Destroy(*rootCollider);
  SetVelocity(half, velocity, angularVelocity);
  // The limits are lowered before the colliders below turn solid, as the halves start out touching
  // along the cut.
  SmoothDepenetration(half);
  for (engine::Collider* collider : half.GetComponentsInChildren<engine::Collider>(true)) {
    // The half's own node is skipped, so a root collider is not switched back on; only the
    // colliders on the limbs become solid.
    if (&collider->node() == &half) continue;
    collider->SetEnabled(true);
    collider->SetIsTrigger(false);
  }
  for (engine::Rigidbody* body : half.GetComponentsInChildren<engine::Rigidbody>(true)) {
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
  }
}
