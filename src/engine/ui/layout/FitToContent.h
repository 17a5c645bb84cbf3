#pragma once
// FitToContent: sizes its own rectangle to what its content prefers (LayoutUtility): the
// stack of a VerticalLayoutGroup on the same node, or the text of a Text. Horizontal fits before
// vertical, so a text fitted both ways wraps at its new width. The size is set along the current
// anchors (sizeDelta adjusts); the pivot stays put, so a list pivoted at its top grows downwards.
//
// With nothing on the node to measure, the fitter logs once how to fix it and leaves the size.
// Runs when the layout rebuilds, before the node's own groups place its children.
//
//   content.AddComponent<engine::VerticalLayoutGroup>();
//   content.AddComponent<engine::FitToContent>().verticalFit = engine::FitToContent::FitMode::PreferredSize;
//
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/ui/layout/LayoutController.h"

namespace engine {

class FitToContent : public Component, public LayoutController {
  SPINFORGE_COMPONENT_FULL(FitToContent, "Engine.FitToContent")

 public:
  enum class FitMode { Unconstrained, PreferredSize };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  FitToContent() = default;
  FitToContent(const FitToContent&) = default;

  void SetLayout() override;
  int LayoutPhase() const override { return 0; }

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  NotCopied<bool> m_warned;
};

}  // namespace engine
