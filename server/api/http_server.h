#pragma once

#include <functional>
#include <memory>
#include <string>

namespace server {

class ServerCore;

struct HttpServerOptions {
  std::string host = "127.0.0.1";
  int port = 7350;      // 0: any free port (see HttpServer::port)
  std::string tlsCert;  // both set: HTTPS
  std::string tlsKey;
  int threads = 256;      // requests served at the same time
  bool accessLog = true;  // one log line per request
  // Lines the program adds to GET /metrics (its store's counters and the like).
  std::function<std::string()> extraMetrics;
};

// The HTTP transport: the game-server endpoints under the base path, the balance documents,
// the health check and the metrics, over the server's logic.
class HttpServer {
 public:
  static constexpr const char* kBasePath = "/tallowmere/";

  HttpServer(ServerCore& core, HttpServerOptions options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds the address and starts serving on its own threads.
  bool Start(std::string* error);
  // Stops accepting and finishes the requests under way.
  void Stop();

  bool running() const;
  bool tls() const;
  int port() const;  // the bound port once started

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
