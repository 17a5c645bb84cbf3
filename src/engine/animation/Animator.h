#pragma once
// Animator: runs an AnimatorController on a node's skeleton. Game code sets parameters; each frame
// the animator advances its states, takes the transitions whose conditions hold, cross-fades, and
// writes local rotations (and positions, where clips have them) to the bones.
//
//   static const int kVelocity = Animator::StringToHash("Velocity");
//   animator.SetFloat(kVelocity, 3.0f);
//   animator.Play("Dying", 0, 0.0f);   // layer 0, from its start
//
// Frame: Update runs after every other component's Update (ExecutionOrder), so parameters set in
// this frame's Update count this frame and PostUpdate sees the new pose. One transition at most is
// taken per layer per frame; transitions are not interrupted by others (Play and CrossFade do).
// A trigger stays set until a transition takes it. Bones are bound by name below this node on the
// first Update after a controller is set (or on Rebind); bones not animated by a layer are left
// alone. Normalised time counts loops (1.5 = half-way through the second pass) and is not clamped
// for clips that do not loop. A state with a clip of length 0 times itself as if one second long.
//
// velocity (metres per second, world) and angularVelocity (radians per second, world axis times
// rate) come from the clips' root motion when they have any, otherwise from this node's movement
// between the animator's updates. They keep their last value while the animator is disabled or
// time stands still, and read zero in the first frame after it is enabled.
//
// A copy (Instantiate) shares the controller and starts from its defaults. Main thread only.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace engine {

struct AnimatorStateInfo {
  int nameHash = 0;  // StringToHash(name); 0 when there is no state
  std::string name;
  float normalizedTime = 0;  // see Animator
  float length = 0;          // seconds, of the clip
  float speed = 1;           // the state's speed
  bool loop = false;

  bool IsName(std::string_view stateName) const { return name == stateName; }
};

class Animator final : public Component {
  SPINFORGE_COMPONENT_FULL(Animator, "Engine.Animator")

 public:
  // The id of a parameter or state name (32-bit FNV-1a). Stable across runs and platforms.
  static int StringToHash(std::string_view name);
  // Means "keep the time if the state is already playing, else start it" in Play.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  Animator() = default;
  Animator(const Animator& other);

  const AnimatorController& controller() const;
  // Checks it (logging what is ignored), resets parameters and states to its defaults.
  void SetController(const AnimatorController& controller);

  // Root motion moves this node when set; velocity reports it either way.
  bool applyRootMotion() const { return m_applyRootMotion; }
  void SetApplyRootMotion(bool apply) { m_applyRootMotion = apply; }
  // Playback multiplier for every layer, >= 0 (negative values are taken as 0; one that is not a
  // finite number is logged, once per animator, and ignored).
  float speed() const { return m_speed; }
  void SetSpeed(float speed);

  // Parameters. An unknown id or a parameter of another type is logged (once per animator and
  // id) and ignored; getters then return 0 / false.
  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value);
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  void SetBool(int id, bool value);
  void SetBool(std::string_view name, bool value);
  bool GetBool(int id) const;
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  void SetTrigger(int id);
  void SetTrigger(std::string_view name);
  void ResetTrigger(int id);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(int id) const;
  bool HasParameter(int id) const { return FindParameter(id) >= 0; }

  // Switches now, without a fade, cancelling any transition. layer -1: the first layer that has
  // the state. normalizedTime: where to start (kKeepTime: see above). An unknown state is logged.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
  // Starts a fade of duration seconds to the state from its start.
  void CrossFade(std::string_view stateName, float duration, int layer = -1);

  int layerCount() const { return static_cast<int>(m_layers.size()); }
  AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
  // The state being faded to; nameHash 0 when not in a transition.
  AnimatorStateInfo GetNextStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;

  Vec3 velocity() const { return m_velocity; }
  Vec3 angularVelocity() const { return m_angularVelocity; }
  // The root motion of the last update (world metres; rotation in the node's frame).
  Vec3 deltaPosition() const { return m_deltaPosition; }
  Quat deltaRotation() const { return m_deltaRotation; }

  // Binds the clips' bones again (after the skeleton changed) and takes their current pose as rest.
  void Rebind();
  // Advances by seconds of animator time and applies the pose; Update calls it with the frame time.
  void Evaluate(float seconds);

  int ExecutionOrder() const override { return 1000; }
  void OnEnabled() override { m_hasLastPose = false; }
  void Update() override;

 private:
  struct Parameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float value = 0;  // floats; bools and triggers as 0 / 1
  };
  struct Condition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
  };
  struct Transition {
    int from = -1;  // -1: any state
    int to = -1;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    bool canTransitionToSelf = false;
  };
  struct CurveBinding {
    int curve = 0;
    int bone = -1;  // index into m_bones
  };
  struct State {
    const AnimatorState* source = nullptr;  // in m_controller
    int hash = 0;
    std::vector<CurveBinding> bindings;
    float timingLength() const { return source->clip.length > 0 ? source->clip.length : 1.0f; }
  };
  struct Layer {
    float weight = 1;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int current = -1;
    float time = 0;  // seconds into the current state, unwrapped
    int next = -1;
    float nextTime = 0;
    float fadeElapsed = 0;
    float fadeDuration = 0;
  };
  struct Bone {
    Handle<Node> node;
    Quat restRotation;
    Vec3 restPosition;
  };

  void Build();
  void BindBones();
  int FindParameter(int hash) const;
  Parameter* Writable(int hash, AnimatorParameterType type, const char* operation, std::string_view name);
  void WarnOnce(int hash, const std::string& message) const;
  std::string Where() const;
  int FindState(const Layer& layer, int hash) const;
  bool ConditionsHold(const Transition& t) const;
  bool ExitTimeReached(const Transition& t, const Layer& layer, float previousTime) const;
  void StartTransition(Layer& layer, const Transition& t);
  void Advance(Layer& layer, bool base, float seconds);
  bool Locate(int hash, int layer, int& layerIndex, int& stateIndex) const;
  void PlayAt(int layerIndex, int stateIndex, float normalizedTime);
  void ApplyPose();
  void ApplyRootMotionAndVelocity(float frameSeconds);
  AnimatorStateInfo Info(const Layer& layer, int state, float time) const;

  std::shared_ptr<const AnimatorController> m_controller;
  bool m_applyRootMotion = false;
  float m_speed = 1;

  // Run-time state: rebuilt from the controller, never copied.
  std::vector<Parameter> m_parameters;
  std::vector<Layer> m_layers;
  std::vector<Bone> m_bones;
  bool m_bound = false;
  mutable std::vector<int> m_warned;  // ids already reported
  Vec3 m_velocity, m_angularVelocity, m_deltaPosition;
  Quat m_deltaRotation;
  Vec3 m_lastPosition;
  Quat m_lastRotation;
  bool m_hasLastPose = false;
  // Root motion gathered while advancing the first layer this update.
  Vec3 m_pendingRootPosition;
  Quat m_pendingRootRotation;
  bool m_pendingHasRoot = false;
};

}  // namespace engine
