#pragma once

#include <functional>
#include <memory>

#include "engine/render/render_backend.h"

namespace engine {

class RenderBackend;
class RenderContext;

// The render system. Each frame's Render phase draws: every enabled camera in ascending
// depth (clear, then its world renderers in sorting order), then the overlay passes (the
// interface canvases) in ascending order. With the null backend nothing is walked or drawn.
class Graphics {
 public:
  // The null backend until another is set.
  static RenderBackend& backend();
  // Replaces the backend (null: back to the null backend) and installs the Render hook.
  static void SetBackend(std::unique_ptr<RenderBackend> backend);
  // Takes the current backend out, leaving the null backend in its place.
  static std::unique_ptr<RenderBackend> ReleaseBackend();
  // Adds the Render-phase hook once.
  static void EnsureInstalled();

  // Draws one frame through the backend (the Render hook calls this).
  static void RenderFrame();

  // A pass drawn after the world, in ascending order (ties in the order added).
  static int AddOverlayPass(int order, std::function<void(RenderContext&)> pass);

  struct FrameStats {
    int cameras = 0;
    int worldRenderers = 0;
    int drawCalls = 0;
  };
  static const FrameStats& lastFrameStats();
};

}  // namespace engine
