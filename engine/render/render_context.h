#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/rect.h"
#include "engine/render/render_backend.h"

namespace engine {

class Camera;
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

// What renderers and the interface layer draw through during one frame: the backend, the
// camera of the current pass, a stack of clip rectangles and counters for the frame's work.
class RenderContext {
 public:
  explicit RenderContext(RenderBackend& backend);

  RenderBackend& backend() { return backend_; }
  int width() const { return backend_.width(); }
  int height() const { return backend_.height(); }

  const Camera* camera() const { return camera_; }
  void SetCamera(const Camera* camera) { camera_ = camera; }
  // World to screen through the current camera (identity without one).
  Vector2 WorldToScreen(Vector3 world) const;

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

  // Applies a material's tint and hit flash to a colour.
  static Color ApplyMaterial(Color c, const Material* material);

  int drawCalls() const { return drawCalls_; }

 private:
  void ApplyClip();
  RenderBackend& backend_;
  const Camera* camera_ = nullptr;
  std::vector<Rect> clips_;
  std::vector<DrawVertex> scratch_;
  int drawCalls_ = 0;
};

}  // namespace engine
