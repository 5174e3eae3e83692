#pragma once

#include <memory>
#include <string>

#include "engine/render/render_backend.h"

namespace engine {

// Drawing with SDL2's renderer, into a window or into an off-screen software surface. Textures
// are uploaded on first use and again when their version changes.
class SdlBackend final : public RenderBackend {
 public:
  // An off-screen RGBA surface with the software renderer; needs no display. Null (with an
  // error line) only when SDL cannot make the surface.
  static std::unique_ptr<SdlBackend> CreateOffscreen(int width, int height);
  // A window with an accelerated renderer, or the software one where that is all there is.
  // Null (with an error line) when no display can be opened.
  static std::unique_ptr<SdlBackend> CreateWindow(const std::string& title, int width,
                                                  int height, bool resizable, bool vsync);
  ~SdlBackend() override;

  bool drawsPixels() const override { return true; }
  int width() const override;
  int height() const override;

  void BeginFrame() override;
  void Clear(Color c) override;
  void SetClip(const Rect* clip) override;
  void DrawQuad(const Texture* texture, const Rect& src, const Rect& dst, float angleDegrees,
                bool flipX, bool flipY, Color tint) override;
  void DrawGeometry(const Texture* texture, const DrawVertex* vertices, int vertexCount,
                    const int* indices, int indexCount) override;
  void EndFrame() override;
  std::shared_ptr<Texture> CaptureFrame() override;
  bool SavePng(const std::string& path) override;

  // Window only: reads the window's events into Input; false once the window was closed.
  bool PumpEvents();

  struct Impl;

 private:
  explicit SdlBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
