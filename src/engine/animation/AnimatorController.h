#pragma once
// AnimatorController: the authored state machine an Animator runs. Plain data (records that
// content or code fills); the Animator checks it when it is set and logs what it must ignore.
//
// Per layer: states (a clip and a speed), transitions from a state (or from any state) to another
// when all their conditions hold, optionally only once the source state has played to an exit
// time, cross-fading over a duration. Layers above the first override the bones their clips
// animate, blended by the layer's weight.

#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  bool defaultBool = false;  // bools and triggers
};

enum class AnimatorConditionMode {
  Greater,  // float parameter > threshold (strict)
  Less,     // float parameter < threshold (strict)
  If,       // bool is true, or trigger is set (and is consumed when the transition is taken)
  IfNot,    // bool is false
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  std::string from;  // state name; empty = from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  // Normalised time of the source state (0 start, 1 end). Below 1 on a looping state it is met
  // on every loop; otherwise once the state has played that far.
  float exitTime = 1;
  float duration = 0;  // cross-fade, seconds of the animator's time, >= 0
  // Only for transitions from any state: whether it may restart the state it leads to.
  bool canTransitionToSelf = false;
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;  // a state without curves and length holds the pose still
  float speed = 1;     // playback multiplier; negative plays backwards
};

struct AnimatorLayer {
  std::string name;
  float weight = 1;          // 0..1; the first layer is always at full weight
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // tried in this order, any-state ones first
};

struct AnimatorController {
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;
};

}  // namespace engine
