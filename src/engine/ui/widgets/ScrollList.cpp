#include "engine/ui/widgets/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/NodeNameOf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/layout/LayoutPass.h"

namespace engine {

namespace {

float Get(Vec2 v, int axis) {
  return axis == 0 ? v.x : v.y;
}
void Set(Vec2& v, int axis, float value) {
  (axis == 0 ? v.x : v.y) = value;
}

// How far a pull of overStretch past an end shows: less and less as the pull grows, never more
// than the view's size, so an elastic list can be pulled but not dragged away.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
         (overStretch < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target, reaching it in about smoothTime.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // Never overshoot the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    speed = 0;
  }
  return out;
}

bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

void ScrollList::RemapReferences(const ObjectRemap& remap) {
  remap.Apply(content);
  remap.Apply(viewport);
  onValueChanged.RemapReferences(remap);
}

void ScrollList::WarnOnce(const char* what) const {
  if (*m_warned) return;
  *m_warned = true;
  Log::Warning("ScrollList on '{}': {}", NodeNameOf(*this), what);
}

RectTransform* ScrollList::ContentParent() const {
  RectTransform* c = content.Get();
  return c ? c->parentRect() : nullptr;
}

RectTransform* ScrollList::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return attached() ? RectTransform::Of(node()) : nullptr;
}

bool ScrollList::ComputeBounds(Bounds& view, Bounds& contentBounds, bool padToView) const {
  RectTransform* c = content.Get();
  RectTransform* parent = ContentParent();
  RectTransform* v = View();
  if (!c || !parent || !v) {
    if (!c)
      WarnOnce("no content set; point 'content' at the RectTransform that holds the rows");
    else if (!parent)
      WarnOnce("the content has no parent rectangle; make it a child of the viewport");
    return false;
  }
  UiRect parentRect = parent->rect();
  // The view's rectangle in the content's parent space (the same space when it is the parent).
  UiRect vr = v->rect();
  if (v == parent) {
    view = {{vr.xMin(), vr.yMin()}, {vr.xMax(), vr.yMax()}};
  } else {
    UiMatrix toParent;
    if (!parent->localToWorld().Inverse(toParent)) return false;
    UiMatrix m = toParent * v->localToWorld();
    Vec2 a = m.Apply({vr.xMin(), vr.yMin()}), b = m.Apply({vr.xMax(), vr.yMax()});
    view = {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  }
  UiRect cr = c->RectIn(parentRect);
  UiMatrix cm = c->LocalMatrixIn(parentRect);
  Vec2 corners[4] = {cm.Apply({cr.xMin(), cr.yMin()}), cm.Apply({cr.xMin(), cr.yMax()}),
                     cm.Apply({cr.xMax(), cr.yMax()}), cm.Apply({cr.xMax(), cr.yMin()})};
  Bounds b{corners[0], corners[0]};
  for (const Vec2& p : corners) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  if (!Finite(b.min) || !Finite(b.max) || !Finite(view.min) || !Finite(view.max)) return false;
  if (padToView) {
    // A content smaller than the view rests at its pivot's side (a list pivoted at the top stays
    // at the top) instead of sliding about inside the view.
    Vec2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
      float excess = (Get(view.max, axis) - Get(view.min, axis)) - (Get(b.max, axis) - Get(b.min, axis));
      if (excess <= 0) continue;
      Set(b.min, axis, Get(b.min, axis) - excess * Get(pivot, axis));
      Set(b.max, axis, Get(b.max, axis) + excess * (1 - Get(pivot, axis)));
    }
  }
  contentBounds = b;
  return true;
}

Vec2 ScrollList::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Bounds view, b;
  if (!ComputeBounds(view, b, true)) return offset;
  const bool enabledAxis[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!enabledAxis[axis]) continue;
    float mn = Get(b.min, axis) + Get(delta, axis), mx = Get(b.max, axis) + Get(delta, axis);
    if (mn > Get(view.min, axis) + 1e-4f)
      Set(offset, axis, Get(view.min, axis) - mn);
    else if (mx < Get(view.max, axis) - 1e-4f)
      Set(offset, axis, Get(view.max, axis) - mx);
  }
  return offset;
}

void ScrollList::SetContentPosition(Vec2 position) {
  RectTransform* c = content.Get();
  if (!c || !Finite(position)) return;
  Vec2 current = c->anchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position == current) return;
  NotifyIfChanged();  // the first move must be told against where the list was before it
  c->SetAnchoredPosition(position);
  NotifyIfChanged();
}

Vec2 ScrollList::normalizedPosition() const {
  Bounds view, b;
  if (!ComputeBounds(view, b, false)) return {};
  Vec2 out;
  for (int axis = 0; axis < 2; ++axis) {
    float hidden = (Get(b.max, axis) - Get(b.min, axis)) - (Get(view.max, axis) - Get(view.min, axis));
    float shown = Get(view.min, axis) - Get(b.min, axis);
    if (hidden <= 1e-4f)
      Set(out, axis, shown > 1e-4f ? 1.0f : 0.0f);
    else
      Set(out, axis, shown / hidden);
  }
  return out;
}

void ScrollList::SetNormalizedPosition(Vec2 position) {
  SetNormalizedAxis(0, position.x);
  SetNormalizedAxis(1, position.y);
}

void ScrollList::SetNormalizedAxis(int axis, float value) {
  if (!std::isfinite(value)) {
    Log::Warning(
        "ScrollList on '{}': a normalized {} position of {} is not a number from 0 to 1 (a division "
        "by zero?); the list stays where it is",
        NodeNameOf(*this), axis == 0 ? "horizontal" : "vertical", value);
    return;
  }
  value = std::clamp(value, 0.0f, 1.0f);
  RectTransform* c = content.Get();
  Bounds view, b;
  if (!c || !ComputeBounds(view, b, false)) return;
  float hidden = (Get(b.max, axis) - Get(b.min, axis)) - (Get(view.max, axis) - Get(view.min, axis));
  if (hidden <= 0) return;
  float wantedMin = Get(view.min, axis) - value * hidden;
  Vec2 position = c->anchoredPosition();
  Set(position, axis, Get(position, axis) + wantedMin - Get(b.min, axis));
  // Set from code on any axis, even one the player cannot drag; the flags gate pointers only.
  if (position == c->anchoredPosition()) return;
  NotifyIfChanged();
  c->SetAnchoredPosition(position);
  Set(m_velocity, axis, 0);
  NotifyIfChanged();
}

void ScrollList::SetVelocity(Vec2 v) {
  if (!Finite(v)) {
    Log::Warning("ScrollList on '{}': velocity {} must be finite numbers of units per second; it stays {}",
                 NodeNameOf(*this), v.ToString(), m_velocity.ToString());
    return;
  }
  m_velocity = v;
}

bool ScrollList::LocalPoint(Vec2 screen, Vec2& local) const {
  RectTransform* parent = ContentParent();
  return parent && parent->ScreenToLocal(screen, local);
}

void ScrollList::OnDragPending(PointerEventData&) {
  // A finger landing on a coasting list stops it, as it would a real sheet of paper. The drag
  // threshold stays on: a tap on a row must remain a tap.
  m_velocity = {};
}

void ScrollList::OnBeginDrag(PointerEventData& e) {
  if (!enabledInTree() || *m_dragging) return;
  RectTransform* c = content.Get();
  Vec2 local;
  // From where the finger went down, so the row under it stays under it once the threshold is
  // passed instead of lagging behind by the threshold.
  if (!c || !LocalPoint(e.pressPosition, local)) return;
  *m_dragging = true;
  *m_dragPointer = e.pointerId;
  *m_dragStartCursor = local;
  *m_dragStartContent = c->anchoredPosition();
  *m_springSpeed = {};
}

void ScrollList::OnDrag(PointerEventData& e) {
  if (!*m_dragging || e.pointerId != *m_dragPointer) return;
  RectTransform* c = content.Get();
  Vec2 local;
  if (!c || !LocalPoint(e.position, local)) return;
  Vec2 position = *m_dragStartContent + (local - *m_dragStartCursor);
  Vec2 current = c->anchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  Vec2 offset = CalculateOffset(position - current);
  if (movementType == MovementType::Clamped) {
    position += offset;
  } else if (movementType == MovementType::Elastic) {
    Bounds view, b;
    if (ComputeBounds(view, b, true)) {
      Vec2 viewSize = view.max - view.min;
      for (int axis = 0; axis < 2; ++axis) {
        float o = Get(offset, axis);
        if (o != 0) Set(position, axis, Get(position, axis) + o - RubberDelta(o, Get(viewSize, axis)));
      }
    }
  }
  SetContentPosition(position);
}

void ScrollList::OnEndDrag(PointerEventData& e) {
  if (e.pointerId == *m_dragPointer) *m_dragging = false;
}

void ScrollList::OnScroll(PointerEventData& e) {
  if (!enabledInTree() || *m_dragging) return;
  RectTransform* parent = ContentParent();
  RectTransform* c = content.Get();
  if (!parent || !c) return;
  float sensitivity = std::isfinite(scrollSensitivity) ? std::max(0.0f, scrollSensitivity) : 0.0f;
  Vec2 lines = e.scrollDelta;
  // Wheel down or right shows what comes later: the content moves up, or to the left. A list that
  // scrolls one way only takes either wheel as that way (a mouse wheel on a horizontal strip, a
  // trackpad's sideways swipe on a column).
  Vec2 pixels{-lines.x * sensitivity, -lines.y * sensitivity};
  if (vertical && !horizontal) {
    float forward = std::fabs(lines.x) > std::fabs(lines.y) ? lines.x : -lines.y;
    pixels = {0, forward * sensitivity};
  } else if (horizontal && !vertical) {
    float forward = std::fabs(lines.y) > std::fabs(lines.x) ? -lines.y : lines.x;
    pixels = {-forward * sensitivity, 0};
  }
  // Screen pixels to the content's parent's units.
  Vec2 a, b;
  if (!parent->ScreenToLocal({0, 0}, a) || !parent->ScreenToLocal(pixels, b)) return;
  Vec2 position = c->anchoredPosition() + (b - a);
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
  m_velocity = {};
  SetContentPosition(position);
}

void ScrollList::OnDisabled() {
  *m_dragging = false;
  m_velocity = {};
  *m_springSpeed = {};
  *m_hasPrev = false;
}

void ScrollList::PostUpdate() {
  RectTransform* c = content.Get();
  if (!c) {
    Bounds v, b;
    ComputeBounds(v, b, true);  // explains what is missing, once
    return;
  }
  // A header folded by a click this frame has changed the content's size; measure it now rather
  // than spring back a frame late.
  LayoutPass::RebuildNow(*c);
  if (*m_dragging) {
    // A drag the event system dropped without an end (it was disabled, the pointer vanished)
    // must not leave the list stuck to a finger that is gone.
    EventSystem* events = node().world() ? EventSystem::current(*node().world()) : nullptr;
    const PointerEventData* data = events ? events->FindPointer(*m_dragPointer) : nullptr;
    if (!data || !data->dragging || data->draggedNode.Get() != &node()) *m_dragging = false;
  }
  float dt = Time::UnscaledDeltaTime();
  Vec2 position = c->anchoredPosition();
  if (dt > 0) {
    Vec2 offset = CalculateOffset({});
    if (!*m_dragging && (offset != Vec2{} || m_velocity != Vec2{})) {
      float smooth = std::isfinite(elasticity) && elasticity > 0 ? elasticity : 0.1f;
      float rate = std::isfinite(decelerationRate) ? std::clamp(decelerationRate, 0.0f, 1.0f) : 0.135f;
      for (int axis = 0; axis < 2; ++axis) {
        float o = Get(offset, axis);
        float v = Get(m_velocity, axis);
        float speed = Get(*m_springSpeed, axis);
        if (movementType == MovementType::Elastic && o != 0) {
          float p = Get(position, axis);
          float target = p + o;
          Set(position, axis, SmoothDamp(p, target, speed, smooth, dt));
          v = std::fabs(speed) < 1 ? 0.0f : speed;
        } else if (inertia) {
          speed = 0;
          v *= std::pow(rate, dt);
          if (std::fabs(v) < 1) v = 0;
          Set(position, axis, Get(position, axis) + v * dt);
        } else {
          speed = 0;
          v = 0;
        }
        Set(m_velocity, axis, v);
        Set(*m_springSpeed, axis, speed);
      }
      if (movementType == MovementType::Clamped) {
        Vec2 clampOffset = CalculateOffset(position - c->anchoredPosition());
        position += clampOffset;
        if (clampOffset.x != 0) m_velocity.x = 0;
        if (clampOffset.y != 0) m_velocity.y = 0;
      }
      if (!horizontal) m_velocity.x = 0;
      if (!vertical) m_velocity.y = 0;
      SetContentPosition(position);
    }
    if (*m_dragging && inertia && *m_hasPrev) {
      Vec2 now = c->anchoredPosition();
      Vec2 measured = (now - *m_prevPosition) / dt;
      // Smoothed over a few frames so one uneven frame does not fling the list.
      float k = std::min(1.0f, dt * 10);
      m_velocity = m_velocity + (measured - m_velocity) * k;
    }
  }
  *m_prevPosition = c->anchoredPosition();
  *m_hasPrev = true;
  NotifyIfChanged();
}

void ScrollList::NotifyIfChanged() {
  Bounds view, b;
  if (!ComputeBounds(view, b, false)) return;
  if (*m_notifiedOnce && view == *m_lastView && b == *m_lastContent) return;
  bool first = !*m_notifiedOnce;
  *m_notifiedOnce = true;
  *m_lastView = view;
  *m_lastContent = b;
  if (first) return;  // the first look is where the list starts, not a change
  onValueChanged.Invoke(normalizedPosition());
}

}  // namespace engine
