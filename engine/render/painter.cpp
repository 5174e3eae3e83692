/*
 * Rasterises shapes on the CPU from signed distances. A shape supplies a bounding rectangle and a
 * function giving coverage at a point; FillCoverage evaluates it at the pixel centres in range and
 * Blend mixes the colour over what is there. PixelsOf clips to the texture, which is what lets
 * Blend index without a check of its own. The two gradient methods skip the distance step and work
 * on whole pixels.
 */
#include "engine/render/painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/render/texture.h"

namespace engine {
namespace {
// Coverage of a pixel by a shape from its signed distance (negative inside), one pixel of
// smoothing across the edge.
float Cover(float sd) { return Mathf::Clamp01(0.5f - sd); }

// Signed distance to a box with rounded corners. The box is shrunk by the radius, measured, and
// the radius taken off again. For a 10 by 10 box at the origin with radius 2, the corner (10, 10)
// gives q = (2, 2), so 2.83 - 2 = 0.83, outside the shape.
float BoxDistance(Vector2 p, const Rect& r, float radius) {
  Vector2 c = r.center();
  float hx = r.width * 0.5f, hy = r.height * 0.5f;
  // A radius above half the shorter side would turn the inner box inside out.
  radius = std::min(radius, std::min(hx, hy));
  float qx = std::fabs(p.x - c.x) - (hx - radius);
  float qy = std::fabs(p.y - c.y) - (hy - radius);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a, ap = p - a;
  float len2 = ab.sqrMagnitude();
  // Clamping t measures past the ends from the end points, which gives strokes round ends. A
  // zero-length segment counts as the point a.
  float t = len2 > 0.0f ? Mathf::Clamp01(Vector2::Dot(ap, ab) / len2) : 0.0f;
  return (ap - ab * t).magnitude();
}

// Counts the edges crossed by a ray going right from p; an odd count means inside.
bool InsidePolygon(Vector2 p, std::span<const Vector2> pts) {
  bool inside = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const Vector2& a = pts[i];
    const Vector2& b = pts[j];
    // The first test is true only when the edge's ends lie on different sides of p.y, so the
    // division never meets equal y values and a vertex shared by two edges is not counted twice.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

float PolygonDistance(Vector2 p, std::span<const Vector2> pts) {
  // The distance to the nearest edge gives the size and InsidePolygon gives the sign.
  float d = 1e30f;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
    d = std::min(d, SegmentDistance(p, pts[j], pts[i]));
  return InsidePolygon(p, pts) ? -d : d;
}

// Where a gradient over `r` stands at the centre of pixel (x, y): 0..1 downwards when vertical,
// rightwards otherwise.
float GradientT(const Rect& r, int x, int y, bool vertical) {
  // Returns 0 for a rectangle without extent instead of dividing by zero.
  return vertical ? (r.height > 0 ? (y + 0.5f - r.y) / r.height : 0.0f)
                  : (r.width > 0 ? (x + 0.5f - r.x) / r.width : 0.0f);
}
}  // namespace

Painter::Painter(int width, int height, Color fill) : target_(Texture::Create(width, height, fill)) {}
// A null target is replaced by a one-pixel texture, so the other methods can use target_ without a
// check.
Painter::Painter(std::shared_ptr<Texture> target)
    : target_(target ? std::move(target) : Texture::Create(1, 1)) {}

int Painter::width() const { return target_->width(); }
int Painter::height() const { return target_->height(); }

std::shared_ptr<Texture> Painter::texture() {
  target_->Apply();
  return target_;
}

void Painter::Clear(Color c) {
  // Overwrites the pixels, alpha included, rather than blending.
  auto& px = target_->mutablePixels();
  std::fill(px.begin(), px.end(), Texture::Pack(c));
}

// A rectangle from x = 2.3 to 6.3 with pad 1 covers pixels 1 up to but not including 8. One wholly
// outside the texture gives a start at or past the end, and the loops do not run.
Painter::PixelRange Painter::PixelsOf(const Rect& r, float pad) const {
  return {std::max(0, static_cast<int>(std::floor(r.x - pad))),
          std::max(0, static_cast<int>(std::floor(r.y - pad))),
          std::min(width(), static_cast<int>(std::ceil(r.xMax() + pad))),
          std::min(height(), static_cast<int>(std::ceil(r.yMax() + pad)))};
}

void Painter::Blend(int x, int y, Color c, float coverage) {
  float sa = c.a * coverage;
  if (sa <= 0.0f) return;
  uint32_t& p = target_->mutablePixels()[static_cast<size_t>(y) * width() + x];
  Color d = Texture::Unpack(p);
  // Source-over with straight alpha, so the mixed colour is divided by the resulting alpha. White
  // at half coverage over opaque black gives mid grey; over a clear pixel it stays white with
  // alpha 0.5, so edges pick up no dark fringe.
  float oa = sa + d.a * (1.0f - sa);
  if (oa <= 0.0f) {
    p = 0;
    return;
  }
  float k = d.a * (1.0f - sa);
  Color o{(c.r * sa + d.r * k) / oa, (c.g * sa + d.g * k) / oa, (c.b * sa + d.b * k) / oa, oa};
  p = Texture::Pack(o);
}

template <class Coverage>
void Painter::FillCoverage(const Rect& bounds, Color c, Coverage&& coverage) {
  // Coverage reaches half a pixel beyond the edge, so the range is widened by one.
  const PixelRange px = PixelsOf(bounds, 1);
  for (int y = px.y0; y < px.y1; ++y)
    for (int x = px.x0; x < px.x1; ++x) {
      float cov = coverage(Vector2{x + 0.5f, y + 0.5f});
      if (cov > 0.0f) Blend(x, y, c, cov);
    }
}

void Painter::FillRect(const Rect& r, Color c) {
  FillCoverage(r, c, [&](Vector2 p) { return Cover(BoxDistance(p, r, 0.0f)); });
}

void Painter::FillRoundedRect(const Rect& r, float radius, Color c) {
  FillCoverage(r, c, [&](Vector2 p) { return Cover(BoxDistance(p, r, radius)); });
}

void Painter::StrokeRoundedRect(const Rect& r, float radius, float thickness, Color c) {
  FillCoverage(r, c, [&](Vector2 p) {
    float d = BoxDistance(p, r, radius);
    // Keeps the band where d lies between -thickness and 0. With thickness 2, d = -1 gives -1,
    // fully covered, while d = -3 gives 1, not covered.
    return Cover(std::max(d, -(d + thickness)));
  });
}

void Painter::FillCircle(Vector2 centre, float radius, Color c) {
  Rect b(centre.x - radius, centre.y - radius, radius * 2, radius * 2);
  FillCoverage(b, c, [&](Vector2 p) { return Cover((p - centre).magnitude() - radius); });
}

void Painter::StrokeCircle(Vector2 centre, float radius, float thickness, Color c) {
  Rect b(centre.x - radius, centre.y - radius, radius * 2, radius * 2);
  FillCoverage(b, c, [&](Vector2 p) {
    float d = (p - centre).magnitude() - radius;
    return Cover(std::max(d, -(d + thickness)));
  });
}

void Painter::FillEllipse(Vector2 centre, Vector2 radii, Color c) {
  // Also keeps the divisions below from meeting zero.
  if (radii.x <= 0 || radii.y <= 0) return;
  Rect b(centre.x - radii.x, centre.y - radii.y, radii.x * 2, radii.y * 2);
  float m = std::min(radii.x, radii.y);
  FillCoverage(b, c, [&](Vector2 p) {
    Vector2 q{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
    // Distance in the unit circle, scaled back to pixels by the smaller radius. This is exact
    // along the short axis and approximate elsewhere, so the edge is softer towards the long ends.
    return Cover((q.magnitude() - 1.0f) * m);
  });
}

void Painter::FillPolygon(std::span<const Vector2> points, Color c) {
  if (points.size() < 3) return;
  FillCoverage(Rect::Bounds(points, 1), c,
               [&](Vector2 p) { return Cover(PolygonDistance(p, points)); });
}

void Painter::StrokePolygon(std::span<const Vector2> points, float thickness, Color c, bool closed) {
  if (points.size() < 2) return;
  float half = thickness * 0.5f;
  FillCoverage(Rect::Bounds(points, half + 1), c, [&](Vector2 p) {
    // Takes the nearest segment before blending, so each pixel is painted once and a translucent
    // stroke does not darken where segments meet.
    float d = 1e30f;
    for (size_t i = 1; i < points.size(); ++i)
      d = std::min(d, SegmentDistance(p, points[i - 1], points[i]));
    if (closed) d = std::min(d, SegmentDistance(p, points.back(), points.front()));
    return Cover(d - half);
  });
}

void Painter::Line(Vector2 a, Vector2 b, float thickness, Color c) {
  Vector2 pts[2] = {a, b};
  StrokePolygon(pts, thickness, c, false);
}

void Painter::FillStar(Vector2 centre, float outerRadius, float innerRadius, int points, Color c) {
  if (points < 2) return;
  std::vector<Vector2> pts;
  for (int i = 0; i < points * 2; ++i) {
    float r = (i % 2 == 0) ? outerRadius : innerRadius;
    // Starts at -90 degrees, which is up because y points down, and alternates outer and inner
    // radius. Five tips give ten points 36 degrees apart.
    float a = -Mathf::PI / 2 + i * Mathf::PI / points;
    pts.push_back({centre.x + std::cos(a) * r, centre.y + std::sin(a) * r});
  }
  FillPolygon(pts, c);
}

void Painter::FillLinearGradient(const Rect& r, Color from, Color to, bool vertical) {
  const PixelRange px = PixelsOf(r, 0);
  for (int y = px.y0; y < px.y1; ++y)
    for (int x = px.x0; x < px.x1; ++x)
      Blend(x, y, Color::Lerp(from, to, GradientT(r, x, y, vertical)), 1.0f);
}

void Painter::ShadeLinearGradient(const Rect& r, Color from, Color to, bool vertical) {
  const PixelRange range = PixelsOf(r, 0);
  auto& px = target_->mutablePixels();
  for (int y = range.y0; y < range.y1; ++y)
    for (int x = range.x0; x < range.x1; ++x) {
      uint32_t& p = px[static_cast<size_t>(y) * width() + x];
      Color d = Texture::Unpack(p);
      if (d.a <= 0.0f) continue;
      Color g = Color::Lerp(from, to, GradientT(r, x, y, vertical));
      // Moves the colour towards the gradient by the gradient's alpha and leaves the pixel's own
      // alpha alone, so the shape's soft edge survives. Red 1 shaded with red 0.2 at alpha 0.5
      // becomes 0.6.
      d = {d.r + (g.r - d.r) * g.a, d.g + (g.g - d.g) * g.a, d.b + (g.b - d.b) * g.a, d.a};
      p = Texture::Pack(d);
    }
}

}  // namespace engine
