/*
 * Turns an image's rectangle, sprite and colour into quads, or into a triangle fan for partial
 * radial fills. Draw settles the colour and the effective type, then hands over to one drawing
 * method per type. Those methods work in the element's local space and map points to world space
 * through a LocalFrame taken after the layout is synced. Sliced and tiled drawing need a sprite,
 * which Draw makes sure of before choosing them.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/render/render_context.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_context.h"

namespace engine {
namespace {
// The element's local frame in world space, its layout brought up to date first.
LocalFrame Frame(const RectTransform& rt) {
  rt.SyncLayout();
  return LocalFrame(rt);
}

// Without a sprite the whole 0..1 range is used.
Rect SpriteUV(const Sprite* s) { return s ? s->uvRect() : Rect{0, 0, 1, 1}; }

void Quad(UIDrawContext& ctx, const LocalFrame& f, const Texture* tex, const Rect& local,
          const Rect& uv, Color c) {
  // Cells that collapse to nothing, such as nine-slice columns with a zero border, are dropped
  // here, so callers need not test for them.
  if (local.width <= 0.0f || local.height <= 0.0f) return;
  Vector3 w[4] = {f(local.xMin(), local.yMin()), f(local.xMin(), local.yMax()),
                  f(local.xMax(), local.yMax()), f(local.xMax(), local.yMin())};
  ctx.DrawQuad(tex, uv, w, c);
}

// Where a ray from c at angle a (radians) leaves the rectangle that contains c.
Vector2 RayExit(Vector2 c, float a, const Rect& r) {
  Vector2 d{std::cos(a), std::sin(a)};
  // The nearest side the ray heads for is the exit. From (0, 0) in a rectangle reaching 50 across
  // and 20 up, a 45 degree ray meets the right side at about 70.7 and the top at 28.3, so it
  // leaves at (20, 20). Directions within 1e-6 of zero are ignored: the cosine of 90 degrees is
  // not exactly 0 in floats, and from a point on the left side it could otherwise give a distance
  // of 0.
  float t = 1e30f;
  if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
  if (t > 1e29f) t = 0.0f;
  return c + d * t;
}
}  // namespace

void Image::SetNativeSize() {
  auto* rt = rectTransform();
  if (!rt || !sprite_) return;
  Rect r = sprite_->rect();
  // With both anchors on one point the parent adds nothing to the size, so sizeDelta alone is the
  // size.
  rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
  rt->SetSizeDelta({r.width, r.height});
}

void Image::Draw(UIDrawContext& ctx) {
  if (!rectTransform()) return;
  Color c = DrawColor(ctx.groupAlpha());
  if (c.a <= 0.0f) return;
  Type t = type_;
  // DrawSliced and DrawTiled dereference the sprite, so without one they give way to Simple, which
  // copes with null as Filled does.
  if (t == Type::Sliced && (!sprite_ || sprite_->border().empty())) t = Type::Simple;
  if (t == Type::Tiled && !sprite_) t = Type::Simple;
  switch (t) {
    case Type::Simple: DrawSimple(ctx, c); break;
    case Type::Sliced: DrawSliced(ctx, c); break;
    case Type::Tiled: DrawTiled(ctx, c); break;
    case Type::Filled: DrawFilled(ctx, c); break;
  }
}

void Image::DrawSimple(UIDrawContext& ctx, Color c) {
  RectTransform& rt = *rectTransform();
  Rect r = rt.rect();
  if (preserveAspect_ && sprite_ && sprite_->rect().height > 0 && r.height > 0) {
    // The wider of the two shapes decides which side is kept. A 50x50 sprite in a 200x100
    // rectangle has sa 1 and ra 2, so the height stays and a centred 100x100 area is drawn.
    float sa = sprite_->rect().width / sprite_->rect().height, ra = r.width / r.height;
    Vector2 ctr = r.center();
    if (sa > ra)
      r = Rect(r.x, ctr.y - r.width / sa * 0.5f, r.width, r.width / sa);
    else
      r = Rect(ctr.x - r.height * sa * 0.5f, r.y, r.height * sa, r.height);
  }
  const LocalFrame f = Frame(rt);
  Quad(ctx, f, sprite_ ? sprite_->texture().get() : nullptr, r, SpriteUV(sprite_.get()), c);
}

void Image::DrawSliced(UIDrawContext& ctx, Color c) {
  RectTransform& rt = *rectTransform();
  Rect r = rt.rect();
  const Sprite& s = *sprite_;
  SpriteBorder b = s.border();
  Rect sr = s.rect();
  float tw = static_cast<float>(s.texture()->width()), th = static_cast<float>(s.texture()->height());
  // Corners keep their size until the rectangle is smaller than both borders together.
  float kx = (b.left + b.right) > r.width && (b.left + b.right) > 0 ? r.width / (b.left + b.right) : 1.0f;
  float ky = (b.bottom + b.top) > r.height && (b.bottom + b.top) > 0 ? r.height / (b.bottom + b.top) : 1.0f;
  // Borders of 20 and 20 in a width of 30 give kx 0.75, so each side takes 15 and the middle
  // column has no width.
  float xs[4] = {r.xMin(), r.xMin() + b.left * kx, r.xMax() - b.right * kx, r.xMax()};
  float ys[4] = {r.yMin(), r.yMin() + b.bottom * ky, r.yMax() - b.top * ky, r.yMax()};
  // The texture cuts use the unscaled borders, so shrunken corners are squeezed rather than
  // cropped.
  float us[4] = {sr.x / tw, (sr.x + b.left) / tw, (sr.xMax() - b.right) / tw, sr.xMax() / tw};
  float vs[4] = {sr.y / th, (sr.y + b.bottom) / th, (sr.yMax() - b.top) / th, sr.yMax() / th};
  const LocalFrame f = Frame(rt);
  const Texture* tex = s.texture().get();
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter_) continue;
      Quad(ctx, f, tex, Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]),
           Rect::MinMaxRect(us[i], vs[j], us[i + 1], vs[j + 1]), c);
    }
}

void Image::DrawTiled(UIDrawContext& ctx, Color c) {
  RectTransform& rt = *rectTransform();
  Rect r = rt.rect();
  Rect uv = SpriteUV(sprite_.get());
  float w = sprite_->rect().width, h = sprite_->rect().height;
  // This also keeps the loop steps below from being zero.
  if (w < 1 || h < 1) return;
  const LocalFrame f = Frame(rt);
  const Texture* tex = sprite_->texture().get();
  // Bounded so a tiny sprite in a huge rectangle cannot stall a frame.
  int count = 0;
  for (float y = r.yMin(); y < r.yMax() && count < 4096; y += h)
    for (float x = r.xMin(); x < r.xMax() && count < 4096; x += w, ++count) {
      // The last tile in a row or column is cut, and its texture part shrinks in proportion. A 40
      // wide sprite over 100 gives tiles of 40, 40 and 20, the last showing half the sprite.
      float x1 = std::min(x + w, r.xMax()), y1 = std::min(y + h, r.yMax());
      Rect part(uv.x, uv.y, uv.width * (x1 - x) / w, uv.height * (y1 - y) / h);
      Quad(ctx, f, tex, Rect::MinMaxRect(x, y, x1, y1), part, c);
    }
}

void Image::DrawFilled(UIDrawContext& ctx, Color c) {
  if (fillAmount_ <= 0.0f) return;
  RectTransform& rt = *rectTransform();
  Rect r = rt.rect();
  Rect uv = SpriteUV(sprite_.get());
  const Texture* tex = sprite_ ? sprite_->texture().get() : nullptr;
  const LocalFrame f = Frame(rt);
  float a = fillAmount_;
  if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
    bool horizontal = fillMethod_ == FillMethod::Horizontal;
    bool fromEnd = fillOrigin_ == 1;
    // Rectangle and texture area are cut by the same share, so the picture is uncovered rather
    // than squeezed. At 0.25 from the far end of a width of 200, the last 50 units show the last
    // quarter of the sprite.
    Rect lr = r, lu = uv;
    if (horizontal) {
      lr.width = r.width * a;
      lu.width = uv.width * a;
      if (fromEnd) {
        lr.x = r.xMax() - lr.width;
        lu.x = uv.xMax() - lu.width;
      }
    } else {
      lr.height = r.height * a;
      lu.height = uv.height * a;
      if (fromEnd) {
        lr.y = r.yMax() - lr.height;
        lu.y = uv.yMax() - lu.height;
      }
    }
    Quad(ctx, f, tex, lr, lu, c);
    return;
  }
  if (a >= 1.0f) {
    Quad(ctx, f, tex, r, uv, c);
    return;
  }
  // Radial fills: a sector about a centre (corner, edge middle or centre), clipped to the rect.
  const float deg = Mathf::Deg2Rad;
  Vector2 centre;
  float start = 0.0f, sweep = 0.0f;  // degrees; negative sweeps go clockwise
  // Keeps the table index in 0..3 for any origin value.
  int o = fillOrigin_ & 3;
  if (fillMethod_ == FillMethod::Radial90) {
    const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()},
                                {r.xMax(), r.yMin()}};
    // Clockwise start angles per corner; the counter-clockwise start is the other edge of the same
    // quarter. From the bottom-left, a clockwise fill of 0.5 runs from 90 down to 45 degrees.
    const float cw[4] = {90.0f, 0.0f, -90.0f, 180.0f};
    centre = corners[o];
    start = fillClockwise_ ? cw[o] : cw[o] - 90.0f;
    sweep = 90.0f * a;
  } else if (fillMethod_ == FillMethod::Radial180) {
    const Vector2 mids[4] = {{r.center().x, r.yMin()}, {r.xMin(), r.center().y},
                             {r.center().x, r.yMax()}, {r.xMax(), r.center().y}};
    const float cw[4] = {180.0f, 90.0f, 0.0f, -90.0f};
    centre = mids[o];
    start = fillClockwise_ ? cw[o] : cw[o] - 180.0f;
    sweep = 180.0f * a;
  } else {
    // The order here is bottom, right, top, left, unlike the half-circle table, where 1 is the
    // left side.
    const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    centre = r.center();
    start = starts[o];
    sweep = 360.0f * a;
  }
  if (fillClockwise_) sweep = -sweep;
  float a0 = start * deg, a1 = (start + sweep) * deg;
  float dir = sweep < 0 ? -1.0f : 1.0f;
  float span = std::fabs(sweep) * deg;

  // The centre, where the sweep leaves the rectangle, the corners inside the sweep in order,
  // and where it leaves the rectangle again.
  Vector2 pts[7];
  // At most seven points: the centre, two exits and four corners. That makes five triangles, hence
  // 15 indices below.
  size_t count = 0;
  pts[count++] = centre;
  pts[count++] = RayExit(centre, a0, r);
  struct Corner {
    Vector2 p;
    float rel;
  };
  Corner inside[4];
  size_t insideCount = 0;
  const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()},
                              {r.xMax(), r.yMin()}};
  for (const Vector2& k : corners) {
    Vector2 d = k - centre;
    // A corner that is the centre itself has no direction to measure.
    if (d.sqrMagnitude() < 1e-6f) continue;
    // The angle from the sweep's start, measured along its direction and wrapped to 0..2 pi. For a
    // square half filled clockwise from the bottom, the bottom-left corner comes out at 45
    // degrees, the top-left at 135 and the top-right at 225, which is past the span of 180 and
    // left out.
    float rel = (std::atan2(d.y, d.x) - a0) * dir;
    rel = std::fmod(rel, 2.0f * Mathf::PI);
    if (rel < 0) rel += 2.0f * Mathf::PI;
    // Corners on either end of the sweep are already covered by the exit points.
    if (!(rel > 1e-5f && rel < span - 1e-5f)) continue;
    // Kept in sweep order (ties in corner order).
    size_t j = insideCount++;
    for (; j > 0 && rel < inside[j - 1].rel; --j) inside[j] = inside[j - 1];
    inside[j] = {k, rel};
  }
  for (size_t i = 0; i < insideCount; ++i) pts[count++] = inside[i].p;
  pts[count++] = RayExit(centre, a1, r);

  ScreenVertex* v = ctx.render().VertexBuffer(count);
  for (size_t i = 0; i < count; ++i) {
    Vector3 w = f(pts[i].x, pts[i].y);
    // Texture coordinates follow the position in the full rectangle, so the picture stays put as
    // the fill grows.
    float u = r.width > 0 ? (pts[i].x - r.x) / r.width : 0.0f;
    float t = r.height > 0 ? (pts[i].y - r.y) / r.height : 0.0f;
    v[i] = {{w.x, w.y}, c, {uv.x + uv.width * u, uv.y + uv.height * t}};
  }
  // A fan about the centre.
  int idx[15];
  size_t idxCount = 0;
  // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4.
  for (size_t i = 1; i + 1 < count; ++i) {
    idx[idxCount++] = 0;
    idx[idxCount++] = static_cast<int>(i);
    idx[idxCount++] = static_cast<int>(i) + 1;
  }
  ctx.DrawTriangles(tex, v, count, idx, idxCount);
}

}  // namespace engine
