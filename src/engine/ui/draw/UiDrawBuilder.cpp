/*
 * Turns quads into vertices, indices and batched commands for a screen list or a world list; the
 * constructor used decides which, and a set m_world sends AddQuad on to AddWorldQuad. Screen quads
 * keep their four corners and leave clipping to the command, while world quads are cut first and
 * then moved into world space. A quad joins only the last command, and only if its indices follow
 * directly, so draw order is kept. World quads count towards the record opened by
 * BeginWorldCanvas, which reaches the list only when EndWorldCanvas is called.
 */
#include "engine/ui/draw/UiDrawBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool SameClip(const UiClipRect& a, const UiClipRect& b) {
  if (a.enabled != b.enabled) return false;
  // Two disabled clips match whatever numbers their rectangles still hold.
  if (!a.enabled) return true;
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

struct ClipVertex {
  Vec2 p, uv;
};

// Cuts a convex polygon to the side of one clip edge where sign * (coordinate - edge) >= 0.
int ClipEdge(const ClipVertex* in, int n, ClipVertex* out, int axis, float edge, float sign) {
  auto inside = [&](const ClipVertex& v) { return sign * ((axis == 0 ? v.p.x : v.p.y) - edge) >= 0; };
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const ClipVertex& a = in[i];
    const ClipVertex& b = in[(i + 1) % n];
    const bool ia = inside(a), ib = inside(b);
    if (ia) out[m++] = a;
    if (ia != ib) {
      const float ca = axis == 0 ? a.p.x : a.p.y, cb = axis == 0 ? b.p.x : b.p.y;
      // The ends lie on opposite sides, so cb - ca is not zero. From x = 0 to 10 with the edge at
      // 4, t is 0.4, and the uv moves by the same fraction.
      const float t = (edge - ca) / (cb - ca);
      out[m++] = {a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t};
    }
  }
  return m;
}

}  // namespace

void UiDrawBuilder::AddQuad(const UiMatrix& m, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color,
                            int texture) {
  if (m_world) {
    AddWorldQuad(m, p0, p1, uv0, uv1, color, texture);
    return;
  }
  color = {color.r * m_modulate.r, color.g * m_modulate.g, color.b * m_modulate.b, color.a * m_modulate.a};
  if (color.a <= 0) return;
  if (m_clip.enabled && (m_clip.width <= 0 || m_clip.height <= 0)) return;
  // Taken before the corners are added, since the indices count from this quad's first vertex.
  auto base = static_cast<std::uint32_t>(m_out->vertices.size());
  m_out->vertices.push_back({m.Apply({p0.x, p0.y}), {uv0.x, uv0.y}, color});
  m_out->vertices.push_back({m.Apply({p1.x, p0.y}), {uv1.x, uv0.y}, color});
  m_out->vertices.push_back({m.Apply({p1.x, p1.y}), {uv1.x, uv1.y}, color});
  m_out->vertices.push_back({m.Apply({p0.x, p1.y}), {uv0.x, uv1.y}, color});
  auto first = static_cast<std::uint32_t>(m_out->indices.size());
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m_out->indices.push_back(base + i);
  if (!m_out->commands.empty()) {
    UiDrawCommand& last = m_out->commands.back();
    // A first quad covers indices 0 to 5; the next starts at 6, which equals 0 + 6, so the command
    // grows to 12.
    if (last.texture == texture && SameClip(last.clip, m_clip) &&
        last.firstIndex + last.indexCount == first) {
      last.indexCount += 6;
      return;
    }
  }
  m_out->commands.push_back({texture, m_clip, first, 6});
}

void UiDrawBuilder::BeginWorldCanvas(Vec3 origin, int sortOrder) {
  if (!m_world) return;
  m_canvas = UiWorldCanvas{};
  m_canvas.origin = origin;
  m_canvas.sortOrder = sortOrder;
  m_canvas.firstCommand = static_cast<std::uint32_t>(m_world->commands.size());
  // Inverted infinities let the first vertex set both bounds.
  m_canvas.boundsMin = {INFINITY, INFINITY, INFINITY};
  m_canvas.boundsMax = {-INFINITY, -INFINITY, -INFINITY};
  m_open = true;
}

void UiDrawBuilder::EndWorldCanvas() {
  if (!m_world || !m_open) return;
  m_open = false;
  m_canvas.commandCount = static_cast<std::uint32_t>(m_world->commands.size()) - m_canvas.firstCommand;
  if (m_canvas.commandCount > 0) m_world->canvases.push_back(m_canvas);
}

void UiDrawBuilder::AddWorldQuad(const UiMatrix& m, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color,
                                 int texture) {
  color = {color.r * m_modulate.r, color.g * m_modulate.g, color.b * m_modulate.b, color.a * m_modulate.a};
  if (color.a <= 0) return;
  // Eight is the most a quad cut by four edges can have; two buffers ping-pong between edges.
  ClipVertex a[8], b[8];
  a[0] = {m.Apply({p0.x, p0.y}), {uv0.x, uv0.y}};
  a[1] = {m.Apply({p1.x, p0.y}), {uv1.x, uv0.y}};
  a[2] = {m.Apply({p1.x, p1.y}), {uv1.x, uv1.y}};
  a[3] = {m.Apply({p0.x, p1.y}), {uv0.x, uv1.y}};
  int n = 4;
  ClipVertex* poly = a;
  if (m_clip.enabled) {
    if (m_clip.width <= 0 || m_clip.height <= 0) return;
    const float x0 = m_clip.x, y0 = m_clip.y, x1 = m_clip.x + m_clip.width, y1 = m_clip.y + m_clip.height;
    bool inside = true;
    for (int i = 0; i < 4; ++i)
      inside = inside && a[i].p.x >= x0 && a[i].p.x <= x1 && a[i].p.y >= y0 && a[i].p.y <= y1;
    if (!inside) {
      // Each cut adds at most one corner to a convex shape. Four passes alternate between the
      // buffers, so the result is back in a, where poly points.
      n = ClipEdge(a, n, b, 0, x0, 1);
      n = ClipEdge(b, n, a, 0, x1, -1);
      n = ClipEdge(a, n, b, 1, y0, 1);
      n = ClipEdge(b, n, a, 1, y1, -1);
      if (n < 3) return;
    }
  }
  // Reached only by quads that survived the tests above, so a discarded quad opens no record.
  if (!m_open) BeginWorldCanvas(m_toWorld.MultiplyPoint3x4({}), 0);
  auto& out = *m_world;
  const auto base = static_cast<std::uint32_t>(out.vertices.size());
  // Stored per vertex, so plain and textured quads can share one command.
  const float textured = texture == kWhiteTexture ? 0.0f : 1.0f;
  for (int i = 0; i < n; ++i) {
    const Vec3 w = m_toWorld.MultiplyPoint3x4({poly[i].p.x, poly[i].p.y, m_depth});
    out.vertices.push_back({w, poly[i].uv, color, textured});
    m_canvas.boundsMin = {std::min(m_canvas.boundsMin.x, w.x), std::min(m_canvas.boundsMin.y, w.y),
                          std::min(m_canvas.boundsMin.z, w.z)};
    m_canvas.boundsMax = {std::max(m_canvas.boundsMax.x, w.x), std::max(m_canvas.boundsMax.y, w.y),
                          std::max(m_canvas.boundsMax.z, w.z)};
  }
  const auto first = static_cast<std::uint32_t>(out.indices.size());
  // A fan from corner 0, valid because the polygon is convex: five corners give 0-1-2, 0-2-3 and
  // 0-3-4.
  for (int i = 1; i + 1 < n; ++i)
    for (std::uint32_t k : {0u, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1)})
      out.indices.push_back(base + k);
  const auto count = static_cast<std::uint32_t>(out.indices.size()) - first;
  // Commands before firstCommand belong to earlier canvases and must not be extended.
  if (out.commands.size() > m_canvas.firstCommand) {
    UiWorldCommand& last = out.commands.back();
    const bool fits = texture == kWhiteTexture || last.texture == kWhiteTexture || last.texture == texture;
    if (fits && last.firstIndex + last.indexCount == first) {
      // A command that has held only plain quads adopts the first real texture; later plain quads
      // still join it.
      if (last.texture == kWhiteTexture) last.texture = texture;
      last.indexCount += count;
      return;
    }
  }
  out.commands.push_back({texture, first, count});
}

}  // namespace engine
