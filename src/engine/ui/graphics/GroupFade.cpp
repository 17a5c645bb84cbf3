/*
 * Works out what the enabled groups at and above a node add up to. One upward walk over the
 * parents feeds three folds: a product for alpha and an AND for each flag. Groups enter their
 * RectTransform's canvasGroups list on enable and leave it on disable, and the walk reads that
 * list.
 */
#include "engine/ui/graphics/GroupFade.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/NodeNameOf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Walks the groups from node upwards, stopping after the first one that ignores its parents.
template <class F>
void ForEachGroupUp(const Node& node, F&& fn) {
  for (const Node* n = &node; n; n = n->parent()) {
    if (!n->activeInTree()) continue;
    auto* rt = RectTransform::Of(*n);
    if (!rt) continue;
    bool stop = false;
    for (GroupFade* g : rt->parts().canvasGroups) {
      fn(*g);
      stop = stop || g->ignoreParentGroups;
    }
    // Tested after the inner loop, so every group on this node counts even when an earlier one
    // ignores its parents.
    if (stop) return;
  }
}

}  // namespace

float GroupFade::EffectiveAlpha() const {
  // Must come before the clamp, whose comparisons are false for NaN and would let it through.
  if (std::isnan(alpha)) {
    if (!m_toldNaN) {
      m_toldNaN = true;
      Log::Warning(
          "GroupFade on '{}': alpha is not a number (a division by zero in a fade?); drawing it as 1",
          NodeNameOf(*this));
    }
    return 1;
  }
  return std::clamp(alpha, 0.0f, 1.0f);
}

float GroupFade::AlphaAt(const Node& node) {
  float a = 1;
  // Alpha 0.5 here and 0.5 on a parent give 0.25; without groups the result stays 1.
  ForEachGroupUp(node, [&](const GroupFade& g) { a *= g.EffectiveAlpha(); });
  return a;
}

bool GroupFade::AllowsInteraction(const Node& node) {
  bool allowed = true;
  ForEachGroupUp(node, [&](const GroupFade& g) { allowed = allowed && g.interactable; });
  return allowed;
}

bool GroupFade::BlocksRaycastsAt(const Node& node) {
  bool blocks = true;
  ForEachGroupUp(node, [&](const GroupFade& g) { blocks = blocks && g.blocksRaycasts; });
  return blocks;
}

void GroupFade::OnCreate() {
  if (!node().GetComponent<RectTransform>()) node().AddComponent<RectTransform>();
}

void GroupFade::OnEnabled() {
  if (auto* rt = RectTransform::Of(node())) rt->mutableParts().canvasGroups.push_back(this);
}

void GroupFade::OnDisabled() {
  if (auto* rt = RectTransform::Of(node())) std::erase(rt->mutableParts().canvasGroups, this);
}

}  // namespace engine
