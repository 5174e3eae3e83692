/*
 * Plays one game and returns its exit status. The script and the display are checked before the
 * session starts, so those failures return 2 with nothing to shut down. The run then takes one of
 * three paths: steps up to a single picture, the window's own loop, or a headless loop. The last
 * two call the driver after each frame; it ends a run by asking the application to quit and keeps
 * the exit status, while the picture path handles its status itself.
 */
#include "client/game_program.h"

#include <csignal>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>

#include "client/script.h"
#include "client/script_runner.h"
#include "client/wave_watcher.h"
#include "engine/audio/audio.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "engine/render/game_window.h"
#include "engine/render/graphics.h"
#include "game/app/startup/dont_destroy_object.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
// A signal handler may do very little safely, so it only sets a flag; AfterFrame turns that into
// an orderly quit, and the session still gets shut down.
void OnSignal(int) {
  g_interrupted = 1;
}

// What the frame loop does besides stepping: the script, the wave count, and the checks that end
// a run nobody is watching.
struct Driver {
  explicit Driver(std::ostream& e) : err(e) {}
  std::ostream& err;
  std::optional<ScriptRunner> script;
  std::optional<WaveWatcher> waves;
  int status = 0;
  bool windowed = false;

  void AfterFrame() {
    if (g_interrupted) engine::Application::Quit();
    if (waves) {
      waves->Observe();
      if (waves->done()) engine::Application::Quit();
    }
    if (script) {
      script->Tick();
      // The request is taken right after the tick that made it and before the checks for an end,
      // so a script that asks for a picture and then finishes still gets it.
      if (auto shot = script->TakeScreenshotRequest()) Screenshot(*shot);
      if (!script->error().empty()) {
        err << "velmora: script " << script->error() << "\n";
        status = 3;
        engine::Application::Quit();
      }
      if (script->quitRequested()) engine::Application::Quit();
      // A headless run ends with its script; a window stays open for the player.
      if (script->finished() && !windowed) engine::Application::Quit();
    }
    // Without a window or a script nobody can answer the start-up's messages.
    if (!windowed && !script) {
      DontDestroyObject* root = DontDestroyObject::Instance();
      // No root object yet counts as still running, so the first frames do not end the run. It
      // also means that root is not null wherever its message is read below.
      auto state = root ? root->startUpState() : DontDestroyObject::StartUpState::Running;
      if (state == DontDestroyObject::StartUpState::Stopped ||
          state == DontDestroyObject::StartUpState::WaitingForRetry) {
        err << "velmora: the start-up stopped: " << root->startUpMessage() << "\n";
        status = 2;
        engine::Application::Quit();
      }
    }
  }

  void Screenshot(const std::string& path) {
    bool ok = windowed ? engine::Graphics::backend().SavePng(path)
                       : engine::GameWindow::RenderOffscreen(1, path, 1280, 720);
    if (!ok) err << "velmora: could not write " << path << "\n";
  }
};

}  // namespace

int RunGame(const GameOptions& given, std::ostream& out, std::ostream& err) {
  GameOptions options = given;
  // Chosen here and not left to the session, because the summary at the end needs the seed that
  // was played.
  if (!options.seed) options.seed = std::random_device{}();

  std::optional<ScriptParse> parsed;
  if (!options.script.empty()) {
    std::ifstream in(options.script);
    if (!in) {
      err << "velmora: cannot read the script " << options.script << "\n";
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    parsed = ParseScript(text.str());
    if (!parsed->ok()) {
      err << "velmora: " << options.script << ": " << parsed->error << "\n";
      return 2;
    }
  }
  bool offscreen = !options.screenshot.empty();
  bool windowed = !options.headless && !offscreen;
  if (windowed && !engine::GameWindow::IsDisplayAvailable()) {
    err << "velmora: no display to open a window on (run with --headless, or under xvfb-run)\n";
    return 2;
  }

  GameSession session;
  std::string why;
  if (!session.Start(options, &why)) {
    err << "velmora: " << why << "\n";
    return 2;
  }
  if (windowed) engine::Audio::OpenDevice();

  Driver driver(err);
  driver.windowed = windowed;
  if (parsed) driver.script.emplace(std::move(parsed->commands));
  if (options.waves > 0) driver.waves.emplace(out, options.waves);
  // Cleared before the handlers are installed, or a signal from an earlier call in the same
  // process would end this run at its first frame.
  g_interrupted = 0;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  if (offscreen) {
    // The frames before the picture need no drawing: it changes nothing they compute.
    int frames = options.frames < 1 ? 1 : options.frames;
    // With frames at 10 this steps nine times, and at 1 or less not at all.
    for (int i = 1; i < frames; ++i) GameSession::HeadlessFrame();
    // Requests still under way are given a bounded time to finish, so that what they bring can
    // appear in the picture.
    if (engine::HttpClient::InFlight() > 0)
      engine::HttpClient::Settle(GameSession::NETWORK_WAIT_MS);
    bool ok = engine::GameWindow::RenderOffscreen(1, options.screenshot, 1280, 720);
    if (!ok) {
      err << "velmora: could not write " << options.screenshot << "\n";
      driver.status = 2;
    }
  } else if (windowed) {
    engine::WindowOptions wo;
    wo.afterFrame = [&driver] { driver.AfterFrame(); };
    if (!engine::GameWindow::Run(wo)) driver.status = 2;
  } else {
    while (!engine::Application::IsQuitRequested()) {
      GameSession::HeadlessFrame();
      driver.AfterFrame();
    }
  }
  // The summary appears only when the requested waves were reached, not after an interrupt or a
  // script's early end, and it is written while the session is still up.
  if (driver.waves && driver.waves->done()) driver.waves->Summary(*options.seed);
  session.Shutdown();
  if (windowed) engine::Audio::CloseDevice();
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  return driver.status;
}
