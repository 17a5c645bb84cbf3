/*
 * Plays layered state machines of animation clips and poses a bone hierarchy with the result.
 * SetController keeps an adjusted copy of a controller, and Build turns its names into indices:
 * parameters, then each layer's states, then the transitions that refer to both. Each frame
 * Evaluate lets Advance move the layers' times and take transitions, ApplyPose sample and blend
 * the clips, and ApplyRootMotionAndVelocity use the root motion that Advance left in the m_pending
 * fields. Setters, Play and CrossFade change parameters or layer state at once, but the bones show
 * it at the next Evaluate.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Skeleton.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

const char* ParameterTypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// World axis times angle (radians) of a rotation, taking the short way round.
Vec3 AxisAngle(Quat q) {
  q = q.Normalized();
  // q and -q are the same rotation; w >= 0 picks the one of at most half a turn. A 270 degree turn
  // has w = cos(135°) = -0.71; negated, it reads as 90 degrees about the opposite axis.
  if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
  // For a unit quaternion this is the sine of the half angle, which is also the length of (x, y,
  // z). The max keeps rounding in w from putting a negative number under the root.
  const float s = std::sqrt(std::max(0.0f, 1 - q.w * q.w));
  // With almost no rotation the axis is undefined and dividing by s would blow up, so the result
  // is zero.
  if (s < 1e-6f) return {};
  const float angle = 2 * std::acos(std::clamp(q.w, -1.0f, 1.0f));
  return Vec3{q.x, q.y, q.z} * (angle / s);
}

// Floats are compared, bools tested either way, and triggers tested only for being set. Build
// drops transitions that fail this, which is why ConditionsHold can read raw values without
// looking at the type.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
  switch (mode) {
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
      return type == AnimatorParameterType::Float;
    case AnimatorConditionMode::If:
      return type != AnimatorParameterType::Float;
    case AnimatorConditionMode::IfNot:
      return type == AnimatorParameterType::Bool;
  }
  return false;
}

std::string LayerLabel(int layer) {
  return layer < 0 ? std::string("any layer") : fmt::format("layer {}", layer);
}

// Lets controller() return a reference even when no controller is set; the static object outlives
// its callers' use of it.
const AnimatorController& EmptyController() {
  static const AnimatorController empty;
  return empty;
}

}  // namespace

// Hashes bytes as unsigned, so the result does not depend on whether char is signed, and lets the
// 32-bit product wrap. An id may well be negative, so a negative value does not mean "no such
// name".
int Animator::StringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// Shares the controller by pointer, which keeps the State::source pointers made by Build valid for
// the copy too. Parameters, layers and bones are not taken over: the bones of the original belong
// to another hierarchy, and the copy binds its own at its first pose.
Animator::Animator(const Animator& other)
    : Component(other),
      m_controller(other.m_controller),
      m_applyRootMotion(other.m_applyRootMotion),
      m_speed(other.m_speed) {
  Build();
}

const AnimatorController& Animator::controller() const {
  return m_controller ? *m_controller : EmptyController();
}

// Names the animator for log messages. It has to work without a node, because Build also runs from
// the copy constructor.
std::string Animator::Where() const {
  return attached() ? fmt::format("Animator on '{}'", node().name())
                    : std::string("Animator (not on a node)");
}

// Remembers the id, not the text: after one message about an id, a different mistake with the same
// id stays silent until Build clears the list.
void Animator::WarnOnce(int hash, const std::string& message) const {
  if (std::find(m_warned.begin(), m_warned.end(), hash) != m_warned.end()) return;
  m_warned.push_back(hash);
  Log::Warning(message);
}

void Animator::SetSpeed(float speed) {
  // An endless speed sends every state's time to infinity (NaN on a frame of 0 s), from which it
  // never comes back: exit times are never reached and the pose sticks.
  if (!std::isfinite(speed)) {
    Log::WarningOnce("{}: speed {} is not a playback multiplier; it stays {}", Where(), speed, m_speed);
    return;
  }
  // Zero freezes the layers' times, while velocity is still worked out from the unscaled frame
  // time.
  m_speed = speed > 0 ? speed : 0;
}

// Works on a copy so that Sanitize does not touch the caller's clips. As the copy is made first,
// passing this animator's own controller() also works.
void Animator::SetController(const AnimatorController& source) {
  AnimatorController controller = source;
  for (AnimatorLayer& layer : controller.layers)
    for (AnimatorState& state : layer.states)
      state.clip.Sanitize(fmt::format("{}, layer '{}', state '{}'", Where(), layer.name, state.name));
  // This may free the previous controller, into which the existing State::source pointers point,
  // so Build must follow before anything reads a layer.
  m_controller = std::make_shared<const AnimatorController>(std::move(controller));
  Build();
}

// Resets all parameters and layers to the controller's defaults; without a controller the animator
// is left empty. Bones are not looked up here, since there may be no node yet: clearing m_bound
// makes the next ApplyPose do it.
void Animator::Build() {
  m_parameters.clear();
  m_layers.clear();
  m_bones.clear();
  m_bound = false;
  m_warned.clear();
  if (!m_controller) return;
  const std::string where = Where();

  for (const AnimatorParameter& p : m_controller->parameters) {
    const int hash = StringToHash(p.name);
    // FindParameter sees just the parameters accepted so far, so the first declaration of a name
    // wins.
    if (p.name.empty() || FindParameter(hash) >= 0) {
      Log::Warning("{}: parameter '{}' is {}; ignored", where, p.name,
                   p.name.empty() ? "unnamed" : "declared twice");
      continue;
    }
    // All types share one float: bools become 0 or 1, and a trigger starts unset whatever defaults
    // are given.
    const float value = p.type == AnimatorParameterType::Float  ? p.defaultFloat
                        : p.type == AnimatorParameterType::Bool ? (p.defaultBool ? 1.0f : 0.0f)
                                                                : 0.0f;
    m_parameters.push_back({p.name, hash, p.type, value});
  }

  for (std::size_t li = 0; li < m_controller->layers.size(); ++li) {
    const AnimatorLayer& src = m_controller->layers[li];
    const std::string at = fmt::format("{}, layer {} '{}'", where, li, src.name);
    Layer layer;
    // The first layer is the base that later ones blend over, so its configured weight is ignored.
    layer.weight = li == 0 ? 1.0f : std::clamp(src.weight, 0.0f, 1.0f);
    for (const AnimatorState& s : src.states) {
      const int hash = StringToHash(s.name);
      if (FindState(layer, hash) >= 0) {
        Log::Warning("{}: state '{}' is declared twice; the first is used", at, s.name);
        continue;
      }
      State state;
      // Points into the shared const controller, which m_controller keeps alive and whose vectors
      // no longer change.
      state.source = &s;
      state.hash = hash;
      layer.states.push_back(std::move(state));
    }
    // Any-state transitions are tried before those of the current state.
    std::vector<Transition> anyState, fromState;
    for (std::size_t ti = 0; ti < src.transitions.size(); ++ti) {
      const AnimatorTransition& t = src.transitions[ti];
      const std::string tat = fmt::format("{}, transition {} ('{}' -> '{}')", at, ti,
                                          t.from.empty() ? "any state" : t.from, t.to);
      Transition out;
      // -1 can mean "any state" or "not found"; the check below tells them apart by whether the
      // name was empty.
      out.from = t.from.empty() ? -1 : FindState(layer, StringToHash(t.from));
      out.to = FindState(layer, StringToHash(t.to));
      if ((!t.from.empty() && out.from < 0) || out.to < 0) {
        Log::Warning("{}: names a state that is not on this layer; ignored", tat);
        continue;
      }
      // A flag rather than an early exit, so that each bad condition of the transition gets
      // logged. An unknown parameter puts -1 into out.conditions, but then the whole transition is
      // dropped.
      bool ok = true;
      for (const AnimatorCondition& c : t.conditions) {
        const int pi = FindParameter(StringToHash(c.parameter));
        if (pi < 0) {
          Log::Warning("{}: condition on unknown parameter '{}'; transition ignored", tat, c.parameter);
          ok = false;
        } else if (!ModeFits(c.mode, m_parameters[pi].type)) {
          const AnimatorParameterType type = m_parameters[pi].type;
          Log::Warning("{}: condition on {} parameter '{}' must use {}; transition ignored", tat,
                       ParameterTypeName(type), c.parameter,
                       type == AnimatorParameterType::Float  ? "Greater or Less"
                       : type == AnimatorParameterType::Bool ? "If or IfNot"
                                                             : "If");
          ok = false;
        }
        out.conditions.push_back({pi, c.mode, c.threshold});
      }
      if (ok && t.conditions.empty() && !t.hasExitTime) {
        Log::Warning("{}: has neither conditions nor an exit time, so it would fire every frame; ignored",
                     tat);
        ok = false;
      }
      if (!ok) continue;
      out.hasExitTime = t.hasExitTime;
      out.exitTime = t.exitTime;
      // Negative, infinite and NaN durations become 0, an immediate switch. A fade that does start
      // therefore has a positive duration to divide by.
      out.duration = std::isfinite(t.duration) && t.duration > 0 ? t.duration : 0;
      out.canTransitionToSelf = t.canTransitionToSelf;
      (out.from < 0 ? anyState : fromState).push_back(std::move(out));
    }
    // Order is priority, as Advance takes the first transition that fits. Within both groups the
    // controller's order is kept.
    layer.transitions = std::move(anyState);
    layer.transitions.insert(layer.transitions.end(), fromState.begin(), fromState.end());

    // A layer without states keeps current at -1, which Advance, ApplyPose and Info test before
    // they index states.
    if (!layer.states.empty()) {
      layer.current = 0;
      if (!src.defaultState.empty()) {
        const int d = FindState(layer, StringToHash(src.defaultState));
        if (d < 0)
          Log::Warning("{}: default state '{}' does not exist; starting in '{}'", at, src.defaultState,
                       layer.states[0].source->name);
        else
          layer.current = d;
      }
    }
    m_layers.push_back(std::move(layer));
  }
}

void Animator::Rebind() {
  m_bones.clear();
  m_bound = false;
  BindBones();
}

// Builds one bone table for all layers. Curves of different clips that drive the same node share
// an entry, which is what lets states and layers blend by index. The rest pose is whatever the
// bone holds at this moment, so it should be read before clips have posed the skeleton, or
// deliberately afterwards through Rebind.
void Animator::BindBones() {
  m_bound = true;
  m_bones.clear();
  if (!attached()) return;
  for (std::size_t li = 0; li < m_layers.size(); ++li)
    for (State& state : m_layers[li].states) {
      state.bindings.clear();
      const AnimationClip& clip = state.source->clip;
      for (std::size_t ci = 0; ci < clip.curves.size(); ++ci) {
        Node* bone = Skeleton::FindBone(node(), clip.curves[ci].bone);
        if (!bone) {
          Log::Warning(
              "{}, layer {}, state '{}': clip '{}' names bone '{}', which is not below '{}'; that curve is "
              "ignored",
              Where(), li, state.source->name, clip.name, clip.curves[ci].bone, node().name());
          continue;
        }
        int index = -1;
        // Compares nodes, not names, so a bone gets one entry and its rest pose is recorded once.
        for (std::size_t b = 0; b < m_bones.size(); ++b)
          if (m_bones[b].node.Get() == bone) index = static_cast<int>(b);
        if (index < 0) {
          index = static_cast<int>(m_bones.size());
          m_bones.push_back({bone, bone->transform().localRotation(), bone->transform().localPosition()});
        }
        // Stores indices because m_bones may still grow and move its elements.
        state.bindings.push_back({static_cast<int>(ci), index});
      }
    }
}

int Animator::FindParameter(int hash) const {
  for (std::size_t i = 0; i < m_parameters.size(); ++i)
    if (m_parameters[i].hash == hash) return static_cast<int>(i);
  return -1;
}

int Animator::FindState(const Layer& layer, int hash) const {
  for (std::size_t i = 0; i < layer.states.size(); ++i)
    if (layer.states[i].hash == hash) return static_cast<int>(i);
  return -1;
}

// Common gate of the setters: returns the parameter if it exists with the expected type, else logs
// and returns null. The pointer is for immediate use, as Build replaces the vector it points into.
Animator::Parameter* Animator::Writable(int hash, AnimatorParameterType type, const char* operation,
                                        std::string_view name) {
  const int i = FindParameter(hash);
  if (i < 0) {
    // Built only here: parameters are written every frame, and the message is for mistakes.
    const std::string label = name.empty() ? fmt::format("with id {}", hash) : fmt::format("'{}'", name);
    WarnOnce(hash, fmt::format("{}: {} on parameter {}, which the controller does not have", Where(),
                               operation, label));
    return nullptr;
  }
  Parameter& p = m_parameters[i];
  if (p.type != type) {
    WarnOnce(hash, fmt::format("{}: {} on parameter '{}', which is a {}", Where(), operation, p.name,
                               ParameterTypeName(p.type)));
    return nullptr;
  }
  return &p;
}

void Animator::SetFloat(int id, float value) {
  if (Parameter* p = Writable(id, AnimatorParameterType::Float, "SetFloat", {})) p->value = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Parameter* p = Writable(StringToHash(name), AnimatorParameterType::Float, "SetFloat", name))
    p->value = value;
}
// Unlike the setters, the getters do not log: an unknown id or another type quietly reads as 0 or
// false.
float Animator::GetFloat(int id) const {
  const int i = FindParameter(id);
  return i >= 0 && m_parameters[i].type == AnimatorParameterType::Float ? m_parameters[i].value : 0.0f;
}
void Animator::SetBool(int id, bool value) {
  if (Parameter* p = Writable(id, AnimatorParameterType::Bool, "SetBool", {})) p->value = value ? 1.0f : 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Parameter* p = Writable(StringToHash(name), AnimatorParameterType::Bool, "SetBool", name))
    p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(int id) const {
  const int i = FindParameter(id);
  return i >= 0 && m_parameters[i].type == AnimatorParameterType::Bool && m_parameters[i].value != 0;
}
// Triggers do not count: setting one twice before a transition takes it still fires one
// transition.
void Animator::SetTrigger(int id) {
  if (Parameter* p = Writable(id, AnimatorParameterType::Trigger, "SetTrigger", {})) p->value = 1;
}
void Animator::SetTrigger(std::string_view name) {
  if (Parameter* p = Writable(StringToHash(name), AnimatorParameterType::Trigger, "SetTrigger", name))
    p->value = 1;
}
void Animator::ResetTrigger(int id) {
  if (Parameter* p = Writable(id, AnimatorParameterType::Trigger, "ResetTrigger", {})) p->value = 0;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Parameter* p = Writable(StringToHash(name), AnimatorParameterType::Trigger, "ResetTrigger", name))
    p->value = 0;
}
bool Animator::IsTriggerSet(int id) const {
  const int i = FindParameter(id);
  return i >= 0 && m_parameters[i].type == AnimatorParameterType::Trigger && m_parameters[i].value != 0;
}

// A negative layer searches all of them from the first. A layer number past the end matches
// nothing and gives false, so callers need no range check. The outputs are written only on
// success.
bool Animator::Locate(int hash, int layer, int& layerIndex, int& stateIndex) const {
  for (int li = 0; li < layerCount(); ++li) {
    if (layer >= 0 && li != layer) continue;
    const int s = FindState(m_layers[li], hash);
    if (s >= 0) {
      layerIndex = li;
      stateIndex = s;
      return true;
    }
  }
  return false;
}

// Makes a state current and drops a running fade. Normalised time is scaled by the state's length:
// 0.5 on a 2 s clip starts at 1 s. NaN and positive infinity start at 0; negative infinity is
// kKeepTime.
void Animator::PlayAt(int li, int si, float normalizedTime) {
  Layer& layer = m_layers[li];
  const bool keep = std::isinf(normalizedTime) && normalizedTime < 0;
  // A state that is being faded out does not count as already playing, so kKeepTime restarts it
  // from 0.
  const bool same = layer.current == si && layer.next < 0;
  if (!keep)
    layer.time = (std::isfinite(normalizedTime) ? normalizedTime : 0) * layer.states[si].timingLength();
  else if (!same)
    layer.time = 0;
  layer.current = si;
  layer.next = -1;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  int li = 0, si = 0;
  if (!Locate(StringToHash(stateName), layer, li, si)) {
    Log::Warning("{}: Play('{}'): no such state on {}", Where(), stateName, LayerLabel(layer));
    return;
  }
  PlayAt(li, si, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
  int li = 0, si = 0;
  if (!Locate(stateHash, layer, li, si)) {
    Log::Warning("{}: Play({}): no state with that id on {}", Where(), stateHash, LayerLabel(layer));
    return;
  }
  PlayAt(li, si, normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float duration, int layer) {
  int li = 0, si = 0;
  if (!Locate(StringToHash(stateName), layer, li, si)) {
    Log::Warning("{}: CrossFade('{}'): no such state", Where(), stateName);
    return;
  }
  // A temporary transition without conditions, started directly instead of being matched. If a
  // fade is already running, its target is dropped and the new fade starts from the state that was
  // current.
  Transition t;
  t.to = si;
  t.duration = std::isfinite(duration) && duration > 0 ? duration : 0;
  if (m_layers[li].current < 0) {
    PlayAt(li, si, 0);
    return;
  }
  StartTransition(m_layers[li], t);
}

AnimatorStateInfo Animator::Info(const Layer& layer, int state, float time) const {
  AnimatorStateInfo info;
  if (state < 0) return info;
  const State& s = layer.states[state];
  info.nameHash = s.hash;
  info.name = s.source->name;
  // Time is not wrapped: 3 s into a looping 2 s clip gives 1.5. A clip of length 0 divides by 1
  // here.
  info.normalizedTime = time / s.timingLength();
  info.length = s.source->clip.length;
  info.speed = s.source->speed;
  info.loop = s.source->clip.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return Info(m_layers[layer], m_layers[layer].current, m_layers[layer].time);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return Info(m_layers[layer], m_layers[layer].next, m_layers[layer].nextTime);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && m_layers[layer].next >= 0;
}

// All conditions must hold. An empty list holds too, which is how a transition with just an exit
// time fires.
bool Animator::ConditionsHold(const Transition& t) const {
  for (const Condition& c : t.conditions) {
    const float v = m_parameters[c.parameter].value;
    switch (c.mode) {
      case AnimatorConditionMode::Greater:
        // Written as a negated comparison so that a NaN value or threshold fails the condition; v
        // <= threshold would let it through.
        if (!(v > c.threshold)) return false;
        break;
      case AnimatorConditionMode::Less:
        if (!(v < c.threshold)) return false;
        break;
      case AnimatorConditionMode::If:
        if (v == 0) return false;
        break;
      case AnimatorConditionMode::IfNot:
        if (v != 0) return false;
        break;
    }
  }
  return true;
}

// Looks at the step from previousTime to layer.time, so Advance must have moved the time already
// and kept the old one.
bool Animator::ExitTimeReached(const Transition& t, const Layer& layer, float previousTime) const {
  const State& s = layer.states[layer.current];
  const float now = layer.time / s.timingLength();
  // Otherwise, with an exit time of 1 or more or a clip that does not loop, a plain threshold
  // applies. It stays met once passed, so a condition that comes true later can still fire.
  if (t.exitTime < 1 && s.source->clip.loop) {
    // Met each time a pass crosses the exit point.
    const float before = previousTime / s.timingLength() - t.exitTime;
    const float after = now - t.exitTime;
    // With exit time 0.75, a step from 0.70 to 0.80 gives before < 0 and fires. In the next pass,
    // 1.70 to 1.80 gives 0.95 and 1.05, whose floors differ, so it fires again; 0.80 to 0.90 does
    // not. The previousTime == 0 test covers exit time 0, where before is 0 and not negative on
    // the first step.
    return after >= 0 && (before < 0 || previousTime == 0 || std::floor(after) > std::floor(before));
  }
  return now >= t.exitTime;
}

// With a duration, the old state stays current and goes on playing beside next until Advance ends
// the fade. Without one, the new state replaces it at once, from its start.
void Animator::StartTransition(Layer& layer, const Transition& t) {
  if (t.duration <= 0) {
    layer.current = t.to;
    layer.time = 0;
    layer.next = -1;
    return;
  }
  layer.next = t.to;
  layer.nextTime = 0;
  layer.fadeElapsed = 0;
  layer.fadeDuration = t.duration;
}

// Moves one layer on by seconds, which already include the animator's speed. The root motion of
// the step is taken before transitions are tried, so a state's last step still moves the node when
// a switch happens in the same frame.
void Animator::Advance(Layer& layer, bool base, float seconds) {
  if (layer.current < 0) return;
  const State& cur = layer.states[layer.current];
  const float previous = layer.time;
  layer.time += seconds * cur.source->speed;
  Vec3 rootP;
  Quat rootR;
  cur.source->clip.RootMotionDelta(previous, layer.time, rootP, rootR);
  bool hasRoot = cur.source->clip.hasRootMotion();

  if (layer.next >= 0) {
    const State& next = layer.states[layer.next];
    const float previousNext = layer.nextTime;
    layer.nextTime += seconds * next.source->speed;
    // The fade is not scaled by either state's own speed, but it is by the animator's: at speed 2,
    // a 0.2 s fade takes 0.1 s of frame time.
    layer.fadeElapsed += seconds;
    const float w = std::min(1.0f, layer.fadeElapsed / layer.fadeDuration);
    if (next.source->clip.hasRootMotion()) {
      Vec3 p;
      Quat r;
      next.source->clip.RootMotionDelta(previousNext, layer.nextTime, p, r);
      rootP = Lerp(rootP, p, w);
      rootR = Slerp(rootR, r, w);
      hasRoot = true;
    } else if (hasRoot) {
      // The target has no root motion, so the current one's is faded out. With 0.05 s of a 0.2 s
      // fade elapsed, w is 0.25 and three quarters of the step remain.
      rootP = rootP * (1 - w);
      rootR = Slerp(rootR, Quat::Identity(), w);
    }
    // The target keeps the time it reached during the fade, so its clip runs on without a jump.
    if (w >= 1) {
      layer.current = layer.next;
      layer.time = layer.nextTime;
      layer.next = -1;
    }
  } else {
    for (const Transition& t : layer.transitions) {
      if (t.from >= 0 && t.from != layer.current) continue;
      // Without this, an any-state transition whose condition stays true would restart its own
      // target again and again. A transition that names its source state is not affected by the
      // flag.
      if (t.from < 0 && t.to == layer.current && !t.canTransitionToSelf) continue;
      if (t.hasExitTime && !ExitTimeReached(t, layer, previous)) continue;
      if (!ConditionsHold(t)) continue;
      // Triggers are cleared only after every test has passed, so one set early waits for the exit
      // time. Parameters are shared by all layers, and they advance in order: a trigger taken here
      // is already gone for later layers in the same Evaluate.
      for (const Condition& c : t.conditions)
        if (m_parameters[c.parameter].type == AnimatorParameterType::Trigger)
          m_parameters[c.parameter].value = 0;
      StartTransition(layer, t);
      break;
    }
  }
  // Just the first layer's root motion can move the node; that of other layers is discarded.
  if (base) {
    m_pendingRootPosition = rootP;
    m_pendingRootRotation = rootR;
    m_pendingHasRoot = hasRoot;
  }
}

// For each layer, samples the current state into slot 0 and the fade target into slot 1, mixes the
// two by w, and blends the result over the lower layers by the layer's weight. Transforms are
// written once, after the last layer.
void Animator::ApplyPose() {
  if (!m_bound) BindBones();
  const std::size_t n = m_bones.size();
  if (n == 0) return;
  // Scratch kept between calls (a crowd's animators each pose every frame): a value is read only
  // where its flag is set this call, so only the flags are reset.
  struct Scratch {
    std::vector<Quat> rot, layerRot[2];
    std::vector<Vec3> pos, layerPos[2];
    std::vector<char> hasRot, hasPos, layerHasRot[2], layerHasPos[2];
  };
  thread_local Scratch scratch;
  // The names bind by position, so they must follow the order of Scratch's members. Swapping two
  // of the same type would compile and mix up their data.
  auto& [rot, layerRot, pos, layerPos, hasRot, hasPos, layerHasRot, layerHasPos] = scratch;
  rot.resize(n);
  pos.resize(n);
  hasRot.assign(n, 0);
  hasPos.assign(n, 0);
  for (int k = 0; k < 2; ++k) layerRot[k].resize(n), layerPos[k].resize(n);

  for (std::size_t li = 0; li < m_layers.size(); ++li) {
    const Layer& layer = m_layers[li];
    if (layer.current < 0) continue;
    const int states[2] = {layer.current, layer.next};
    const float times[2] = {layer.time, layer.nextTime};
    // fadeDuration can be 0 outside a fade, so the division is made only while there is a target.
    const float w = layer.next >= 0 ? std::min(1.0f, layer.fadeElapsed / layer.fadeDuration) : 0.0f;
    for (int k = 0; k < 2; ++k) {
      // Cleared even when slot 1 has no state; flags left by the previous layer or another
      // animator would otherwise pass for this layer's.
      layerHasRot[k].assign(n, 0);
      layerHasPos[k].assign(n, 0);
      if (states[k] < 0) continue;
      const State& s = layer.states[states[k]];
      const AnimationClip& clip = s.source->clip;
      const float t = clip.ClipTime(times[k]);
      for (const CurveBinding& b : s.bindings) {
        const BoneCurve& curve = clip.curves[b.curve];
        // A curve may carry rotations, positions or both. Separate flags keep a missing channel
        // from overwriting what the bone already has.
        if (!curve.rotations.empty()) {
          layerRot[k][b.bone] = AnimationClip::Sample(curve.rotations, t);
          layerHasRot[k][b.bone] = 1;
        }
        if (!curve.positions.empty()) {
          layerPos[k][b.bone] = AnimationClip::Sample(curve.positions, t);
          layerHasPos[k][b.bone] = 1;
        }
      }
    }
    for (std::size_t b = 0; b < n; ++b) {
      const Bone& bone = m_bones[b];
      if (layerHasRot[0][b] || layerHasRot[1][b]) {
        // If only one side of a fade animates the bone, the rest pose stands in for the other, so
        // the bone eases in or out instead of jumping.
        const Quat a = layerHasRot[0][b] ? layerRot[0][b] : bone.restRotation;
        const Quat c = layerHasRot[1][b] ? layerRot[1][b] : bone.restRotation;
        const Quat r = layer.next >= 0 ? Slerp(a, c, w) : a;
        rot[b] = li == 0 ? r : Slerp(hasRot[b] ? rot[b] : bone.restRotation, r, layer.weight);
        hasRot[b] = 1;
      }
      if (layerHasPos[0][b] || layerHasPos[1][b]) {
        const Vec3 a = layerHasPos[0][b] ? layerPos[0][b] : bone.restPosition;
        const Vec3 c = layerHasPos[1][b] ? layerPos[1][b] : bone.restPosition;
        const Vec3 p = layer.next >= 0 ? Lerp(a, c, w) : a;
        // Upper layers start from what lower layers gave, or from rest if they gave nothing: a
        // layer of weight 0.25 takes a coordinate from 0 towards 4 to 1.
        pos[b] = li == 0 ? p : Lerp(hasPos[b] ? pos[b] : bone.restPosition, p, layer.weight);
        hasPos[b] = 1;
      }
    }
  }
  for (std::size_t b = 0; b < n; ++b) {
    Node* bone = m_bones[b].node.Get();
    if (!bone) continue;  // cut away or destroyed: nothing to pose
    if (hasRot[b]) bone->transform().SetLocalRotation(rot[b]);
    if (hasPos[b]) bone->transform().SetLocalPosition(pos[b]);
  }
}

// Sets the deltas and velocities from the clips' root motion if the first layer had it, otherwise
// from how far the node moved since the last call.
void Animator::ApplyRootMotionAndVelocity(float frameSeconds) {
  Transform& tr = transform();
  if (m_pendingHasRoot) {
    // Read before the node is moved: both deltas are relative to this orientation, and the
    // velocity below needs it too.
    const Quat nodeRotation = tr.rotation();
    m_deltaPosition = nodeRotation * m_pendingRootPosition;
    m_deltaRotation = m_pendingRootRotation;
    if (m_applyRootMotion) {
      tr.SetPosition(tr.position() + m_deltaPosition);
      tr.SetRotation(nodeRotation * m_deltaRotation);
    }
    if (frameSeconds > 0) {
      m_velocity = m_deltaPosition / frameSeconds;
      // The delta is in the node's frame; wrapping it in the node's rotation and its inverse gives
      // the same turn about world axes. The other branch compares two world rotations and needs no
      // such step.
      m_angularVelocity = AxisAngle(nodeRotation * m_deltaRotation * nodeRotation.Inverse()) / frameSeconds;
    }
  } else {
    m_deltaPosition = {};
    m_deltaRotation = Quat::Identity();
    // With no earlier pose to compare, the distance from an old position would show up as a burst
    // of speed.
    if (!m_hasLastPose) {
      m_velocity = {};
      m_angularVelocity = {};
    } else if (frameSeconds > 0) {
      m_velocity = (tr.position() - m_lastPosition) / frameSeconds;
      m_angularVelocity = AxisAngle(tr.rotation() * m_lastRotation.Inverse()) / frameSeconds;
    }
  }
  // Taken after root motion has moved the node, and in both cases, so that a change to a clip
  // without root motion measures one frame of movement.
  m_lastPosition = tr.position();
  m_lastRotation = tr.rotation();
  m_hasLastPose = true;
}

// A negative or non-finite step counts as 0, which still applies the pose. Without a node the
// states advance but nothing is written.
void Animator::Evaluate(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // Advance leaves these fields alone when the first layer is missing or empty; without the reset,
  // old root motion would be applied again.
  m_pendingHasRoot = false;
  for (std::size_t li = 0; li < m_layers.size(); ++li) Advance(m_layers[li], li == 0, seconds * m_speed);
  if (attached()) {
    ApplyPose();
    // Gets the unscaled time, so velocity reflects playback speed: a 1 m/s clip at speed 2 moves
    // 0.2 m in 0.1 s, which reads as 2 m/s.
    ApplyRootMotionAndVelocity(seconds);
  }
}

void Animator::Update() {
  Evaluate(Time::DeltaTime());
}

}  // namespace engine
