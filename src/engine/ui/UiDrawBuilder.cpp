/*
 * Turns each quad into four vertices and six indices, lengthening the last draw command where
 * possible. The clip and modulate colour are state read by AddQuad, so set them before the quads
 * they apply to.
 */
#include "engine/ui/UiDrawBuilder.h"

namespace engine {

namespace {

bool SameClip(const UiClipRect& a, const UiClipRect& b) {
  if (a.enabled != b.enabled) return false;
  // Disabled clips match whatever their coordinates hold.
  if (!a.enabled) return true;
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

void UiDrawBuilder::AddQuad(const UiMatrix& m, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color,
                            int texture) {
  color = {color.r * m_modulate.r, color.g * m_modulate.g, color.b * m_modulate.b, color.a * m_modulate.a};
  if (color.a <= 0) return;
  if (m_clip.enabled && (m_clip.width <= 0 || m_clip.height <= 0)) return;
  // Indices are absolute: with 8 vertices stored, the quad adds 8, 9, 10, 8, 10, 11.
  auto base = static_cast<std::uint32_t>(m_out.vertices.size());
  m_out.vertices.push_back({m.Apply({p0.x, p0.y}), {uv0.x, uv0.y}, color});
  m_out.vertices.push_back({m.Apply({p1.x, p0.y}), {uv1.x, uv0.y}, color});
  m_out.vertices.push_back({m.Apply({p1.x, p1.y}), {uv1.x, uv1.y}, color});
  m_out.vertices.push_back({m.Apply({p0.x, p1.y}), {uv0.x, uv1.y}, color});
  auto first = static_cast<std::uint32_t>(m_out.indices.size());
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m_out.indices.push_back(base + i);
  if (!m_out.commands.empty()) {
    UiDrawCommand& last = m_out.commands.back();
    // Only the last command may grow, which keeps the drawing order, and its index range must end
    // where this quad begins.
    if (last.texture == texture && SameClip(last.clip, m_clip) &&
        last.firstIndex + last.indexCount == first) {
      last.indexCount += 6;
      return;
    }
  }
  m_out.commands.push_back({texture, m_clip, first, 6});
}

}  // namespace engine
