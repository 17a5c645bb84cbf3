/*
 * Paints UI icons and panels on the CPU. Each public painter turns its size into whole pixels,
 * describes its shapes as signed distances (negative inside) and hands them to a Painter, which
 * stacks them in call order on a float RGBA canvas. Finish then converts that canvas to bytes and
 * attaches the resolution. Later layers cover earlier ones, so a rim or border is usually a grey
 * shape left showing around a smaller white one.
 */
#include "artkit/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace artkit {

namespace {

struct P {
  float x, y;
};

P operator-(P a, P b) {
  return {a.x - b.x, a.y - b.y};
}
float Dot(P a, P b) {
  return a.x * b.x + a.y * b.y;
}
float Length(P a) {
  return std::sqrt(Dot(a, a));
}

// Distance from p to the segment ab.
float Segment(P p, P a, P b) {
  P pa = p - a, ba = b - a;
  // h is the position along ab of the point nearest to p, held to 0..1 so that positions past an
  // end measure to that end. The floor on the divisor covers a == b, where the result becomes the
  // distance to that single point.
  float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-12f), 0.0f, 1.0f);
  return Length({pa.x - ba.x * h, pa.y - ba.y * h});
}

// Signed distance to a closed polygon (negative inside), by edge distance and crossing parity.
float Polygon(P p, const std::vector<P>& v) {
  float d = 1e30f;
  bool inside = false;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    d = std::min(d, Segment(p, v[j], v[i]));
    // Exactly one end of the edge must lie above p.y, so a vertex shared by two edges is not
    // counted twice. The same test rules out horizontal edges, which keeps the division from
    // meeting zero.
    if ((v[i].y > p.y) != (v[j].y > p.y) &&
        p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

float RoundBox(P p, P centre, P half, float r) {
  // q is measured from the centre of the corner's arc. With half {10, 10} and r 3, a point 10 to
  // the right of the centre gives q = {3, -7}, and 3 + 0 - 3 = 0 puts it on the edge.
  P q{std::fabs(p.x - centre.x) - half.x + r, std::fabs(p.y - centre.y) - half.y + r};
  P outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Circle(P p, P c, float r) {
  return Length(p - c) - r;
}

// Paints layers over each other with straight alpha, coverage from a signed distance in pixels.
class Painter {
 public:
  Painter(int w, int h) : m_w(w), m_h(h), m_rgba(static_cast<std::size_t>(w) * h * 4, 0.0f) {}

  // grey: 0..1 colour of the layer; alpha: its opacity; sd(p) in pixels, p at pixel centres with y
  // down from the top row.
  void Fill(const std::function<float(P)>& sd, float grey, float alpha = 1) {
    for (int y = 0; y < m_h; ++y)
      for (int x = 0; x < m_w; ++x) {
        // The edge becomes a ramp one pixel wide: a distance of -0.5 or less covers the pixel
        // fully, 0 covers half and 0.5 or more leaves it untouched.
        float cover = std::clamp(0.5f - sd({x + 0.5f, y + 0.5f}), 0.0f, 1.0f) * alpha;
        if (cover <= 0) continue;
        float* px = &m_rgba[(static_cast<std::size_t>(y) * m_w + x) * 4];
        // Colour is stored unmultiplied, so the blend weights both colours by their alpha and
        // divides by the new one. White at half cover over opaque 0.6 grey gives alpha 1 and
        // colour 0.5 + 0.6 * 0.5 = 0.8.
        float a = cover + px[3] * (1 - cover);
        for (int c = 0; c < 3; ++c) px[c] = a > 0 ? (grey * cover + px[c] * px[3] * (1 - cover)) / a : 0;
        px[3] = a;
      }
  }
  // Multiplies alpha by a falloff (for soft shapes): factor(p) in 0..1.
  void FadeAlpha(const std::function<float(P)>& factor) {
    for (int y = 0; y < m_h; ++y)
      for (int x = 0; x < m_w; ++x)
        m_rgba[(static_cast<std::size_t>(y) * m_w + x) * 4 + 3] *= factor({x + 0.5f, y + 0.5f});
  }

  UiSpriteImage Finish(const char* name) const {
    UiSpriteImage out;
    out.texture.name = name;
    out.texture.width = m_w;
    out.texture.height = m_h;
    out.texture.format = engine::UiTexture::Format::Rgba8;
    out.texture.pixels.resize(m_rgba.size());
    for (std::size_t i = 0; i < m_rgba.size(); ++i)
      out.texture.pixels[i] = static_cast<std::uint8_t>(std::lround(std::clamp(m_rgba[i], 0.0f, 1.0f) * 255));
    out.pixelsPerUnit = UiSprites::kPixelsPerUnit;
    return out;
  }

 private:
  int m_w, m_h;
  std::vector<float> m_rgba;
};

// A size that is not finite falls back to the minimum, since clamp would let NaN through to
// lround. The result runs from 4 to 1024 pixels.
int Pixels(float units) {
  float u = std::isfinite(units) ? std::clamp(units, 2.0f, 512.0f) : 2.0f;
  return static_cast<int>(std::lround(u * UiSprites::kPixelsPerUnit));
}

// Line widths may be zero and have no upper limit here, so Ring and Chevron clamp the result
// against their image size.
float Px(float units) {
  return (std::isfinite(units) ? std::max(0.0f, units) : 0.0f) * UiSprites::kPixelsPerUnit;
}

}  // namespace

UiSpriteImage UiSprites::SoftCircle(float diameter, float softness) {
  int n = Pixels(diameter);
  // The half pixel of inset leaves room for the antialiased edge inside the image.
  float r = n * 0.5f - 0.5f;
  float soft = std::clamp(std::isfinite(softness) ? softness : 0.5f, 0.0f, 1.0f);
  Painter p(n, n);
  P c{n * 0.5f, n * 0.5f};
  p.Fill([&](P q) { return Circle(q, c, r); }, 1);
  if (soft > 0) {
    float inner = r * (1 - soft);
    p.FadeAlpha([&](P q) {
      float t = std::clamp((Length(q - c) - inner) / std::max(r - inner, 1e-3f), 0.0f, 1.0f);
      return 1 - t * t * (3 - 2 * t);  // smoothstep falloff: no visible ring where it starts
    });
  }
  return p.Finish("SoftCircle");
}

UiSpriteImage UiSprites::Ring(float diameter, float thickness) {
  int n = Pixels(diameter);
  float t = std::clamp(Px(thickness), 1.0f, n * 0.5f);
  // mid is the radius of the stroke's centre line. Ring(64, 4) has n = 128 and t = 8, so mid is
  // 59.5 and the stroke runs from 55.5 to 63.5, half a pixel short of the image edge.
  float mid = n * 0.5f - 0.5f - t * 0.5f;
  Painter p(n, n);
  P c{n * 0.5f, n * 0.5f};
  p.Fill([&](P q) { return std::fabs(Length(q - c) - mid) - t * 0.5f; }, 1);
  return p.Finish("Ring");
}

UiSpriteImage UiSprites::RoundedPanel(float cornerRadius, float borderWidth) {
  float r = std::max(1.0f, Px(cornerRadius));
  float bw = std::min(Px(borderWidth), r);
  // The extra pixel keeps the whole curve within the sliced border. A corner radius of 8 units
  // gives r = 16, corner = 17 and n = 36.
  int corner = static_cast<int>(std::ceil(r)) + 1;
  int n = corner * 2 + 2;  // two stretchable pixels in the middle
  Painter p(n, n);
  P c{n * 0.5f, n * 0.5f};
  P half{n * 0.5f - 0.5f, n * 0.5f - 0.5f};
  p.Fill([&](P q) { return RoundBox(q, c, half, r); }, 0.6f);
  if (bw > 0)
    p.Fill([&](P q) { return RoundBox(q, c, {half.x - bw, half.y - bw}, std::max(0.0f, r - bw)); }, 1);
  UiSpriteImage out = p.Finish("RoundedPanel");
  float b = static_cast<float>(corner);
  out.border = {b, b, b, b};
  return out;
}

UiSpriteImage UiSprites::Arrow(float size) {
  int n = Pixels(size);
  float m = n * 0.12f;
  std::vector<P> tri{{m, m}, {n - m, n * 0.5f}, {m, n - m}};
  Painter p(n, n);
  p.Fill([&](P q) { return Polygon(q, tri); }, 1);
  return p.Finish("Arrow");
}

UiSpriteImage UiSprites::Chevron(float size, float thickness) {
  int n = Pixels(size);
  float t = std::clamp(Px(thickness), 1.0f, n * 0.4f);
  // Adding half the stroke to the margin keeps the round ends and the tip 15% away from the image
  // edge.
  float m = n * 0.15f + t * 0.5f;
  P a{n * 0.3f, m}, tip{n - m, n * 0.5f}, b{n * 0.3f, n - m};
  Painter p(n, n);
  // The smaller of the two distances joins the strokes into one shape, so they do not blend twice
  // where they meet at the tip.
  p.Fill([&](P q) { return std::min(Segment(q, a, tip), Segment(q, tip, b)) - t * 0.5f; }, 1);
  return p.Finish("Chevron");
}

UiSpriteImage UiSprites::Coin(float size) {
  int n = Pixels(size);
  P c{n * 0.5f, n * 0.5f};
  float r = n * 0.5f - 1;
  Painter p(n, n);
  p.Fill([&](P q) { return Circle(q, c, r); }, 0.72f);     // rim
  p.Fill([&](P q) { return Circle(q, c, r * 0.8f); }, 1);  // face
  // The subtracted value is half the line's width, so this engraved ring is at least two pixels
  // wide.
  p.Fill([&](P q) { return std::fabs(Length(q - c) - r * 0.62f) - std::max(1.0f, n * 0.025f); }, 0.8f);
  // w serves as both half width and corner radius, which rounds the ends of the mark. At n = 128
  // it is 7.68, a bar about 15 pixels wide and 45 tall.
  float w = std::max(1.5f, n * 0.06f);
  p.Fill([&](P q) { return RoundBox(q, c, {w, r * 0.36f}, w); }, 0.72f);  // the mark
  return p.Finish("Coin");
}

UiSpriteImage UiSprites::Heart(float size) {
  int n = Pixels(size);
  float s = n * 0.5f;  // half size
  P c{s, s};
  // A square turned 45 degrees with a disc on each upper side: the classic heart.
  float k = s * 0.52f;  // half side of the square
  P sq{c.x, c.y + s * 0.12f};
  float diag = k * 0.70710678f;
  // The disc centres sit at the midpoints of the square's upper sides, k from its centre, and
  // their radius k makes each disc span its whole side.
  P left{sq.x - diag, sq.y - diag}, right{sq.x + diag, sq.y - diag};
  Painter p(n, n);
  p.Fill(
      [&](P q) {
        P d = q - sq;
        // Turns the sample point into the square's own axes, so the unrotated box distance can be
        // used.
        P rot{(d.x + d.y) * 0.70710678f, (d.y - d.x) * 0.70710678f};
        float box = RoundBox(rot, {0, 0}, {k, k}, 0);
        return std::min({box, Circle(q, left, k), Circle(q, right, k)});
      },
      1);
  return p.Finish("Heart");
}

UiSpriteImage UiSprites::Shield(float size) {
  int n = Pixels(size);
  // Builds the closed outline from the top left corner, down the right flank to the point and back
  // up the left. Squaring t keeps the flank steep at first: halfway down, x has moved only a
  // quarter of the way to the middle. The left loop starts at steps - 1 because the right one has
  // already added the point.
  auto outline = [n](float inset) {
    std::vector<P> v;
    float top = n * 0.08f + inset, side = n * 0.14f + inset, bottom = n * 0.94f - inset * 1.4f;
    v.push_back({side, top});
    v.push_back({n - side, top});
    const int steps = 12;  // each flank curves from the shoulder down to the point
    for (int i = 1; i <= steps; ++i) {
      float t = static_cast<float>(i) / steps;
      float x = (n - side) + ((n * 0.5f) - (n - side)) * t * t;
      float y = top + n * 0.3f + (bottom - top - n * 0.3f) * t;
      v.push_back({x, y});
    }
    for (int i = steps - 1; i >= 1; --i) {
      float t = static_cast<float>(i) / steps;
      float x = side + ((n * 0.5f) - side) * t * t;
      float y = top + n * 0.3f + (bottom - top - n * 0.3f) * t;
      v.push_back({x, y});
    }
    v.push_back({side, top + n * 0.3f});
    return v;
  };
  std::vector<P> outer = outline(0), inner = outline(n * 0.09f);
  Painter p(n, n);
  p.Fill([&](P q) { return Polygon(q, outer); }, 0.7f);
  p.Fill([&](P q) { return Polygon(q, inner); }, 1);
  return p.Finish("Shield");
}

UiSpriteImage UiSprites::Vibration(float size, bool on) {
  int n = Pixels(size);
  // The phone and waves share this stroke width, and the strike is one and a half times as thick.
  float line = std::max(1.5f, n * 0.06f);
  P c{n * 0.5f, n * 0.5f};
  P body{n * 0.17f, n * 0.3f};
  Painter p(n, n);
  // The phone: an outlined rounded body with a filled button at the bottom.
  p.Fill([&](P q) { return std::fabs(RoundBox(q, c, body, n * 0.06f)) - line * 0.5f; }, 1);
  p.Fill([&](P q) { return Circle(q, {c.x, c.y + body.y * 0.72f}, line * 0.7f); }, 1);
  // Waves: a zigzag on each side.
  for (float side : {-1.0f, 1.0f}) {
    float x0 = c.x + side * (body.x + n * 0.09f), x1 = c.x + side * (body.x + n * 0.17f);
    std::vector<P> zig{
        {x0, c.y - n * 0.2f}, {x1, c.y - n * 0.1f}, {x0, c.y}, {x1, c.y + n * 0.1f}, {x0, c.y + n * 0.2f}};
    // Each zigzag is filled as one shape, so its joints do not show darker when the off state
    // paints it at half alpha.
    p.Fill(
        [&](P q) {
          float d = 1e30f;
          for (std::size_t i = 1; i < zig.size(); ++i) d = std::min(d, Segment(q, zig[i - 1], zig[i]));
          return d - line * 0.5f;
        },
        on ? 1.0f : 0.6f, on ? 1.0f : 0.5f);
  }
  // Painted last so that the strike lies over both the phone and the waves.
  if (!on) {
    P a{n * 0.12f, n * 0.12f}, b{n * 0.88f, n * 0.88f};
    p.Fill([&](P q) { return Segment(q, a, b) - line * 0.75f; }, 1);
  }
  return p.Finish(on ? "VibrationOn" : "VibrationOff");
}

}  // namespace artkit
