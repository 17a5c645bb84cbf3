#pragma once
// Sliceable: a character (or any object with mesh renderers below it) that can be cut in two along
// a plane. A subclass supplies the cut's data and reacts to the result; this base does the cut.
//
// One cut, in order:
//   Slice(plane, callBack)            main thread. Refused (false) while a cut of this object is
//                                     under way or the object carries a LazyActionMarker.
//   PrepareData(plane)                main thread, at once. A null answer cancels the cut. The
//                                     default answer: a CharacterComponentManager over every
//                                     collider below the object, and no per-cut record.
//   the mesh and collider work        on a worker of SliceWorkers' pool (asynchronous), or right
//                                     here (synchronous): every mesh and skinned mesh renderer
//                                     below the object, posed as it stands now, is cut.
//   OnSliceFinishedWorkerThread(sliced, addData)   on that worker (or here), once the work is
//                                     done. It may touch addData and nothing else: no node, no
//                                     component, no log.
//   applying the result               main thread, in this component's next Update once the work
//                                     is done (at most SliceWorkers' maxAppliedPerFrame cuts land
//                                     in one frame; the others wait a frame or two): the object keeps its
//                                     negative side; a copy of it (Instantiate, taken now) keeps the positive
//                                     side; each keeps only its side's triangles, with caps of the section
//                                     material over the cut (child nodes "Section" of each cut
//                                     renderer), and its side's colliders, bodies and joints
//                                     (CharacterComponentManager). Skin weighted to a bone the
//                                     half lost follows the half's nearest bone from then on.
//   OnSliceFinished(result), then callBack(result)   main thread, right after.
// When nothing was cut (the plane misses every mesh) the result says sliced = false, nothing is
// copied or changed, and both hooks and the callback still run.
//
// While a cut is under way the object stays whole, where it is, and carries a LazyActionMarker.
// If the object or this component is destroyed first (a scene load, a Destroy, even one that takes
// effect at the end of this frame), the cut is dropped: nothing is applied, the hooks are not called, and the
// worker's part frees itself. A copy (Instantiate, the positive half included) starts with no cut under way.
//
//   class Crate : public engine::Sliceable { ... void OnSliceFinished(const SliceResult& r) override; };
//   crate.Slice(engine::Plane::FromNormalAndPoint(Vec3::Right(), hit), {});
//
// Threading: main thread, except OnSliceFinishedWorkerThread (see above).

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Plane.h"
#include "engine/rendering/Material.h"
#include "engine/slicing/SliceData.h"

namespace engine {

namespace detail {
struct SliceJob;
}

class Sliceable : public Component {
  SPINFORGE_COMPONENT_FULL(Sliceable, "Engine.Sliceable")

 public:
  using Callback = std::function<void(const SliceResult&)>;

  Sliceable() = default;
  Sliceable(const Sliceable& other);
  ~Sliceable() override;

  // Authored: the cut surfaces' material; empty: SliceWorkers' default (flesh red).
  Handle<Material> sectionMaterial;

  // Starts a cut (see above). True when it was accepted; it may still be cancelled by PrepareData.
  bool Slice(const Plane& plane, Callback callBack = {});
  // The entry a SliceKnife calls, with a cut id (0: none). The base ignores the id; a subclass may
  // use it to refuse repeats (override it, and bring the two-argument form in with a using).
  virtual bool Slice(const Plane& plane, int sliceId, Callback callBack);

  // A cut has been accepted and not yet applied or dropped.
  bool sliceInProgress() const;

  void Update() override;
  void OnDestroyed() override;

 protected:
  virtual void OnSliceFinishedWorkerThread(bool sliced, SliceUserData* addData);
  virtual std::unique_ptr<SliceData> PrepareData(const Plane& plane);
  virtual void OnSliceFinished(const SliceResult& result);

 private:
  friend struct detail::SliceJob;
  void Apply();
  void Drop();

  NotCopied<std::shared_ptr<detail::SliceJob>> m_job;
  NotCopied<Callback> m_callBack;
};

}  // namespace engine
