#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {

struct Registered {
  Handle<Canvas> canvas;
  std::uint64_t order;
};

std::vector<Registered>& Enabled() {
  static std::vector<Registered> list;
  return list;
}

std::uint64_t g_nextEnableOrder = 1;

}  // namespace

void Canvas::OnCreate() {
  if (!node().GetComponent<RectTransform>()) node().AddComponent<RectTransform>();
}

void Canvas::OnEnabled() {
  if (auto* rt = RectTransform::Of(node())) {
    rt->mutableParts().canvas = this;
    // The root's Transform now maps canvas units to screen pixels, for code that positions
    // elements through Transform world positions.
    rt->SyncTransform();
  }
  m_enableOrder = g_nextEnableOrder++;
  Enabled().push_back({Handle<Canvas>(this), m_enableOrder});
}

void Canvas::OnDisabled() {
  if (auto* rt = RectTransform::Of(node()); rt && rt->parts().canvas == this)
    rt->mutableParts().canvas = nullptr;
  auto& list = Enabled();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [this](const Registered& r) { return !r.canvas || r.canvas.Get() == this; }),
             list.end());
}

float Canvas::scaleFactor() const {
  if (scaleMode == ScaleMode::ConstantPixelSize) {
    if (!(constantScaleFactor > 0) || !std::isfinite(constantScaleFactor)) {
      static bool told = false;
      if (!told) {
        told = true;
        Log::Warning("Canvas '" + (attached() ? node().name() : std::string("?")) +
                     "': constantScaleFactor must be above 0; using 1");
      }
      return 1;
    }
    return constantScaleFactor;
  }
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) {
    static bool told = false;
    if (!told) {
      told = true;
      Log::Warning("Canvas '" + (attached() ? node().name() : std::string("?")) +
                   "': referenceResolution must be above 0 in both axes (e.g. 1080 x 1920); using scale 1");
    }
    return 1;
  }
  float match = std::clamp(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.0f, 0.0f, 1.0f);
  float logW = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
  float logH = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
  return std::exp2(logW + (logH - logW) * match);
}

bool Canvas::isRootCanvas() const {
  if (!attached()) return true;
  for (Node* n = node().parent(); n; n = n->parent())
    if (auto* rt = RectTransform::Of(*n); rt && rt->parts().canvas) return false;
  return true;
}

RectTransform* Canvas::rectTransform() const {
  return attached() ? RectTransform::Of(node()) : nullptr;
}

std::vector<Canvas*> Canvas::ActiveRootCanvases() {
  auto& list = Enabled();
  std::vector<Registered> live;
  for (const auto& r : list)
    if (Canvas* c = r.canvas.Get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) live.push_back(r);
  std::stable_sort(live.begin(), live.end(), [](const Registered& a, const Registered& b) {
    int sa = a.canvas->sortOrder, sb = b.canvas->sortOrder;
    return sa != sb ? sa < sb : a.order < b.order;
  });
  std::vector<Canvas*> out;
  out.reserve(live.size());
  for (const auto& r : live) out.push_back(r.canvas.Get());
  return out;
}

}  // namespace engine
