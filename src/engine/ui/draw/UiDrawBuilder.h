#pragma once
// UiDrawBuilder: appends quads to a UiDrawList, starting a new command only when the texture or
// the clip rectangle changes, so a canvas of plain panels draws in a handful of commands.
//
// For a world canvas it writes to a UiWorldDrawList instead: quads arrive in the canvas's plane
// space (canvas units), are cut to the clip rectangle there (a mask on a turned panel is no
// screen rectangle, so no scissor can do it) and leave in world metres through planeToWorld.
// Plain-colour quads join the command of whatever texture is current.
//
//   UiDrawBuilder builder(list.world, canvas.planeToWorld());
//   builder.BeginWorldCanvas(canvas.transform().position(), canvas.sortOrder);
//   ...graphics' Populate...;  builder.EndWorldCanvas();   // one record per canvas

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Mat4.h"
#include "engine/core/Vector.h"
#include "engine/rendering/UiDrawList.h"
#include "engine/ui/UiMatrix.h"

namespace engine {

class UiDrawBuilder {
 public:
  explicit UiDrawBuilder(UiDrawList& out) : m_out(&out) {}
  UiDrawBuilder(UiWorldDrawList& out, const Mat4& planeToWorld) : m_world(&out), m_toWorld(planeToWorld) {}

  void SetClip(UiClipRect clip) { m_clip = clip; }
  const UiClipRect& clip() const { return m_clip; }
  // Multiplied into every following quad's colour (a graphic's tint and its GroupFade alpha).
  void SetModulate(Color modulate) { m_modulate = modulate; }
  // World canvases: canvas units off the plane along its normal for the following quads.
  void SetPlaneDepth(float depth) { m_depth = depth; }

  // World canvases: opens the canvas record that the following quads belong to; EndWorldCanvas
  // closes it (a canvas that emitted nothing leaves no record). origin: world metres.
  void BeginWorldCanvas(Vec3 origin, int sortOrder);
  void EndWorldCanvas();

  // A quad given in local coordinates (lower-left p0, upper-right p1) mapped by toScreen; uv0 is
  // the texture coordinate at p0's corner (lower-left), uv1 at p1's (upper-right).
  void AddQuad(const UiMatrix& toScreen, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color, int texture);

 private:
  void AddWorldQuad(const UiMatrix& m, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color, int texture);

  UiDrawList* m_out = nullptr;
  UiWorldDrawList* m_world = nullptr;
  Mat4 m_toWorld;
  float m_depth = 0;
  UiClipRect m_clip;
  Color m_modulate = Color::White();
  bool m_open = false;
  UiWorldCanvas m_canvas;
};

}  // namespace engine
