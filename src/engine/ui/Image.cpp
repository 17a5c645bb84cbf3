/*
 * Draws one tinted quad, textured with the sprite or plain white without one, and cuts it down to
 * the fill amount when the type is Filled. Populate and HitsLocalPoint both take a filled shape
 * from VisiblePart, so the area that is drawn is also the area that can be hit.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawBuilder.h"

namespace engine {

void Image::SetFillAmount(float amount) {
  // A bar fed a ratio with a zero total gets NaN or infinity; show the nearest sane bar and say so.
  if (!std::isfinite(amount)) {
    Log::Warning("Image on '" + (attached() ? node().name() : std::string("?")) + "': fillAmount " +
                 std::to_string(amount) + " is not a number from 0 to 1 (a division by zero?); " +
                 (std::isnan(amount) ? "taken as 0" : "clamped"));
    amount = std::isnan(amount) ? 0.0f : (amount > 0 ? 1.0f : 0.0f);
  }
  m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::VisiblePart(const UiRect& r, Vec2& p0, Vec2& p1, Vec2& uv0, Vec2& uv1) const {
  p0 = {r.xMin(), r.yMin()};
  p1 = {r.xMax(), r.yMax()};
  UiRect uv{0, 0, 1, 1};
  if (const Sprite* s = sprite.Get()) uv = s->uv;
  // Texture v grows downwards (first row = 0) while rect y grows upwards.
  uv0 = {uv.x, uv.y + uv.height};
  uv1 = {uv.x + uv.width, uv.y};
  if (type != Type::Filled) return;
  float f = m_fillAmount;
  bool fromStart = fillOrigin == FillOrigin::LeftOrBottom;
  if (fillMethod == FillMethod::Horizontal) {
    float w = p1.x - p0.x, du = uv1.x - uv0.x;
    // Position and texture coordinate are cut by the same fraction, so the sprite is cropped, not
    // squeezed: at 0.25 a 200 wide bar ends 50 from its left edge and shows the sprite's first
    // quarter.
    if (fromStart) {
      p1.x = p0.x + w * f;
      uv1.x = uv0.x + du * f;
    } else {
      p0.x = p1.x - w * f;
      uv0.x = uv1.x - du * f;
    }
  } else {
    float h = p1.y - p0.y, dv = uv1.y - uv0.y;
    if (fromStart) {
      p1.y = p0.y + h * f;
      // dv is negative because v runs against y: for a whole texture at 0.25, v goes from 1 to
      // 0.75, the bottom quarter.
      uv1.y = uv0.y + dv * f;
    } else {
      p0.y = p1.y - h * f;
      uv0.y = uv1.y - dv * f;
    }
  }
}

void Image::Populate(UiDrawBuilder& builder, const UiMatrix& toScreen, const UiRect& rect) {
  Vec2 p0, p1, uv0, uv1;
  VisiblePart(rect, p0, p1, uv0, uv1);
  if (p1.x - p0.x <= 0 || p1.y - p0.y <= 0) return;
  const Sprite* s = sprite.Get();
  builder.AddQuad(toScreen, p0, p1, uv0, uv1, color, s ? s->texture : kWhiteTexture);
}

bool Image::HitsLocalPoint(Vec2 local, const UiRect& rect) const {
  if (type != Type::Filled) return true;
  Vec2 p0, p1, uv0, uv1;
  VisiblePart(rect, p0, p1, uv0, uv1);
  // Edges count as inside, so without the first test an empty bar would still be hit exactly on
  // its collapsed edge.
  return m_fillAmount > 0 && local.x >= p0.x && local.x <= p1.x && local.y >= p0.y && local.y <= p1.y;
}

}  // namespace engine
