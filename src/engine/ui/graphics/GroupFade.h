#pragma once
// GroupFade: fades, locks or lets pointers through a whole subtree at once. Every graphic below
// the group's node (its own included) is drawn with its alpha multiplied by alpha; with
// interactable false no control below reacts (buttons, toggles, sliders and entry fields show
// their disabled colour); with blocksRaycasts false the subtree is invisible to UI raycasts, so
// pointers reach whatever lies beneath. Nested groups multiply alpha and AND the two flags, up to
// and including the first group with ignoreParentGroups.
//
//   group.alpha = 0;  group.blocksRaycasts = false;   // a hidden panel that cannot be pressed
//
// alpha is read each frame (tweens may write it directly); values outside 0..1 are clamped when
// used, NaN counts as 1 (logged once per group). Only enabled groups on active nodes count.
// Threading: main thread only.

#include "engine/core/Component.h"

namespace engine {

class Node;

class GroupFade : public Component {
  SPINFORGE_COMPONENT_FULL(GroupFade, "Engine.GroupFade")

 public:
  float alpha = 1;  // 0..1
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  GroupFade() = default;
  GroupFade(const GroupFade& other)
      : Component(other),
        alpha(other.alpha),
        interactable(other.interactable),
        blocksRaycasts(other.blocksRaycasts),
        ignoreParentGroups(other.ignoreParentGroups) {}

  // alpha clamped to 0..1 (NaN reads as 1 and is reported once).
  float EffectiveAlpha() const;

  // The combined effect of every group from node up (node included), as the walks apply it.
  static float AlphaAt(const Node& node);
  static bool AllowsInteraction(const Node& node);
  static bool BlocksRaycastsAt(const Node& node);

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  mutable bool m_toldNaN = false;
};

}  // namespace engine
