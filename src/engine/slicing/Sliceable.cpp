#include "engine/slicing/Sliceable.h"

#include <cmath>
#include <unordered_map>

#include "engine/animation/SkinnedMeshRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Mat4.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/slicing/LazyActionMarker.h"
#include "engine/slicing/SliceWorkers.h"
#include "engine/slicing/internal/SliceJob.h"

namespace engine {

namespace {

using Side = CharacterComponentManager::Side;
using detail::SliceJob;

constexpr std::string_view kSectionNode = "Section";

// Pairs every node and component of a tree with its copy (same shape, same order: a fresh
// Instantiate).
void Pair(const Node& original, Node& copy, ObjectRemap& pairs) {
  pairs.Add(&original, &copy);
  const auto& a = original.components();
  const auto& b = copy.components();
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i]->TypeName() == b[i]->TypeName()) pairs.Add(a[i].get(), b[i].get());
  const auto& ac = original.children();
  const auto& bc = copy.children();
  for (std::size_t i = 0; i < ac.size() && i < bc.size(); ++i) Pair(*ac[i], *bc[i], pairs);
}

template <class T>
T* Find(const ObjectRemap& pairs, const T* original) {
  return original ? dynamic_cast<T*>(pairs.Find(original)) : nullptr;
}

// The cap a former cut left over a renderer (its "Section" child), or null.
template <class R>
R* FormerCap(const Renderer& cut) {
  for (const auto& child : cut.node().children())
    if (child->name() == kSectionNode)
      if (R* found = child->GetComponent<R>(); found && found->enabled()) return found;
  return nullptr;
}

bool IsCap(const Renderer& renderer) {
  const Node* parent = renderer.node().parent();
  return renderer.node().name() == kSectionNode && parent && parent->GetComponent<Renderer>();
}

// A half cut again: its mesh and its former cap as one closed surface, the cap's triangles last.
std::shared_ptr<const SkinnedMeshData> WithCap(const SkinnedMeshData& mesh, const SkinnedMeshData& cap) {
  auto merged = std::make_shared<SkinnedMeshData>(mesh);
  const int base = static_cast<int>(merged->vertices.size());
  merged->vertices.insert(merged->vertices.end(), cap.vertices.begin(), cap.vertices.end());
  if (!merged->normals.empty()) {
    if (cap.normals.size() == cap.vertices.size())
      merged->normals.insert(merged->normals.end(), cap.normals.begin(), cap.normals.end());
    else
      merged->normals.clear();
  }
  merged->boneWeights.insert(merged->boneWeights.end(), cap.boneWeights.begin(), cap.boneWeights.end());
  for (int i : cap.triangles) merged->triangles.push_back(base + i);
  return merged;
}

std::shared_ptr<const Mesh> WithCap(const Mesh& mesh, const Mesh& cap) {
  auto merged = std::make_shared<Mesh>(mesh);
  const int base = static_cast<int>(merged->vertices.size());
  const std::size_t count = cap.vertices.size();
  merged->vertices.insert(merged->vertices.end(), cap.vertices.begin(), cap.vertices.end());
  auto append = [count](auto& into, const auto& from) {
    if (into.empty()) return;
    if (from.size() == count)
      into.insert(into.end(), from.begin(), from.end());
    else
      into.clear();
  };
  append(merged->normals, cap.normals);
  append(merged->colors, cap.colors);
  append(merged->skin, cap.skin);
  for (int i : cap.triangles) merged->triangles.push_back(base + i);
  return merged;
}

// What the worker needs of one renderer, taken now: its mesh (with a former cap merged in), the
// pose of its bones in its own space, and the plane in that space.
// World matrices of the bones, worked out once per cut: a character's parts share one skeleton.
class BoneMatrices {
 public:
  const Mat4& Of(const Node& bone) {
    auto [slot, added] = m_matrices.try_emplace(&bone);
    if (added) slot->second = Mat4::LocalToWorld(bone.transform());
    return slot->second;
  }

 private:
  std::unordered_map<const Node*, Mat4> m_matrices;
};

bool Snapshot(Renderer& renderer, const Plane& worldPlane, BoneMatrices& boneMatrices,
              SliceJob::Target& target) {
  const Mat4 toLocal = Mat4::LocalToWorld(renderer.transform()).AffineInverse();
  target.renderer = &renderer;
  target.input.plane = worldPlane.Transformed(toLocal);
  if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&renderer)) {
    const auto& mesh = skinned->sharedMesh();
    if (!mesh || mesh->triangles.empty()) return false;
    target.input.skinned = mesh;
    if (const auto* cap = FormerCap<SkinnedMeshRenderer>(renderer); cap && cap->sharedMesh()) {
      target.input.skinned = WithCap(*mesh, *cap->sharedMesh());
      target.input.sectionTriangleStart = mesh->triangles.size() / 3;
    }
    const auto& bones = skinned->bones();
    target.input.palette.reserve(mesh->bindPoses.size());
    for (std::size_t i = 0; i < mesh->bindPoses.size(); ++i) {
      Node* bone = i < bones.size() ? bones[i].Get() : nullptr;
      target.input.palette.push_back(bone ? toLocal * boneMatrices.Of(*bone) * mesh->bindPoses[i]
                                          : Mat4::Identity());
    }
    return true;
  }
  if (auto* plain = dynamic_cast<MeshRenderer*>(&renderer)) {
    if (!plain->mesh() || plain->mesh()->triangles.empty()) return false;
    target.input.plain = plain->mesh();
    if (const auto* cap = FormerCap<MeshRenderer>(renderer); cap && cap->mesh()) {
      target.input.plain = WithCap(*plain->mesh(), *cap->mesh());
      target.input.sectionTriangleStart = plain->mesh()->triangles.size() / 3;
    }
    return true;
  }
  return false;
}

// A renderer a half no longer draws, with its former cap.
void Hide(Renderer& renderer) {
  renderer.SetEnabled(false);
  for (const auto& child : renderer.node().children())
    if (child->name() == kSectionNode)
      if (Renderer* cap = child->GetComponent<Renderer>()) cap->SetEnabled(false);
}

// The cap's renderer under a cut renderer: the one a former cut left there, or a new one.
template <class R>
R& SectionRenderer(World& world, Renderer& cut) {
  for (const auto& child : cut.node().children())
    if (child->name() == kSectionNode)
      if (R* found = child->GetComponent<R>()) {
        found->SetEnabled(true);
        return *found;
      }
  Node& node = world.CreateNode(std::string(kSectionNode), &cut.node());
  return node.AddComponent<R>();
}

Material* SectionMaterialOf(const Sliceable& sliceable, World& world) {
  if (Material* chosen = sliceable.sectionMaterial.Get()) return chosen;
  return &SliceWorkers::Of(world).defaultSectionMaterial();
}

// Gives one half of a cut renderer its side: triangles, cap and, for skin, the bones it follows.
// original: the renderer of the object (whose bones the manager knows); renderer: the half's.
// originalBones: the object's renderer's bones before the cut (the manager knows those).
void ApplySide(World& world, const CharacterComponentManager& manager, const ObjectRemap* copyOf, Side half,
               const std::vector<Handle<Node>>& originalBones, Renderer& renderer, MeshCutSide& side,
               Material* section) {
  if (side.triangleCount == 0) {
    Hide(renderer);
    return;
  }
  if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&renderer)) {
    std::vector<Handle<Node>> bones = skinned->bones();
    auto& poses = side.skinned->bindPoses;
    for (std::size_t i = 0; i < bones.size() && i < originalBones.size() && i < poses.size(); ++i) {
      const Node* bone = originalBones[i].Get();
      Node* own = bones[i].Get();
      if (!bone || !own) continue;
      Node* standIn = manager.SkinBone(*bone, half);
      if (standIn == bone) continue;
      if (copyOf) standIn = Find(*copyOf, standIn);
      if (!standIn) continue;
      // From now on the vertices the lost bone moved follow the stand-in, from where they are.
      poses[i] = Mat4::LocalToWorld(standIn->transform()).AffineInverse() *
                 Mat4::LocalToWorld(own->transform()) * poses[i];
      bones[i] = standIn;
    }
    skinned->SetBones(bones);
    skinned->SetSharedMesh(side.skinned);
    if (auto* former = FormerCap<SkinnedMeshRenderer>(renderer); former && !side.skinnedCap)
      former->SetEnabled(false);
    if (side.skinnedCap && !side.skinnedCap->triangles.empty()) {
      side.skinnedCap->bindPoses = poses;
      auto& cap = SectionRenderer<SkinnedMeshRenderer>(world, renderer);
      cap.SetBones(bones);
      cap.SetRootBone(skinned->rootBone());
      cap.SetSharedMesh(side.skinnedCap);
      cap.SetSharedMaterial(section);
    }
    return;
  }
  if (auto* plain = dynamic_cast<MeshRenderer*>(&renderer)) {
    plain->SetMesh(side.plain);
    if (auto* former = FormerCap<MeshRenderer>(renderer); former && !side.plainCap) former->SetEnabled(false);
    if (side.plainCap && !side.plainCap->triangles.empty()) {
      auto& cap = SectionRenderer<MeshRenderer>(world, renderer);
      cap.SetMesh(side.plainCap);
      cap.SetSharedMaterial(section);
    }
  }
}

}  // namespace

Sliceable::Sliceable(const Sliceable& other) = default;

Sliceable::~Sliceable() {
  // The world calls OnDestroyed first; this covers a component that never ran its hooks.
  if (m_job.value) {
    std::lock_guard lock(m_job.value->ownerMutex);
    m_job.value->owner = nullptr;
  }
}

bool Sliceable::Slice(const Plane& plane, Callback callBack) {
  if (!attached() || !node().world() || destroyRequested()) return false;
  if (m_job.value || node().GetComponent<LazyActionMarker>()) return false;
  if (!plane.valid() || !std::isfinite(plane.distance)) {
    Log::Warning(
        "Sliceable on '{}': a cut needs a plane with a normal (three cut points on one line "
        "make none); nothing was cut",
        node().name());
    return false;
  }
  std::unique_ptr<SliceData> prepared = PrepareData(plane);
  if (!prepared) return false;
  if (!prepared->componentManager)
    prepared->componentManager = std::make_shared<CharacterComponentManager>(
        node(), prepared->plane, node().GetComponentsInChildren<Collider>(true));

  auto job = std::make_shared<SliceJob>();
  job->data = std::move(prepared);
  BoneMatrices boneMatrices;
  for (Renderer* renderer : node().GetComponentsInChildren<Renderer>()) {
    if (!renderer->enabled() || IsCap(*renderer)) continue;  // a cap is cut with its renderer
    SliceJob::Target target;
    if (Snapshot(*renderer, job->data->plane, boneMatrices, target))
      job->targets.push_back(std::move(target));
  }
  job->owner = this;
  *m_job = job;
  *m_callBack = std::move(callBack);
  node().AddComponent<LazyActionMarker>();

  World& world = *node().world();
  SliceWorkers& workers = SliceWorkers::Of(world);
  if (workers.asynchronous())
    workers.pool().Submit([job] { job->Run(); });
  else
    job->Run();
  return true;
}

bool Sliceable::Slice(const Plane& plane, int /*sliceId*/, Callback callBack) {
  return Slice(plane, std::move(callBack));
}

bool Sliceable::sliceInProgress() const {
  return m_job.value != nullptr;
}

void Sliceable::Update() {
  if (!m_job.value) return;
  // An object on its way out (destroyed this frame) is not cut: its cut is dropped with it.
  if (destroyRequested())
    Drop();
  else if (m_job.value->done() && SliceWorkers::Of(*node().world()).TakeApplySlot(Time::FrameCount()))
    Apply();
}

void Sliceable::OnDestroyed() {
  Drop();
}

void Sliceable::Drop() {
  if (!m_job.value) return;
  {
    std::lock_guard lock(m_job.value->ownerMutex);
    m_job.value->owner = nullptr;
  }
  m_job.value.reset();
  m_callBack.value = nullptr;
  if (LazyActionMarker* marker = node().GetComponent<LazyActionMarker>())
    if (World* world = node().world()) world->Destroy(*marker);
}

void Sliceable::OnSliceFinishedWorkerThread(bool /*sliced*/, SliceUserData* /*addData*/) {}

std::unique_ptr<SliceData> Sliceable::PrepareData(const Plane& plane) {
  auto data = std::make_unique<SliceData>();
  data->plane = plane;
  data->componentManager = std::make_shared<CharacterComponentManager>(
      node(), plane, node().GetComponentsInChildren<Collider>(true));
  return data;
}

void Sliceable::OnSliceFinished(const SliceResult& /*result*/) {}

void Sliceable::Apply() {
  const std::shared_ptr<SliceJob> job = std::move(m_job.value);
  m_job.value.reset();
  Callback callBack = std::move(m_callBack.value);
  m_callBack.value = nullptr;
  World& world = *node().world();
  // Off before the copy, so neither half is marked.
  if (LazyActionMarker* marker = node().GetComponent<LazyActionMarker>()) world.DestroyImmediate(*marker);
  if (!job->failure.empty())
    Log::Error("Sliceable on '{}': the cut failed ({}); the object was left whole", node().name(),
               job->failure);

  SliceResult result;
  result.addData = job->data->addData;
  if (job->sliced) {
    const Handle<Sliceable> self(this);
    const CharacterComponentManager& manager = *job->data->componentManager;
    ObjectRemap pairs;
    Node* made = nullptr;
    {
      // The copy's parts of the other side go before the copy comes alive, so they never enter
      // the physics world.
      World::Batch batch(world);
      made = &world.Instantiate(node(), node().parent());
      Pair(node(), *made, pairs);
      manager.DivideCopy(world, pairs);
    }
    if (!self) return;  // a hook of the copy destroyed the original: nothing left to apply to
    Node& copy = *made;
    manager.DivideOriginal(world, pairs);
    Material* section = SectionMaterialOf(*this, world);
    for (SliceJob::Target& target : job->targets) {
      Renderer* original = target.renderer.Get();
      Renderer* duplicate = Find(pairs, original);
      if (!original || !duplicate) continue;
      MeshCutResult& out = target.output;
      if (!out.cut) {
        // Whole on one side: the other half does not draw it.
        Hide(out.negative.triangleCount > 0 ? *duplicate : *original);
        continue;
      }
      std::vector<Handle<Node>> bones;
      if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(original)) bones = skinned->bones();
      ApplySide(world, manager, nullptr, Side::Negative, bones, *original, out.negative, section);
      ApplySide(world, manager, &pairs, Side::Positive, bones, *duplicate, out.positive, section);
      result.items.push_back(
          {std::move(out.negative.edges), original, std::move(out.positive.edges), duplicate});
    }
    result.sliced = true;
    result.negative = &node();
    result.positive = &copy;
  }
  const Handle<Sliceable> self(this);
  OnSliceFinished(result);
  if (callBack && self) callBack(result);
}

}  // namespace engine
