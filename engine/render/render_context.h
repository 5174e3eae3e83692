#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/render/rect.h"
#include "engine/render/render_backend.h"

namespace engine {

class Material;
class Mesh;
class Sprite;
class Texture;
class Transform;

// A vertex in the engine's screen space: pixels from the bottom-left corner, colour, and
// texture coordinates 0..1 from the texture's bottom-left corner.
struct ScreenVertex {
  Vector2 position;
  Color color = Color::white();
  Vector2 uv;
};

// A transform's local frame in world space: its origin and the world offsets of its unit x and
// y axes, so that many local points are placed with two products each. An interface
// rectangle must be in sync (SyncLayout) before its frame is taken.
struct LocalFrame {
  Vector3 o, ax, ay;
  explicit LocalFrame(const Transform& t);
  Vector3 operator()(float x, float y) const { return o + ax * x + ay * y; }
};

// A material's tint and hit flash, read once for everything one draw colours with it.
struct MaterialTint {
  Color tint = Color::white();
  // 0..1, how far colours blend towards `flash`; 0 without a flash.
  float phase = 0.0f;
  Color flash = Color::white();

  // Null: no tint and no flash.
  static MaterialTint Of(const Material* material);
  // The colour times the tint, then blended towards the flash colour (alpha kept).
  Color Apply(Color c) const {
    c = c * tint;
    if (phase > 0.0f) {
      c.r += (flash.r - c.r) * phase;
      c.g += (flash.g - c.g) * phase;
      c.b += (flash.b - c.b) * phase;
    }
    return c;
  }
};

// What renderers and the interface layer draw through during one frame: the backend, the
// camera of the current pass, a stack of clip rectangles and counters for the frame's work.
// The render system keeps one for every frame, so its buffers keep their size.
class RenderContext {
 public:
  explicit RenderContext(RenderBackend& backend);

  // Starts a frame on `backend`: no camera, no clip, no draw calls yet.
  void BeginFrame(RenderBackend& backend);

  RenderBackend& backend() { return *backend_; }
  int width() const { return backend_->width(); }
  int height() const { return backend_->height(); }

  const Camera* camera() const { return camera_; }
  // Also takes the camera's projection for the points drawn until the next call.
  void SetCamera(const Camera* camera);
  // World to screen through the current camera (identity without one).
  Vector2 WorldToScreen(Vector3 world) const { return projection_.ToScreen(world); }

  // Clip rectangles in screen space; each push intersects with the one below.
  void PushClip(const Rect& screenRect);
  void PopClip();
  bool clipped() const { return !clips_.empty(); }
  // False when the clip stack has shrunk to nothing: the caller may skip its drawing.
  bool clipVisible() const;

  // A textured quad given by its four screen corners in the order bottom-left, top-left,
  // top-right, bottom-right, showing `uv` (0..1, bottom-left origin) of the texture.
  // Axis-aligned quads take the backend's fast copy; others are drawn as two triangles.
  void DrawQuad(const Texture* texture, const Rect& uv, const Vector2 corners[4], Color tint);
  // Triangles in screen space.
  void DrawTriangles(const Texture* texture, const ScreenVertex* vertices, size_t vertexCount,
                     const int* indices, size_t indexCount);
  // A sprite at a transform in world space (through the current camera).
  void DrawSprite(const Sprite& sprite, const Transform& transform, Color tint, bool flipX,
                  bool flipY, const Material* material);
  // A mesh in a transform's local space (through the current camera).
  void DrawMesh(const Mesh& mesh, const Transform& transform, bool flipX,
                const Material* material);

  // A buffer of `count` vertices for one draw, kept between draws; valid until the next call.
  ScreenVertex* VertexBuffer(size_t count);
  // A valid mesh's vertices in the vertex buffer: positions are the world x and y of its
  // points in `frame` (x mirrored with flipX), colours are its own (white where it has none)
  // times `tint`, then the material's, and texture coordinates its own ((0, 0) where it has
  // none).
  ScreenVertex* MeshVertices(const Mesh& mesh, const LocalFrame& frame, bool flipX, Color tint,
                             const MaterialTint& material);

  int drawCalls() const { return drawCalls_; }

 private:
  void ApplyClip();
  RenderBackend* backend_;
  const Camera* camera_ = nullptr;
  Camera::Projection projection_;
  std::vector<Rect> clips_;
  std::vector<DrawVertex> scratch_;
  std::vector<ScreenVertex> vertices_;
  int drawCalls_ = 0;
};

}  // namespace engine
