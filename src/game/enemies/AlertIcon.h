#pragma once
// AlertIcon: a pooled icon on a screen-space canvas that points at a newly dropped group of
// enemies while the group is off screen. It sits on the screen border at the point nearest the
// group, inset by 40 % of its own size, and is hidden (its image disabled) while the group is on
// screen. Whatever it shows, it scales in over about a third of a second, then fades out over 3 s
// and deactivates itself, which gives it back to the pool:
//
//   engine::Node* icon = UIPool::Instance()->GetPooledObject("GroupAlertIcon");
//   icon->SetActive(true);
//   icon->GetComponent<AlertIcon>()->Init(&group);
//
// Parts: the icon's node is a direct child of the canvas (its parent's RectTransform gives the
// screen's size) and carries the Image. Both are looked up on first use.
//
// Placement uses the main camera's viewport point of the target (Camera.h). A target behind the
// camera converts with mirrored x and y; the icon then un-mirrors it and shows at the bottom edge
// on the target's side, instead of pointing away from it. Without a main camera the image is
// hidden. A target destroyed while the icon shows (a group removed early) sends the icon back to
// the pool at once: there is nothing left to point at, and the dead handle is never used.
//
// Frame: placed in PostUpdate, after the camera and the group moved. Units: canvas units (the
// canvas is expected at scale 1, a screen-sized rectangle), seconds. Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/Vector.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"

class AlertIcon : public engine::Component {
  SPINFORGE_COMPONENT(AlertIcon)

  static constexpr float kScaleInRate = 3.0f;  // scale per second: 0 to 1 in a third of a second
  static constexpr float kFadeSeconds = 3.0f;  // alpha 1 to 0
  static constexpr float kInsetOfSize = 0.4f;  // of the icon's width or height

  // Run time; the parts are found on first use.
  engine::Handle<engine::Node> targetTransform;
  engine::Handle<engine::Image> image;
  engine::Handle<engine::RectTransform> canvasRectTransform;
  engine::Handle<engine::RectTransform> ownRectTransform;
  engine::Vec2 uiOffset;  // half the canvas size, set on first use

  // Points at newTarget and starts the show over (an icon initialised again restarts its fade).
  void Init(engine::Node* newTarget);

  void PostUpdate() override;

 private:
  engine::Sequence Disappear();
  void Place(engine::Vec3 viewport);
  void SetImageShown(bool shown);

  bool m_partsFound = false;
  engine::NotCopied<engine::SequenceHandle> m_disappear;
};
