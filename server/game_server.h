#pragma once

#include <memory>
#include <string>

#include "server/api/http_server.h"
#include "server/core/core_context.h"

namespace server {

class ServerCore;

struct GameServerOptions {
  std::string host = "127.0.0.1";
  int port = 7350;      // 0: any free port (see GameServer::port)
  std::string dataDir;  // the SQLite file velmora.db lives here unless dbUrl is set
  std::string dbUrl;    // postgresql://… to use PostgreSQL
  std::string tlsCert;  // both set: HTTPS
  std::string tlsKey;
  std::string assetsDir;  // where spec/balance.json, the first balance document, is found
  int threads = 32;       // requests worked on at the same time
  int eventThreads = 2;   // threads reading and writing the connections
  bool accessLog = true;  // one log line per request
  HttpLimits limits;      // what one client can make the server hold, and for how long
  // Give the memory that bursts of requests leave free back to the system now and then (for a
  // server process of its own; a program embedding the server has its own allocation habits).
  bool releaseMemory = false;
  CoreOptions core;
};

// The game server and the content server on one port. Everything it keeps lives in the store,
// so several servers can share one PostgreSQL database.
class GameServer {
 public:
  static constexpr const char* kBasePath = HttpServer::kBasePath;

  explicit GameServer(GameServerOptions options);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Opens the store (bringing its schema up to date and publishing the first balance document
  // into a fresh one), binds the address and starts serving on its own threads.
  bool Start(std::string* error);
  // Stops accepting, finishes the requests under way and closes the store.
  void Stop();

  bool running() const;
  int port() const;             // the bound port once started
  std::string baseUrl() const;  // "http://127.0.0.1:PORT/tallowmere/"
  ServerCore& core();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
