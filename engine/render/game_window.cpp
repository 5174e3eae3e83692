/*
 * Runs the application in an SDL window or renders a few frames offscreen to a PNG. Both ways swap
 * their own backend into Graphics, drive Application::Step, and then put the previous backend
 * back.
 */
#include "engine/render/game_window.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/render/graphics.h"
#include "engine/render/sdl_backend.h"

namespace engine {

bool GameWindow::IsDisplayAvailable() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  bool ok = SDL_GetNumVideoDisplays() > 0;
  // SDL falls back to drivers that show nothing when there is no display; they count only when
  // asked for by name.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) ok = false;
  // Balances the init above; SDL counts these calls, so video already in use elsewhere stays up.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return ok;
}

bool GameWindow::Run(const WindowOptions& options) {
  auto window = SdlBackend::CreateWindow(options.title, options.width, options.height,
                                         options.resizable, options.vsync);
  // Leaves before Graphics is touched, so a failed window keeps the current backend in place.
  if (!window) return false;
  Input::EnsureInstalled();
  // Ownership moves to Graphics below; this pointer serves to pump events and to recognise the
  // window's backend.
  SdlBackend* sdl = window.get();
  auto previous = Graphics::ReleaseBackend();
  Graphics::SetBackend(std::move(window));

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (!Application::IsQuitRequested()) {
    auto frameStart = Clock::now();
    if (&Graphics::backend() != sdl) break;  // someone took the window away
    if (!sdl->PumpEvents()) break;
    // Measured from frame start to frame start, so the sleep at the end of a frame counts in the
    // next step.
    double seconds = std::chrono::duration<double>(frameStart - last).count();
    last = frameStart;
    Application::Step(seconds);
    if (options.afterFrame) options.afterFrame();
    int fps = Application::targetFrameRate();
    if (fps > 0) {
      // Counted from the frame's start, so work uses up part of the slot: at 50 fps, 5 ms of work
      // leaves 15 ms of sleep, and a frame over 20 ms doesn't wait.
      auto next = frameStart + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(next);
    }
  }
  // A backend that someone else installed meanwhile stays in place.
  if (&Graphics::backend() == sdl) Graphics::SetBackend(std::move(previous));
  return true;
}

bool GameWindow::RenderOffscreen(int frames, const std::string& pngPath, int width, int height) {
  auto offscreen = SdlBackend::CreateOffscreen(width, height);
  if (!offscreen) return false;
  auto previous = Graphics::ReleaseBackend();
  Graphics::SetBackend(std::move(offscreen));
  // Zero or negative counts still render one frame, so there is a picture to save.
  for (int i = 0; i < (frames < 1 ? 1 : frames); ++i)
    Application::Step(Application::kHeadlessFrameSeconds);
  // Must come before the previous backend returns, since it saves from the current one.
  bool ok = Graphics::backend().SavePng(pngPath);
  Graphics::SetBackend(std::move(previous));
  return ok;
}

}  // namespace engine
