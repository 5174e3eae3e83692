// velmora-gallery: every control and toolkit piece of the interface, live, to try by hand.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "engine/core/application.h"
#include "engine/render/game_window.h"
#include "tools/gallery/gallery_scene.h"

int main(int argc, char** argv) {
  CLI::App app{"velmora-gallery: the interface toolkit's pieces, live"};
  std::string screenshot;
  int frames = 60;
  app.add_option("--screenshot", screenshot,
                 "Render off-screen (no display needed), write the last frame to FILE as PNG "
                 "and exit")
      ->type_name("FILE");
  app.add_option("--frames", frames, "Frames of 1/60 s to run before the screenshot")
      ->check(CLI::Range(1, 100000));
  CLI11_PARSE(app, argc, argv);

  gallery::BuildGallery();

  if (!screenshot.empty()) {
    // The reference layout's own size, so the picture shows it one to one.
    if (!engine::GameWindow::RenderOffscreen(frames, screenshot, 1920, 1080)) return 1;
    std::cout << "wrote " << screenshot << " after " << frames << " frames\n";
    return 0;
  }
  engine::Application::SetTargetFrameRate(60);
  engine::WindowOptions window;
  window.title = "Velmora interface gallery";
  window.width = 1600;
  window.height = 900;
  return engine::GameWindow::Run(window) ? 0 : 1;
}
