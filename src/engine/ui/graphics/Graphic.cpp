/*
 * Keeps an enabled graphic listed in its node's RectTransform, added on enable and erased on
 * disable, and gives the node a RectTransform at creation if it has none.
 */
#include "engine/ui/graphics/Graphic.h"

#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  // A detached graphic has no node to ask, so the result is null and callers must check it, as
  // canvas() does.
  return attached() ? RectTransform::Of(node()) : nullptr;
}

Canvas* Graphic::canvas() const {
  RectTransform* rt = rectTransform();
  return rt ? rt->canvas() : nullptr;
}

void Graphic::OnEnabled() {
  if (auto* rt = RectTransform::Of(node())) rt->mutableParts().graphics.push_back(this);
}

void Graphic::OnDisabled() {
  if (auto* rt = RectTransform::Of(node())) std::erase(rt->mutableParts().graphics, this);
}

bool Graphic::HitsLocalPoint(Vec2, const UiRect&) const {
  return true;
}

void Graphic::OnCreate() {
  // Every graphic needs a rectangle; one made in code without it gets the default 100 × 100.
  if (!node().GetComponent<RectTransform>()) node().AddComponent<RectTransform>();
}

}  // namespace engine
