#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace server {
class GameServer;
}

// How the game program was asked to run (its command line).
struct GameOptions {
  std::string server;     // base URL ending in "/tallowmere/"; empty: start the embedded server
  std::string cdn;        // balance-document URL template with "{0}"; empty: the server's own
  std::string dataDir;    // empty: the default data folder
  bool headless = false;  // no window and no sound device; fixed 1/60 s frames
  int waves = 0;          // > 0: exit after that many waves have been decided
  std::optional<uint32_t> seed;
  std::string script;      // automation script file
  std::string screenshot;  // render frame `frames` off-screen into this PNG and exit
  int frames = 1;
  std::string exportFile;  // on exit, the player's records as one JSON document
};

// One run of the game: its data folder and addresses (with the embedded server when no server
// is named), the content, the scenes from the splash on, and the way out: the application goes
// to the background (everything is saved), the saves under way are given a few seconds to land,
// the quit notice goes out, and the records are exported when asked.
class GameSession {
 public:
  GameSession();
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // False, with the reason in `error`, when the game cannot start (the embedded server does not
  // come up, a named address is not a web address, the data folder cannot be made).
  bool Start(const GameOptions& options, std::string* error);
  // The quitting flow; safe to call more than once.
  void Shutdown();

  // The game-server base URL in use.
  const std::string& serverUrl() const { return serverUrl_; }
  bool embedded() const { return server_ != nullptr; }

  // The first wave has been readied (the battle left its initial state).
  static bool FirstWaveReadied();
  // The player's records as a save carries them: {"user":…,"unit_card":…,"time":…}; null
  // members while the records are not loaded.
  static std::string ExportJson();
  // One fixed 1/60 s frame of a run without a window. An exchange under way is first given up
  // to NETWORK_WAIT_MS of real time to finish (setting "headless_network_wait_ms"), so that it
  // lasts one frame however fast the frames run: the same run gives the same frames.
  static void HeadlessFrame();
  static constexpr int NETWORK_WAIT_MS = 1000;
  // Longest wait for saves under way when quitting, in real seconds.
  static constexpr double SAVE_FLUSH_SECONDS = 5.0;

 private:
  std::unique_ptr<server::GameServer> server_;
  std::string serverUrl_;
  std::string exportFile_;
  bool started_ = false;
  bool shutDown_ = false;
};

// The origin ("http://host:port") of a URL, or empty when it is not an http(s) URL.
std::string OriginOf(const std::string& url);
