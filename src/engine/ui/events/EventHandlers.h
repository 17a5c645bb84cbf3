#pragma once
// The pointer and selection events a UI component can receive. A component derives from the
// interfaces it wants; the EventSystem calls every enabled component that implements the event on
// the first node, from the element under the pointer up through its parents, that has one.
//
//   class Knob : public engine::Component, public engine::IDragHandler {
//     void OnDrag(engine::PointerEventData& e) override { Move(e.delta); }
//   };
//
// A handler may change the tree (destroy, deactivate, re-parent); the event system only keeps
// handles between calls. An exception thrown by a handler is logged and ends that one call.

namespace engine {

class PointerEventData;

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

// Sent on press to the node that will get the drag, before any threshold is passed.
class IDragPendingHandler {
 public:
  virtual ~IDragPendingHandler() = default;
  virtual void OnDragPending(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// Sent to the element under the pointer when a drag ends over it.
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& eventData) = 0;
};

// Sent to the first handler above the element under the mouse when the wheel turns; the lines
// turned are in eventData.scrollDelta (y > 0 scrolls up, towards the start of a list).
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& eventData) = 0;
};

// Selection: the element pressed last that can be selected (entry fields take keyboard focus).
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};

class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

}  // namespace engine
