#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace server {

class ServerCore;

// What the transport lets one client make it hold, and for how long. Whatever a limit refuses
// is counted in GET /metrics (velmora_refused_total{reason}).
struct HttpLimits {
  size_t maxHeaderBytes = 16 * 1024;         // request line and headers (431 beyond)
  size_t maxBodyBytes = 1024 * 1024;         // the body of a signed-in call (413 beyond)
  size_t maxAnonymousBodyBytes = 16 * 1024;  // the body of a call without a token (413 beyond)
  // Bodies being received or answered, all connections together (503 beyond).
  size_t maxBodyBytesInFlight = 64 * 1024 * 1024;
  int maxConnections = 10000;
  int maxConnectionsPerAddress = 256;
  int headerTimeoutMs = 10000;  // a new connection's first request line and headers
  int bodyTimeoutMs = 30000;    // a body, from the end of its headers
  int idleTimeoutSeconds = 60;  // a connection on which nothing arrives or leaves
};

struct HttpServerOptions {
  std::string host = "127.0.0.1";
  int port = 7350;      // 0: any free port (see HttpServer::port)
  std::string tlsCert;  // both set: HTTPS
  std::string tlsKey;
  int threads = 32;       // requests worked on at the same time
  int eventThreads = 2;   // threads reading and writing the connections
  bool accessLog = true;  // one log line per request
  HttpLimits limits;
  // Lines the program adds to GET /metrics (its store's counters and the like).
  std::function<std::string()> extraMetrics;
};

// The HTTP transport: the game-server endpoints under the base path, the balance documents,
// the health check and the metrics, over the server's logic. Connections are read and written
// by a few event threads; requests are answered on a pool of worker threads; a request whose
// answer waits for the store (a save waiting for its commit) holds neither.
class HttpServer {
 public:
  static constexpr const char* kBasePath = "/tallowmere/";

  HttpServer(ServerCore& core, HttpServerOptions options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds the address and starts serving on its own threads.
  bool Start(std::string* error);
  // Stops accepting, finishes the requests under way and closes every connection.
  void Stop();

  bool running() const;
  bool tls() const;
  int port() const;  // the bound port once started

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
