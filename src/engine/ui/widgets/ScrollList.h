#pragma once
// ScrollList: moves a content rectangle inside a viewport by dragging, the mouse wheel and
// inertia, for lists longer than the screen. The content is a child of the viewport (the viewport
// is this node's own rectangle when none is set); give the viewport a RectMask so rows outside it
// are neither drawn nor pressed, and a raycast-target graphic (an Image) so the gaps between rows
// can be dragged too. A vertical list usually has its content anchored and pivoted at the top,
// with a VerticalLayoutGroup and a FitToContent (vertical PreferredSize) on it.
//
// Pointers: a drag starts only once the event system's drag threshold is passed, so a tap on a
// button in the list still clicks it; an element inside with its own drag handler (a Slider)
// keeps its drags, since the event system gives a drag to the first handler above the pressed
// element. Only one pointer drives the list at a time.
//
// Movement: Unrestricted lets the content go anywhere; Elastic lets it be pulled past an end and
// springs it back over about elasticity seconds; Clamped never shows anything past an end. When
// the content is smaller than the viewport it is kept at its pivot's side (the top, pivoted there).
// With inertia the content keeps the release speed and slows by decelerationRate (the fraction of
// the speed left after one second). Time is unscaled, so a paused game still scrolls its menus.
// A content that changes size (a folded header) is brought back within the ends the same way.
//
// Units: positions and velocity in the content's parent's units (canvas units) and units per
// second; scrollSensitivity in screen pixels per wheel line. Normalized positions are 0..1 per
// axis: x 0 = left edge shown, y 0 = bottom shown, y 1 = top shown.
//
//   scroll.SetVerticalNormalizedPosition(1);   // jump to the top; call after the content is laid
//   engine::LayoutPass::RebuildNow(*content);  // ...so rebuild it first
//
// onValueChanged carries the normalized position whenever the content moved or changed size. It is
// raised from pointer handling and from PostUpdate. Threading: main thread only.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"
#include "engine/rendering/UiRect.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {

class RectTransform;

class ScrollList : public Component,
                   public IDragPendingHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  SPINFORGE_COMPONENT_FULL(ScrollList, "Engine.ScrollList")

 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Handle<RectTransform> content;
  Handle<RectTransform> viewport;  // empty: this node's rectangle
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back, > 0 (bad values act as 0.1)
  bool inertia = true;
  float decelerationRate = 0.135f;  // 0..1: speed left after a second (0 stops at release)
  float scrollSensitivity = 20;     // screen pixels per wheel line, >= 0
  CallbackList<Vec2> onValueChanged;

  ScrollList() = default;
  ScrollList(const ScrollList&) = default;

  Vec2 velocity() const { return m_velocity; }
  void SetVelocity(Vec2 v);
  void StopMovement() { m_velocity = {}; }
  bool dragging() const { return *m_dragging; }

  // From the content and viewport as they are now (lay the content out first after changes).
  Vec2 normalizedPosition() const;
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  // Values are clamped to 0..1 (NaN is ignored); an axis whose content fits the view stays put.
  void SetNormalizedPosition(Vec2 position);
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(0, value); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(1, value); }

  void OnDragPending(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

  void OnDisabled() override;
  // Springs back, coasts and follows content size changes, after the frame's pointer handling.
  void PostUpdate() override;
  void RemapReferences(const ObjectRemap& remap) override;

 private:
  struct Bounds {
    Vec2 min, max;
    bool operator==(const Bounds&) const = default;
  };
  RectTransform* ContentParent() const;
  RectTransform* View() const;
  // Both in the content's parent's space; false when there is nothing to scroll.
  bool ComputeBounds(Bounds& view, Bounds& contentBounds, bool padToView) const;
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentPosition(Vec2 position);
  void SetNormalizedAxis(int axis, float value);
  bool LocalPoint(Vec2 screen, Vec2& local) const;
  void NotifyIfChanged();
  void WarnOnce(const char* what) const;

  Vec2 m_velocity;
  NotCopied<bool> m_dragging;
  NotCopied<int> m_dragPointer;
  NotCopied<Vec2> m_dragStartCursor;
  NotCopied<Vec2> m_dragStartContent;
  NotCopied<Vec2> m_prevPosition;
  NotCopied<bool> m_hasPrev;
  NotCopied<Vec2> m_springSpeed;  // per axis, for the elastic return
  NotCopied<Bounds> m_lastView, m_lastContent;
  NotCopied<Vec2> m_lastNotified;
  NotCopied<bool> m_notifiedOnce;
  mutable NotCopied<bool> m_warned;
};

}  // namespace engine
