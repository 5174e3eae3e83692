#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/rect.h"

namespace engine {

class Texture;

// Paints into a texture in code: shapes with smooth (anti-aliased) edges blended over what is
// already there. Coordinates are texture pixels from the top-left corner, y pointing down, as
// in any picture editor; a pixel's centre is at (x + 0.5, y + 0.5).
class Painter {
 public:
  Painter(int width, int height, Color fill = Color::clear());
  explicit Painter(std::shared_ptr<Texture> target);

  int width() const;
  int height() const;

  void Clear(Color c);
  void FillRect(const Rect& r, Color c);
  void FillRoundedRect(const Rect& r, float radius, Color c);
  // An outline of `thickness` pixels inside the rectangle's edge.
  void StrokeRoundedRect(const Rect& r, float radius, float thickness, Color c);
  void FillCircle(Vector2 centre, float radius, Color c);
  void StrokeCircle(Vector2 centre, float radius, float thickness, Color c);
  void FillEllipse(Vector2 centre, Vector2 radii, Color c);
  // Any simple polygon (convex or not), points in order.
  void FillPolygon(std::span<const Vector2> points, Color c);
  void StrokePolygon(std::span<const Vector2> points, float thickness, Color c, bool closed = true);
  void Line(Vector2 a, Vector2 b, float thickness, Color c);
  // A star with `points` tips, the first pointing up.
  void FillStar(Vector2 centre, float outerRadius, float innerRadius, int points, Color c);
  // Gradients from `from` to `to`: downwards when vertical, rightwards otherwise. Inside the
  // rectangle only, blended over the existing pixels.
  void FillLinearGradient(const Rect& r, Color from, Color to, bool vertical = true);
  // A gradient only where the existing pixels are opaque (a shading pass over a shape).
  void ShadeLinearGradient(const Rect& r, Color from, Color to, bool vertical = true);

  // The painted texture (the same one on every call; painting on continues to change it).
  std::shared_ptr<Texture> texture();

 private:
  // Pixels [x0, x1) × [y0, y1) that a rectangle grown by `pad` touches, inside the texture.
  struct PixelRange {
    int x0, y0, x1, y1;
  };
  PixelRange PixelsOf(const Rect& r, float pad) const;
  // Blends a colour over pixel (x, y), which must be inside the texture.
  void Blend(int x, int y, Color c, float coverage);
  template <class Coverage>
  void FillCoverage(const Rect& bounds, Color c, Coverage&& coverage);
  std::shared_ptr<Texture> target_;
};

}  // namespace engine
