#pragma once

#include <functional>
#include <string>

namespace engine {

struct WindowOptions {
  std::string title = "Velmora";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool vsync = false;
  // Runs after every frame while the window's picture is still current (a program's own
  // per-frame work: automation, screenshots of the window).
  std::function<void()> afterFrame;
};

// Drives the frame loop for the programs.
class GameWindow {
 public:
  // Whether a window can be opened here (a display, or SDL_VIDEODRIVER=offscreen/dummy).
  static bool IsDisplayAvailable();
  // Opens the window and runs frames until Application::Quit or the window is closed: polls
  // the window's events, steps the application with the real frame time, draws, and sleeps to
  // Application::targetFrameRate(). False (with an error line) when no window could be opened.
  static bool Run(const WindowOptions& options = {});
  // Runs `frames` frames of 1/60 s drawing into an off-screen surface of the given size and
  // saves the last one as PNG. The previous backend is restored afterwards. False (with an
  // error line) when the picture cannot be written.
  static bool RenderOffscreen(int frames, const std::string& pngPath, int width = 1280,
                              int height = 720);
};

}  // namespace engine
