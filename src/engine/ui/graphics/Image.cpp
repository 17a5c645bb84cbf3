#include "engine/ui/graphics/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/NodeNameOf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/draw/UiDrawBuilder.h"

namespace engine {

void Image::SetFillAmount(float amount) {
  // A bar fed a ratio with a zero total gets NaN or infinity; show the nearest sane bar and say so.
  if (!std::isfinite(amount)) {
    Log::Warning("Image on '{}': fillAmount {} is not a number from 0 to 1 (a division by zero?); {}",
                 NodeNameOf(*this), amount, std::isnan(amount) ? "taken as 0" : "clamped");
    amount = std::isnan(amount) ? 0.0f : (amount > 0 ? 1.0f : 0.0f);
  }
  m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
  const Sprite* s = sprite.Get();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  Vec2 size = s->unitSize();
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

UiRect Image::DrawnRect(const UiRect& r) const {
  const Sprite* s = sprite.Get();
  if (!preserveAspect || type == Type::Sliced || !s || !(s->pixelSize.x > 0) || !(s->pixelSize.y > 0) ||
      r.width <= 0 || r.height <= 0)
    return r;
  float aspect = s->pixelSize.x / s->pixelSize.y;
  if (r.width / r.height > aspect) {
    float w = r.height * aspect;
    return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
  }
  float h = r.width / aspect;
  return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

void Image::VisiblePart(const UiRect& rect, Vec2& p0, Vec2& p1, Vec2& uv0, Vec2& uv1) const {
  UiRect r = DrawnRect(rect);
  p0 = {r.xMin(), r.yMin()};
  p1 = {r.xMax(), r.yMax()};
  UiRect uv{0, 0, 1, 1};
  if (const Sprite* s = sprite.Get()) uv = s->uv;
  // Texture v grows downwards (first row = 0) while rect y grows upwards.
  uv0 = {uv.x, uv.y + uv.height};
  uv1 = {uv.x + uv.width, uv.y};
  if (type != Type::Filled) return;
  const float f = m_fillAmount;
  const bool fromStart = fillOrigin == FillOrigin::LeftOrBottom;
  // One axis of the quad and its texture span, cut to the filled share from the origin's end.
  auto cut = [&](float& lo, float& hi, float& uvLo, float& uvHi) {
    const float length = hi - lo, span = uvHi - uvLo;
    if (fromStart) {
      hi = lo + length * f;
      uvHi = uvLo + span * f;
    } else {
      lo = hi - length * f;
      uvLo = uvHi - span * f;
    }
  };
  if (fillMethod == FillMethod::Horizontal)
    cut(p0.x, p1.x, uv0.x, uv1.x);
  else
    cut(p0.y, p1.y, uv0.y, uv1.y);
}

void Image::PopulateSliced(UiDrawBuilder& builder, const UiMatrix& toScreen, const UiRect& r) const {
  const Sprite* s = sprite.Get();
  SpriteBorder b = s->unitBorder();
  // Borders wider than the rectangle shrink together, so opposite corners meet instead of crossing.
  float sx = b.left + b.right > r.width ? r.width / (b.left + b.right) : 1.0f;
  float sy = b.bottom + b.top > r.height ? r.height / (b.bottom + b.top) : 1.0f;
  float xs[4] = {r.xMin(), r.xMin() + b.left * sx, r.xMax() - b.right * sx, r.xMax()};
  float ys[4] = {r.yMin(), r.yMin() + b.bottom * sy, r.yMax() - b.top * sy, r.yMax()};
  // uv: u grows with x; v grows downwards in the texture while y grows upwards.
  // Fractions of the sprite from the clamped unit border, so a border authored wider than the
  // sprite cannot sample outside it.
  Vec2 unit = s->unitSize();
  float fl = std::min(b.left / unit.x, 1.0f), fr = std::min(b.right / unit.x, 1.0f - fl);
  float fb = std::min(b.bottom / unit.y, 1.0f), ft = std::min(b.top / unit.y, 1.0f - fb);
  float u0 = s->uv.x, du = s->uv.width, vTop = s->uv.y, dv = s->uv.height;
  float us[4] = {u0, u0 + du * fl, u0 + du * (1 - fr), u0 + du};
  float vs[4] = {vTop + dv, vTop + dv * (1 - fb), vTop + dv * ft, vTop};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      builder.AddQuad(toScreen, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                      {us[i + 1], vs[j + 1]}, color, s->texture);
    }
}

void Image::Populate(UiDrawBuilder& builder, const UiMatrix& toScreen, const UiRect& rect) {
  if (type == Type::Sliced) {
    const Sprite* s = sprite.Get();
    SpriteBorder pixels = s ? s->border : SpriteBorder{};
    bool hasBorder = pixels.left > 0 || pixels.right > 0 || pixels.top > 0 || pixels.bottom > 0;
    if (s && hasBorder && s->pixelSize.x > 0 && s->pixelSize.y > 0) {
      if (rect.width > 0 && rect.height > 0) PopulateSliced(builder, toScreen, rect);
      return;
    }
    // A sprite without a border slices into one stretched quad, like a simple image.
  }
  Vec2 p0, p1, uv0, uv1;
  VisiblePart(rect, p0, p1, uv0, uv1);
  if (p1.x - p0.x <= 0 || p1.y - p0.y <= 0) return;
  const Sprite* s = sprite.Get();
  builder.AddQuad(toScreen, p0, p1, uv0, uv1, color, s ? s->texture : kWhiteTexture);
}

bool Image::HitsLocalPoint(Vec2 local, const UiRect& rect) const {
  if (type == Type::Sliced) return true;
  if (type == Type::Simple) {
    UiRect drawn = DrawnRect(rect);
    return drawn.Contains(local.x, local.y);
  }
  Vec2 p0, p1, uv0, uv1;
  VisiblePart(rect, p0, p1, uv0, uv1);
  return m_fillAmount > 0 && local.x >= p0.x && local.x <= p1.x && local.y >= p0.y && local.y <= p1.y;
}

}  // namespace engine
