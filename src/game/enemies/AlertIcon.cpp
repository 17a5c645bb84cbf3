/*
 * Init stores the target and starts a timed show that scales the icon in, fades it and deactivates
 * the node. Alongside it, PostUpdate turns the target's position into a viewport point and Place
 * decides whether and where the image shows. The two share only the node and its image: one writes
 * scale and alpha, the other position and the enabled state.
 */
#include "game/enemies/AlertIcon.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/rendering/Camera.h"

void AlertIcon::Init(engine::Node* newTarget) {
  targetTransform = newTarget;
  if (!m_partsFound) {
    m_partsFound = true;
    image = node().GetComponent<engine::Image>();
    ownRectTransform = node().GetComponent<engine::RectTransform>();
    if (engine::Node* parent = node().parent())
      canvasRectTransform = parent->GetComponent<engine::RectTransform>();
    if (const engine::RectTransform* canvas = canvasRectTransform.Get()) uiOffset = canvas->size() * 0.5f;
  }
  // Two shows running together would both write scale and alpha, and the older would deactivate
  // the icon early.
  m_disappear->Stop();
  *m_disappear = StartSequence(Disappear());
}

engine::Sequence AlertIcon::Disappear() {
  float scale = 0;
  while (scale < 1) {
    transform().SetLocalScale({scale, scale, scale});
    scale += kScaleInRate * engine::Time::DeltaTime();
    co_await engine::NextFrame{};
  }
  transform().SetLocalScale(engine::Vec3::One());
  float alpha = 1;
  while (true) {
    // Alpha is written before the test, so the last value is exactly 0 even when the step
    // overshoots.
    if (engine::Image* i = image.Get()) i->color.a = std::max(alpha, 0.0f);
    if (alpha <= 0) {
      node().SetActive(false);
      co_return;
    }
    co_await engine::NextFrame{};
    alpha -= engine::Time::DeltaTime() / kFadeSeconds;
  }
}

void AlertIcon::PostUpdate() {
  const engine::Node* target = targetTransform.Get();
  if (!target) {
    if (targetTransform.WasSet()) node().SetActive(false);
    return;
  }
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    SetImageShown(false);
    return;
  }
  engine::Vec3 v = camera->WorldToViewportPoint(target->transform().position());
  // y is forced to -1 so that Place treats the point as off screen: x 0.3 becomes 0.7, on the
  // bottom edge.
  if (v.z < 0) v = {1 - v.x, -1, v.z};
  Place(v);
}

void AlertIcon::Place(engine::Vec3 v) {
  const float cx = std::clamp(v.x, 0.0f, 1.0f);
  const float cy = std::clamp(v.y, 0.0f, 1.0f);
  if (cx == v.x && cy == v.y) {
    SetImageShown(false);
    return;
  }
  SetImageShown(true);
  engine::RectTransform* own = ownRectTransform.Get();
  const engine::RectTransform* canvas = canvasRectTransform.Get();
  if (!own || !canvas) return;
  const engine::Vec2 screen = canvas->size();
  const engine::Vec2 icon = own->size();
  // On a 1000 by 600 canvas with a 100 wide icon, the point (1.4, 0.5) clamps to x 1, giving 1000
  // - 500 = 500, less 40 of inset: 460, with y 0.
  float x = cx * screen.x - uiOffset.x;
  float y = cy * screen.y - uiOffset.y;
  if (v.x < 0) x += kInsetOfSize * icon.x;
  if (v.x > 1) x -= kInsetOfSize * icon.x;
  if (v.y < 0) y += kInsetOfSize * icon.y;
  if (v.y > 1) y -= kInsetOfSize * icon.y;
  own->SetLocalPosition({x, y, 0});
}

void AlertIcon::SetImageShown(bool shown) {
  if (engine::Image* i = image.Get()) i->SetEnabled(shown);
}
