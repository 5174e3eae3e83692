#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/render/rect.h"

namespace engine {

class Texture;

// One vertex as the backends take it: surface pixels with the origin at the top-left corner,
// an 8-bit colour, and texture coordinates 0..1 from the texture's top-left corner.
struct DrawVertex {
  float x = 0.0f;
  float y = 0.0f;
  uint8_t r = 255, g = 255, b = 255, a = 255;
  float u = 0.0f;
  float v = 0.0f;
};

// Where the frame goes. Coordinates here are surface pixels from the top-left corner; the
// render context converts from the engine's bottom-left screen space.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  // False for the null backend: the render system then skips drawing altogether.
  virtual bool drawsPixels() const = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;

  virtual void BeginFrame() = 0;
  virtual void Clear(Color c) = 0;
  // Limits drawing to a rectangle (surface pixels, top-left origin); null lifts the limit.
  virtual void SetClip(const Rect* clip) = 0;
  // Draws `src` of the texture (texture pixels, top-left origin) into `dst`, multiplied by
  // `tint`, rotated by `angleDegrees` clockwise on screen about the centre of dst. A null
  // texture fills with the tint.
  virtual void DrawQuad(const Texture* texture, const Rect& src, const Rect& dst,
                        float angleDegrees, bool flipX, bool flipY, Color tint) = 0;
  // Draws triangles with per-vertex colour; a null texture draws flat colour.
  virtual void DrawGeometry(const Texture* texture, const DrawVertex* vertices, int vertexCount,
                            const int* indices, int indexCount) = 0;
  virtual void EndFrame() = 0;

  // The last finished frame as a texture (row 0 on top), or null when nothing is drawn.
  virtual std::shared_ptr<Texture> CaptureFrame() { return nullptr; }
  // Writes the last finished frame as PNG; false (with an error line) when it cannot.
  virtual bool SavePng(const std::string& path);
};

// Draws nothing and costs nothing: headless runs and tests of layout and input.
class NullBackend final : public RenderBackend {
 public:
  NullBackend(int width = 1280, int height = 720) : width_(width), height_(height) {}
  bool drawsPixels() const override { return false; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  void SetSize(int w, int h) {
    width_ = w;
    height_ = h;
  }
  void BeginFrame() override {}
  void Clear(Color) override {}
  void SetClip(const Rect*) override {}
  void DrawQuad(const Texture*, const Rect&, const Rect&, float, bool, bool, Color) override {}
  void DrawGeometry(const Texture*, const DrawVertex*, int, const int*, int) override {}
  void EndFrame() override {}

 private:
  int width_;
  int height_;
};

}  // namespace engine
