#pragma once
// UiDrawBuilder: appends quads to a UiDrawList, starting a new command only when the texture or
// the clip rectangle changes, so a canvas of plain panels draws in a handful of commands.

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMatrix.h"

namespace engine {

class UiDrawBuilder {
 public:
  explicit UiDrawBuilder(UiDrawList& out) : m_out(out) {}

  void SetClip(UiClipRect clip) { m_clip = clip; }
  const UiClipRect& clip() const { return m_clip; }
  // Multiplied into every following quad's colour (a graphic's tint and its CanvasGroup alpha).
  void SetModulate(Color modulate) { m_modulate = modulate; }

  // A quad given in local coordinates (lower-left p0, upper-right p1) mapped by toScreen; uv0 is
  // the texture coordinate at p0's corner (lower-left), uv1 at p1's (upper-right).
  void AddQuad(const UiMatrix& toScreen, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color, int texture);

 private:
  UiDrawList& m_out;
  UiClipRect m_clip;
  Color m_modulate = Color::White();
};

}  // namespace engine
