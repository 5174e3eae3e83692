#include "server/game_server.h"

#include <algorithm>
#include <filesystem>

#include "server/api/http_server.h"
#include "server/api/metrics.h"
#include "server/core/assets_path.h"
#include "server/core/server_core.h"
#include "server/core/server_log.h"
#include "server/maintenance.h"
#include "server/store/store.h"

namespace server {

struct GameServer::Impl {
  GameServerOptions options;
  std::unique_ptr<Store> store;
  std::unique_ptr<ServerCore> core;
  std::unique_ptr<HttpServer> http;
  std::unique_ptr<Maintenance> maintenance;
  int port = 0;
  bool tls = false;

  std::string StoreMetrics() const {
    Store::Stats st = store->stats();
    return Metrics::Counter("velmora_store_transactions_total", "Write transactions committed.",
                            st.transactions) +
           Metrics::Counter("velmora_store_writes_total",
                            "Writes committed (several share a transaction).", st.writes);
  }
};

GameServer::GameServer(GameServerOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
}

GameServer::~GameServer() {
  Stop();
}

bool GameServer::Start(std::string* error) {
  Impl& m = *impl_;
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    m.maintenance.reset();
    m.http.reset();
    m.core.reset();
    m.store.reset();
    return false;
  };
  if (m.http) return fail("already started");
  StoreOptions so;
  so.maxReaders = std::max(8, std::min(64, m.options.threads));
  std::string storeError;
  m.store = Store::OpenAt({m.options.dataDir, m.options.dbUrl}, so, &storeError);
  if (!m.store) return fail(storeError);
  m.core = std::make_unique<ServerCore>(*m.store, m.options.core);

  std::string assets = m.options.assetsDir.empty() ? FindAssetsDir() : m.options.assetsDir;
  Outcome first = m.core->balance().PublishDefault(
      (std::filesystem::path(assets) / "spec" / "balance.json").string());
  if (!first.ok()) return fail(first.msg);

  HttpServerOptions ho;
  ho.host = m.options.host;
  ho.port = m.options.port;
  ho.tlsCert = m.options.tlsCert;
  ho.tlsKey = m.options.tlsKey;
  ho.threads = m.options.threads;
  ho.eventThreads = m.options.eventThreads;
  ho.accessLog = m.options.accessLog;
  ho.limits = m.options.limits;
  ho.extraMetrics = [&m] { return m.StoreMetrics(); };
  m.http = std::make_unique<HttpServer>(*m.core, std::move(ho));
  std::string httpError;
  if (!m.http->Start(&httpError)) return fail(httpError);
  m.port = m.http->port();
  m.tls = m.http->tls();
  Maintenance::Schedule schedule;
  schedule.sessions = std::chrono::minutes(std::max(1, m.options.core.sessionPruneMinutes));
  schedule.releaseMemory = m.options.releaseMemory;
  m.maintenance = std::make_unique<Maintenance>(*m.core, *m.store, schedule);
  ServerLog::Info(std::string("serving ") + (m.tls ? "https" : "http") + " on " + m.options.host +
                  ":" + std::to_string(m.port) + " with " + m.store->description());
  return true;
}

void GameServer::Stop() {
  Impl& m = *impl_;
  if (!m.http) return;
  m.maintenance.reset();
  m.http->Stop();
  m.http.reset();
  m.core.reset();
  m.store.reset();
}

bool GameServer::running() const {
  return impl_->http && impl_->http->running();
}

int GameServer::port() const {
  return impl_->port;
}

std::string GameServer::baseUrl() const {
  std::string host = impl_->options.host;
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return std::string(impl_->tls ? "https://" : "http://") + host + ":" + std::to_string(port()) +
         kBasePath;
}

ServerCore& GameServer::core() {
  return *impl_->core;
}

}  // namespace server
