#pragma once

namespace engine {

// The size of the drawing surface in pixels: the window, the off-screen surface, or for
// headless runs a nominal 1280 × 720.
class Screen {
 public:
  static int width();
  static int height();
  static float dpi() { return 96.0f; }
  // Sets the nominal size used while no window or surface decides it (headless runs, tests).
  static void SetResolution(int width, int height);
};

}  // namespace engine
