#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/render/rect.h"
#include "engine/render/render_context.h"

namespace engine {

class Canvas;
class Texture;

// What a graphic draws through: the frame's render context, the canvas it belongs to (whose
// event camera, taken at the start of the pass, maps its world space to the screen) and the
// opacity of the groups above it.
class UIDrawContext {
 public:
  UIDrawContext(RenderContext& render, const Canvas& canvas);

  RenderContext& render() { return render_; }
  const Canvas& canvas() const { return canvas_; }
  float groupAlpha() const { return groupAlpha_; }
  void SetGroupAlpha(float a) { groupAlpha_ = a; }

  Vector2 ToScreen(Vector3 world) const { return projection_.ToScreen(world); }
  // A quad given by four world corners (bottom-left, top-left, top-right, bottom-right)
  // showing `uv` of the texture (0..1, bottom-left origin).
  void DrawQuad(const Texture* texture, const Rect& uv, const Vector3 corners[4], Color color);
  // Triangles whose positions are in world space (converted here).
  void DrawTriangles(const Texture* texture, ScreenVertex* vertices, size_t vertexCount,
                     const int* indices, size_t indexCount);

 private:
  RenderContext& render_;
  const Canvas& canvas_;
  Camera::Projection projection_;
  float groupAlpha_ = 1.0f;
};

}  // namespace engine
