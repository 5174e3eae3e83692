/*
 * Brings one run of the game up and takes it down again. Start settles the data folder, then the
 * server address, then the settings that carry both addresses, and loads the first scene last,
 * because the later steps read what the earlier ones set. Shutdown runs the other way: pause, let
 * saves finish, send the quit notice, export, cancel what is left, and stop the embedded server at
 * the end so that it can still answer those saves. The started_ and shutDown_ flags let the
 * teardown run once, and only after a complete start.
 */
#include "client/game_session.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>

#include "content/audio/sounds.h"
#include "content/scenes/scenes.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings.h"
#include "engine/json/json.h"
#include "engine/net/http_client.h"
#include "engine/storage/preference_store.h"
#include "game/app/string_const.h"
#include "game/battle/battle_controller.h"
#include "game/battle/in_game_manager.h"
#include "game/data/data_manager.h"
#include "server/game_server.h"

namespace {

// The player's records as one document, each exactly as its save entry carries it.
struct ExportDocument {
  std::optional<UserData> user;
  std::optional<UnitCardData> unit_card;
  std::optional<TimeData> time;
  template <class V>
  void Fields(V& v) {
    v("user", user);
    v("unit_card", unit_card);
    v("time", time);
  }
};

}  // namespace

std::string OriginOf(const std::string& url) {
  // In an http URL the separator sits at index 4, so the search for the path starts at 7, past
  // both slashes. Without a path, find gives npos and substr keeps the whole text.
  size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  std::string s = url.substr(0, scheme);
  if (s != "http" && s != "https") return {};
  size_t path = url.find('/', scheme + 3);
  std::string origin = url.substr(0, path);
  return origin.size() > scheme + 3 ? origin : std::string();
}

GameSession::GameSession() = default;

GameSession::~GameSession() {
  Shutdown();
}

bool GameSession::Start(const GameOptions& options, std::string* error) {
  if (!options.dataDir.empty()) {
    // With an error_code the call reports failure instead of throwing, and a folder that already
    // exists is not an error.
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
      *error = "cannot make the data folder " + options.dataDir + ": " + ec.message();
      return false;
    }
    engine::Settings::SetDataDir(options.dataDir);
  }
  engine::PreferenceStore::ResetDefault();
  exportFile_ = options.exportFile;

  // Where the game server is: named, or started here on a free loopback port.
  if (options.server.empty()) {
    server::GameServerOptions so;
    so.host = "127.0.0.1";
    // Port 0 lets the system pick a free port, so the real address is known only after Start and
    // is read from baseUrl().
    so.port = 0;
    so.dataDir = engine::Settings::DataDir();
    so.assetsDir = engine::Resources::AssetsPath();
    so.threads = 8;
    so.accessLog = false;
    server_ = std::make_unique<server::GameServer>(so);
    std::string why;
    if (!server_->Start(&why)) {
      *error = "the embedded game server did not start: " + why;
      // Dropped so that embedded() answers false after a failed start.
      server_.reset();
      return false;
    }
    serverUrl_ = server_->baseUrl();
  } else {
    serverUrl_ = options.server;
    if (!serverUrl_.ends_with("/")) serverUrl_ += "/";
  }
  std::string origin = OriginOf(serverUrl_);
  if (origin.empty()) {
    *error = "the game server address is not an http(s) address: " + serverUrl_;
    return false;
  }
  std::string cdn =
      options.cdn.empty() ? origin + "/tallowmere/dev/tallowmere-spec-{0}.json" : options.cdn;
  // The default template is joined as plain text, so its {0} stays in place and passes the same
  // check as a named one.
  if (OriginOf(cdn).empty() || cdn.find("{0}") == std::string::npos) {
    *error = "the balance document address must be an http(s) address holding {0}: " + cdn;
    return false;
  }
  // Both overrides come before the reload and the first scene, so that whatever reads the
  // addresses from there on gets those of this run.
  engine::Settings::Override("server_dev", serverUrl_);
  engine::Settings::Override("cdn_dev", cdn);
  StringConst::Reload();

  engine::Application::Reset();
  // The optional is tested, not its number, so a seed of 0 counts as given.
  engine::Random::InitState(options.seed ? *options.seed : std::random_device{}());
  content::RegisterSounds();
  content::RegisterGameScenes();
  engine::SceneManager::LoadScene(0);
  started_ = true;
  return true;
}

bool GameSession::FirstWaveReadied() {
  BattleController* battle = InGameManager::Battle();
  return battle && battle->State() != eBattleState::None;
}

std::string GameSession::ExportJson() {
  ExportDocument doc;
  DataManager* data = DataManager::Instance();
  if (data && data->IsDataLoaded()) {
    data->RefreshUserData();
    if (data->UserData()) doc.user = *data->UserData();
    if (data->UnitCard()) doc.unit_card = *data->UnitCard();
    if (data->UserTimeData()) doc.time = *data->UserTimeData();
  }
  return engine::json::ToJson(doc);
}

void GameSession::HeadlessFrame() {
  // Read once, on the first call; a later change of the setting has no effect in this process.
  static const int waitMs = engine::Settings::GetInt("headless_network_wait_ms", NETWORK_WAIT_MS);
  if (engine::HttpClient::InFlight() > 0) engine::HttpClient::Settle(waitMs);
  engine::Application::Step(engine::Application::kHeadlessFrameSeconds);
}

void GameSession::Shutdown() {
  if (!started_ || shutDown_) return;
  shutDown_ = true;
  // As a phone does: the application goes to the background first, which saves everything.
  engine::Application::SetPaused(true);
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(SAVE_FLUSH_SECONDS);
  // The deadline is checked between frames and a frame may itself wait for the network: with a
  // 1000 ms wait, a frame begun at 4.9 s can end near 5.9 s.
  while (engine::HttpClient::InFlight() > 0 && std::chrono::steady_clock::now() < until)
    HeadlessFrame();
  engine::Application::NotifyQuitting();
  if (!exportFile_.empty()) {
    // The records come from the live DataManager, so they are read before Application::Reset.
    std::string text = ExportJson() + "\n";
    std::string why;
    if (!engine::WriteFileAtomically(exportFile_, text, &why))
      engine::Log::Error("Cannot write the export {}: {}", exportFile_, why);
  }
  engine::HttpClient::CancelAll();
  engine::Application::Reset();
  if (server_) server_->Stop();
  server_.reset();
}
