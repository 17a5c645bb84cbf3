/*
 * Builds the skeleton's animations from small tables of Euler keys, then packs them into one
 * controller for the player and one per enemy kind. A clip function starts from Clip, adds one
 * curve per bone with Curve, and returns a new clip by value. State wraps such a clip in a state
 * of the same name, so the names given to transitions must match the clip names exactly. The
 * controllers are built on first request and kept in function-local statics, which later calls
 * return by reference.
 */
#include "artkit/CharacterClips.h"

#include <array>
#include <initializer_list>
#include <string>

#include "engine/physics/HumanoidRagdoll.h"

namespace artkit {
namespace {

using engine::AnimationClip;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::BoneCurve;
using engine::Quat;
using engine::RotationKey;
using engine::Vec3;
namespace hr = engine::humanoid;

struct Key {
  float time;
  Vec3 euler;  // degrees, see Quat::Euler
};

// Keys are stored in the order given, with no sorting, so tables must list times in ascending
// order. A second call for the same bone appends another curve instead of extending the first.
void Curve(AnimationClip& clip, std::string_view bone, std::initializer_list<Key> keys) {
  BoneCurve curve;
  curve.bone = std::string(bone);
  for (const Key& k : keys) curve.rotations.push_back({k.time, Quat::Euler(k.euler)});
  clip.curves.push_back(std::move(curve));
}

// The name becomes the state name too, and it can differ from the function's: Spin makes
// "HoldTwoHands", Stagger "Hit" and Victory "EnemyVictory".
AnimationClip Clip(std::string_view name, float length, bool loop) {
  AnimationClip clip;
  clip.name = std::string(name);
  clip.length = length;
  clip.loop = loop;
  return clip;
}

// Arms: a positive turn about Z lifts the right arm out to the side (the left one with a negative
// turn); a negative turn about X swings an arm forwards. Elbows fold with negative X, knees with
// positive X, as the ragdoll's joint limits allow.

}  // namespace

// In each curve the last key repeats the first, so the loop wraps without a jump. Left and right
// arms mirror each other through the sign of Z.
AnimationClip CharacterClips::Idle() {
  AnimationClip c = Clip(kIdle, 2.0f, true);
  Curve(c, hr::kSpine, {{0, {0, 0, 0}}, {1.0f, {3, 0, 0}}, {2.0f, {0, 0, 0}}});
  Curve(c, hr::kHead, {{0, {0, 0, 0}}, {1.0f, {-3, 4, 0}}, {2.0f, {0, 0, 0}}});
  Curve(c, hr::kLeftUpperArm, {{0, {0, 0, -6}}, {1.0f, {0, 0, -9}}, {2.0f, {0, 0, -6}}});
  Curve(c, hr::kRightUpperArm, {{0, {0, 0, 6}}, {1.0f, {0, 0, 9}}, {2.0f, {0, 0, 6}}});
  Curve(c, hr::kLeftLowerArm, {{0, {-10, 0, 0}}, {2.0f, {-10, 0, 0}}});
  Curve(c, hr::kRightLowerArm, {{0, {-10, 0, 0}}, {2.0f, {-10, 0, 0}}});
  return c;
}

// The legs run half a cycle apart: at 0 the left thigh is forward at -40 and the right back at 30,
// and at 0.3 they have swapped. Each arm swings against the leg on its own side.
AnimationClip CharacterClips::Run() {
  AnimationClip c = Clip(kRun, 0.6f, true);
  Curve(c, hr::kSpine, {{0, {10, 0, 0}}, {0.3f, {10, 0, 0}}, {0.6f, {10, 0, 0}}});
  Curve(c, hr::kLeftUpperLeg, {{0, {-40, 0, 0}}, {0.3f, {30, 0, 0}}, {0.6f, {-40, 0, 0}}});
  Curve(c, hr::kRightUpperLeg, {{0, {30, 0, 0}}, {0.3f, {-40, 0, 0}}, {0.6f, {30, 0, 0}}});
  Curve(c, hr::kLeftLowerLeg, {{0, {20, 0, 0}}, {0.15f, {70, 0, 0}}, {0.3f, {10, 0, 0}}, {0.6f, {20, 0, 0}}});
  // Same curve as the left knee but 0.3 s later, half the 0.6 s cycle: the 70 degree peak moves
  // from 0.15 to 0.45, and the 10 at 0.3 lands on 0.6, which is also time 0. A change to one knee
  // needs the same shift in the other.
  Curve(c, hr::kRightLowerLeg,
        {{0, {10, 0, 0}}, {0.3f, {20, 0, 0}}, {0.45f, {70, 0, 0}}, {0.6f, {10, 0, 0}}});
  Curve(c, hr::kLeftUpperArm, {{0, {35, 0, -8}}, {0.3f, {-35, 0, -8}}, {0.6f, {35, 0, -8}}});
  Curve(c, hr::kRightUpperArm, {{0, {-35, 0, 8}}, {0.3f, {35, 0, 8}}, {0.6f, {-35, 0, 8}}});
  Curve(c, hr::kLeftLowerArm, {{0, {-60, 0, 0}}, {0.6f, {-60, 0, 0}}});
  Curve(c, hr::kRightLowerArm, {{0, {-60, 0, 0}}, {0.6f, {-60, 0, 0}}});
  return c;
}

// A held pose: both keys of each curve are equal, so nothing moves during the loop.
AnimationClip CharacterClips::Spin() {
  AnimationClip c = Clip(kHoldTwoHands, 1.0f, true);
  // Both arms reach forwards and meet in front; a wide stance with the knees a little bent.
  Curve(c, hr::kSpine, {{0, {-5, 0, 0}}, {1.0f, {-5, 0, 0}}});
  // Z has the opposite sign to Idle's, which brings the arms inwards instead of out.
  Curve(c, hr::kLeftUpperArm, {{0, {-75, 0, 18}}, {1.0f, {-75, 0, 18}}});
  Curve(c, hr::kRightUpperArm, {{0, {-75, 0, -18}}, {1.0f, {-75, 0, -18}}});
  Curve(c, hr::kLeftLowerArm, {{0, {-10, 0, 0}}, {1.0f, {-10, 0, 0}}});
  Curve(c, hr::kRightLowerArm, {{0, {-10, 0, 0}}, {1.0f, {-10, 0, 0}}});
  Curve(c, hr::kLeftUpperLeg, {{0, {-15, 0, -12}}, {1.0f, {-15, 0, -12}}});
  Curve(c, hr::kRightUpperLeg, {{0, {-15, 0, 12}}, {1.0f, {-15, 0, 12}}});
  Curve(c, hr::kLeftLowerLeg, {{0, {25, 0, 0}}, {1.0f, {25, 0, 0}}});
  Curve(c, hr::kRightLowerLeg, {{0, {25, 0, 0}}, {1.0f, {25, 0, 0}}});
  return c;
}

// The wind-up takes 0.4 s and the slam only 0.15 s, in which the upper arms turn 105 degrees, from
// -165 to -60. The curves start and end at zero, the rest pose.
AnimationClip CharacterClips::Strike() {
  AnimationClip c = Clip(kStrike, 0.9f, false);
  // Wind up over the head with both arms, then slam down in front.
  Curve(c, hr::kSpine, {{0, {0, 0, 0}}, {0.4f, {-15, 0, 0}}, {0.55f, {30, 0, 0}}, {0.9f, {0, 0, 0}}});
  // One table serves both arms because a turn about X alone needs no mirroring.
  for (std::string_view arm : {hr::kLeftUpperArm, hr::kRightUpperArm})
    Curve(c, arm, {{0, {0, 0, 0}}, {0.4f, {-165, 0, 0}}, {0.55f, {-60, 0, 0}}, {0.9f, {0, 0, 0}}});
  for (std::string_view arm : {hr::kLeftLowerArm, hr::kRightLowerArm})
    Curve(c, arm, {{0, {0, 0, 0}}, {0.4f, {-70, 0, 0}}, {0.55f, {-10, 0, 0}}, {0.9f, {0, 0, 0}}});
  return c;
}

// The recoil peaks at 0.12 s and the remaining 0.48 s eases back to the rest pose.
AnimationClip CharacterClips::Stagger() {
  AnimationClip c = Clip(kHit, 0.6f, false);
  Curve(c, hr::kSpine, {{0, {0, 0, 0}}, {0.12f, {-20, 0, 6}}, {0.6f, {0, 0, 0}}});
  Curve(c, hr::kHead, {{0, {0, 0, 0}}, {0.12f, {-25, 0, 0}}, {0.6f, {0, 0, 0}}});
  Curve(c, hr::kLeftUpperArm, {{0, {0, 0, 0}}, {0.12f, {-30, 0, -45}}, {0.6f, {0, 0, 0}}});
  Curve(c, hr::kRightUpperArm, {{0, {0, 0, 0}}, {0.12f, {-30, 0, 45}}, {0.6f, {0, 0, 0}}});
  return c;
}

// Element 0 of the rest positions is the hips, so the fall scales with the kind: about 1.0 m for
// the humanoid, 1.22 m for the boss. The hips are down by 1.0 s, while head and arms settle until
// 1.2 s.
AnimationClip CharacterClips::Dying(CharacterKind kind) {
  AnimationClip c = Clip(kDying, 1.2f, false);
  const float hipsHeight = Character::RestPositions(kind)[0].y;
  // The hips tip backwards and sink to lying height; the legs fold at the knees on the way.
  BoneCurve hips;
  // Filled by hand because Curve writes rotations only.
  hips.bone = std::string(hr::kHips);
  hips.rotations = {
      {0, Quat::Identity()}, {0.5f, Quat::Euler({-30, 0, 0})}, {1.0f, Quat::Euler({-85, 0, 0})}};
  // Positions replace the rest offset rather than add to it, so the first key must be the full hip
  // height. The last leaves a humanoid's hips at 0.16 m.
  hips.positions = {{0, {0, hipsHeight, 0}},
                    {0.5f, {0, hipsHeight * 0.55f, -0.1f}},
                    {1.0f, {0, hipsHeight * 0.16f, -0.3f}}};
  c.curves.push_back(std::move(hips));
  Curve(c, hr::kSpine, {{0, {0, 0, 0}}, {0.4f, {20, 0, 0}}, {1.0f, {0, 0, 0}}});
  Curve(c, hr::kHead, {{0, {0, 0, 0}}, {0.6f, {25, 0, 0}}, {1.2f, {-10, 20, 0}}});
  Curve(c, hr::kLeftUpperLeg, {{0, {0, 0, 0}}, {0.5f, {-60, 0, 0}}, {1.0f, {-10, 0, -10}}});
  Curve(c, hr::kRightUpperLeg, {{0, {0, 0, 0}}, {0.5f, {-50, 0, 0}}, {1.0f, {-25, 0, 8}}});
  Curve(c, hr::kLeftLowerLeg, {{0, {0, 0, 0}}, {0.5f, {80, 0, 0}}, {1.0f, {15, 0, 0}}});
  Curve(c, hr::kRightLowerLeg, {{0, {0, 0, 0}}, {0.5f, {70, 0, 0}}, {1.0f, {40, 0, 0}}});
  Curve(c, hr::kLeftUpperArm, {{0, {0, 0, 0}}, {0.6f, {-40, 0, -50}}, {1.2f, {-10, 0, -80}}});
  Curve(c, hr::kRightUpperArm, {{0, {0, 0, 0}}, {0.6f, {-40, 0, 50}}, {1.2f, {-10, 0, 80}}});
  return c;
}

// The arms pump between 160 and 135 degrees from hanging while the elbows fold from 20 to 60, and
// the first pose returns at 1.0 s for the loop.
AnimationClip CharacterClips::Victory() {
  AnimationClip c = Clip(kEnemyVictory, 1.0f, true);
  Curve(c, hr::kSpine, {{0, {-8, 0, 0}}, {0.5f, {-3, 0, 0}}, {1.0f, {-8, 0, 0}}});
  Curve(c, hr::kHead, {{0, {-15, 0, 0}}, {0.5f, {-5, 0, 0}}, {1.0f, {-15, 0, 0}}});
  Curve(c, hr::kLeftUpperArm, {{0, {0, 0, -160}}, {0.5f, {0, 0, -135}}, {1.0f, {0, 0, -160}}});
  Curve(c, hr::kRightUpperArm, {{0, {0, 0, 160}}, {0.5f, {0, 0, 135}}, {1.0f, {0, 0, 160}}});
  Curve(c, hr::kLeftLowerArm, {{0, {-20, 0, 0}}, {0.5f, {-60, 0, 0}}, {1.0f, {-20, 0, 0}}});
  Curve(c, hr::kRightLowerArm, {{0, {-20, 0, 0}}, {0.5f, {-60, 0, 0}}, {1.0f, {-20, 0, 0}}});
  return c;
}

namespace {

// Makes a transition with a single condition. Since fade comes after threshold, a bool or trigger
// condition that wants its own fade must pass a 0 threshold first.
engine::AnimatorTransition When(std::string from, std::string to, std::string parameter,
                                AnimatorConditionMode mode, float threshold = 0, float fade = 0.15f) {
  engine::AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions.push_back({std::move(parameter), mode, threshold});
  t.duration = fade;
  return t;
}

engine::AnimatorState State(AnimationClip clip) {
  engine::AnimatorState s;
  // The name must be copied before the clip is moved on the next line.
  s.name = clip.name;
  s.clip = std::move(clip);
  return s;
}

}  // namespace

const AnimatorController& CharacterClips::PlayerController() {
  static const AnimatorController controller = [] {
    AnimatorController c;
    c.parameters = {{"Velocity", AnimatorParameterType::Float, 0, false},
                    {"Spinning", AnimatorParameterType::Bool, 0, false}};
    engine::AnimatorLayer layer;
    layer.name = "Base";
    layer.defaultState = std::string(kIdle);
    // Dying is built for the humanoid's hip height. No transition leads into or out of it.
    layer.states = {State(Idle()), State(Run()), State(Spin()), State(Dying(CharacterKind::Humanoid))};
    const std::string idle(kIdle), run(kRun), spin(kHoldTwoHands);
    // Spin returns only to Idle, so a player still moving then passes on to Run through the
    // Velocity rule.
    layer.transitions = {
        When(idle, run, "Velocity", AnimatorConditionMode::Greater, 0.1f),
        When(run, idle, "Velocity", AnimatorConditionMode::Less, 0.1f),
        When(idle, spin, "Spinning", AnimatorConditionMode::If),
        When(run, spin, "Spinning", AnimatorConditionMode::If),
        When(spin, idle, "Spinning", AnimatorConditionMode::IfNot, 0, 0.2f),
    };
    c.layers.push_back(std::move(layer));
    return c;
  }();
  return controller;
}

// Cached per kind because Dying depends on the kind's height. The enum value indexes both arrays,
// so a new kind needs kCharacterKindCount raised with it.
const AnimatorController& CharacterClips::EnemyController(CharacterKind kind) {
  // A fixed array never moves its elements, so references handed out earlier stay valid as other
  // kinds are built.
  static std::array<AnimatorController, kCharacterKindCount> cache;
  static std::array<bool, kCharacterKindCount> built{};
  const auto index = static_cast<std::size_t>(kind);
  if (built[index]) return cache[index];
  built[index] = true;
  AnimatorController& c = cache[index];
  c.parameters = {{"Velocity", AnimatorParameterType::Float, 0, false},
                  {"IsHitting", AnimatorParameterType::Bool, 0, false},
                  {"HitForge", AnimatorParameterType::Trigger, 0, false}};
  engine::AnimatorLayer layer;
  layer.name = "Base";
  layer.defaultState = std::string(kIdle);
  layer.states = {State(Idle()),    State(Run()),     State(Strike()),
                  State(Stagger()), State(Victory()), State(Dying(kind))};
  const std::string idle(kIdle), run(kRun), strike(kStrike), hit(kHit);
  // Has no condition: exit time 1.0 lets the clip play to its end, 0.9 s for Strike and 0.6 s for
  // Stagger, before the fade to Idle. Victory and Dying get no such way out.
  auto backToIdle = [&](const std::string& from) {
    engine::AnimatorTransition t;
    t.from = from;
    t.to = idle;
    t.hasExitTime = true;
    t.exitTime = 1.0f;
    t.duration = 0.15f;
    return t;
  };
  layer.transitions = {
      // Only from walking or standing: a trigger left set must not pull a cheering or falling
      // enemy back into a swing.
      When(idle, strike, "HitForge", AnimatorConditionMode::If, 0, 0.1f),
      When(run, strike, "HitForge", AnimatorConditionMode::If, 0, 0.1f),
      When(idle, run, "Velocity", AnimatorConditionMode::Greater, 0.5f),
      When(run, idle, "Velocity", AnimatorConditionMode::Less, 0.5f),
      backToIdle(strike),
      backToIdle(hit),
  };
  c.layers.push_back(std::move(layer));
  return c;
}

}  // namespace artkit
