#include "engine/ui/layout/LayoutController.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutController::JoinLayouts(Node& node) {
  if (auto* rt = RectTransform::Of(node)) rt->mutableParts().layouts.push_back(this);
}

void LayoutController::LeaveLayouts(Node& node) {
  if (auto* rt = RectTransform::Of(node)) std::erase(rt->mutableParts().layouts, this);
}

}  // namespace engine
