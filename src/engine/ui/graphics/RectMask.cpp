/*
 * Keeps a count of enabled masks in the node's RectTransform; the guard on disable stops it going
 * below zero.
 */
#include "engine/ui/graphics/RectMask.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RectMask::OnEnabled() {
  if (auto* rt = RectTransform::Of(node())) ++rt->mutableParts().masks;
}

void RectMask::OnDisabled() {
  if (auto* rt = RectTransform::Of(node()); rt && rt->parts().masks > 0) --rt->mutableParts().masks;
}

}  // namespace engine
