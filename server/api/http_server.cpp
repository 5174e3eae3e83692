#include "server/api/http_server.h"

#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "server/api/api_routes.h"
#include "server/api/api_support.h"
#include "server/api/content_api.h"
#include "server/api/metrics.h"
#include "server/core/server_core.h"
#include "server/core/server_log.h"

namespace server {
namespace {

constexpr size_t kMaxBody = 1024 * 1024;
constexpr const char* kTooLarge = "the request body is larger than 1 MiB";
constexpr const char* kContentPattern = R"(/tallowmere/dev/tallowmere-spec-(\d{1,9})\.json)";
constexpr const char* kContentPath = "/tallowmere/dev/tallowmere-spec-{0}.json";

// httplib serves a request on one thread from routing to the log call, so the start time and
// the caller can travel in thread-local slots.
struct RequestTrace {
  bool started = false;
  std::chrono::steady_clock::time_point start;
  int uid = 0;
};
thread_local RequestTrace tTrace;

void Send(httplib::Response& res, ApiResponse&& api) {
  res.status = api.status;
  res.set_content(std::move(api.body), api.contentType.c_str());
  tTrace.uid = api.uid;
}

}  // namespace

struct HttpServer::Impl {
  ServerCore& core;
  HttpServerOptions options;
  std::unique_ptr<httplib::Server> http;
  ApiRoutes routes;
  Metrics metrics;
  std::thread thread;
  int port = 0;
  bool tls = false;
  int listenSocket = -1;

  Impl(ServerCore& c, HttpServerOptions o) : core(c), options(std::move(o)) {}

  // The label a request is counted under: its path when we serve it, else a constant, so that
  // strangers cannot grow the table.
  std::string_view MetricPath(const httplib::Request& req) const {
    std::string_view path = req.path;
    std::string_view base = kBasePath;
    if (path.substr(0, base.size()) == base && routes.Find(path.substr(base.size()))) return path;
    if (path == "/healthz" || path == "/metrics") return path;
    if (req.matches.size() > 1) return kContentPath;
    return "other";
  }

  void Log(const httplib::Request& req, const httplib::Response& res) {
    double seconds = 0;
    if (tTrace.started)
      seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - tTrace.start).count();
    metrics.Record(MetricPath(req), res.status, seconds);
    if (options.accessLog && ServerLog::Enabled(LogLevel::Info)) {
      char ms[32];
      std::snprintf(ms, sizeof ms, "%.2f", seconds * 1000.0);
      // The path only, never the query or the headers: they could carry a token.
      std::string line = "access " + req.method + " " + req.path + " " +
                         std::to_string(res.status) + " " + ms +
                         "ms uid=" + (tTrace.uid ? std::to_string(tTrace.uid) : std::string("-"));
      ServerLog::Info(line);
    }
    tTrace = RequestTrace{};
  }

  void Install() {
    AddVersionApi(routes, core);
    AddAuthApi(routes, core);
    AddUsersApi(routes, core);
    AddRankingsApi(routes, core);
    AddPostBoxApi(routes, core);
    AddLogsApi(routes, core);

    httplib::Server& s = *http;
    int threads = options.threads > 0 ? options.threads : 1;
    s.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    s.set_payload_max_length(kMaxBody);
    s.set_tcp_nodelay(true);
    s.set_keep_alive_max_count(100000);
    s.set_read_timeout(10);
    s.set_write_timeout(10);

    // SO_REUSEADDR lets a restarted server take its port back at once; unlike the library's
    // default (SO_REUSEPORT) it never lets a second server share the port unnoticed.
    s.set_socket_options([this](socket_t sock) {
      int yes = 1;
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
      listenSocket = sock;
    });

    s.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
      tTrace.started = true;
      tTrace.start = std::chrono::steady_clock::now();
      tTrace.uid = 0;
      return httplib::Server::HandlerResponse::Unhandled;
    });
    for (const auto& [path, endpoint] : routes.all()) {
      const Endpoint* e = &endpoint;
      // The body is read here rather than by httplib, which limits only bodies that announce
      // their length: a chunked one must not grow past the limit either.
      s.Post(std::string(kBasePath) + path, [e](const httplib::Request& req, httplib::Response& res,
                                                const httplib::ContentReader& reader) {
        std::string body;
        bool tooLarge = false;
        bool read = reader([&](const char* data, size_t len) {
          if (body.size() + len > kMaxBody) {
            tooLarge = true;
            return false;
          }
          body.append(data, len);
          return true;
        });
        if (!read || tooLarge) {
          int status = tooLarge || res.status == 413 ? 413 : 400;
          res.status = status;
          res.set_header("Connection", "close");  // the rest of the body is never read
          res.set_content(
              Envelope(status, status == 413 ? kTooLarge : "the request body cannot be read"),
              "application/json");
          return;
        }
        ApiRequest api;
        api.body = body;
        auto auth = req.headers.find("Authorization");
        if (auth != req.headers.end()) api.authorization = auth->second;
        Send(res, (*e)(api));
      });
    }
    s.Get(kContentPattern, [this](const httplib::Request& req, httplib::Response& res) {
      Send(res, BalanceDocumentReply(core, req.matches[1].str()));
    });
    s.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
      Send(res, HealthReply(core));
    });
    s.Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
      std::string extra = options.extraMetrics ? options.extraMetrics() : std::string();
      res.set_content(metrics.Text(extra), "text/plain; version=0.0.4");
    });
    // Answers that httplib makes itself (unknown path, body too large) get the same envelope
    // as ours; ours already carry a body.
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
      if (!res.body.empty()) return;
      const char* msg = res.status == 413   ? kTooLarge
                        : res.status == 404 ? "no such endpoint"
                                            : "the request cannot be served";
      res.set_content(Envelope(res.status, msg), "application/json");
    });
    s.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
          ServerLog::Error("a request handler failed unexpectedly");
          res.status = 500;
          res.set_content(Envelope(500, "internal error"), "application/json");
        });
    s.set_logger(
        [this](const httplib::Request& req, const httplib::Response& res) { Log(req, res); });
  }
};

HttpServer::HttpServer(ServerCore& core, HttpServerOptions options)
    : impl_(std::make_unique<Impl>(core, std::move(options))) {}

HttpServer::~HttpServer() {
  Stop();
}

bool HttpServer::Start(std::string* error) {
  Impl& m = *impl_;
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    m.http.reset();
    return false;
  };
  if (m.http) return fail("already started");
  if (!m.options.tlsCert.empty() || !m.options.tlsKey.empty()) {
    if (m.options.tlsCert.empty() || m.options.tlsKey.empty())
      return fail("HTTPS needs both a certificate and a key");
    auto ssl =
        std::make_unique<httplib::SSLServer>(m.options.tlsCert.c_str(), m.options.tlsKey.c_str());
    if (!ssl->is_valid())
      return fail("cannot load the certificate " + m.options.tlsCert + " or its key");
    m.http = std::move(ssl);
    m.tls = true;
  } else {
    m.http = std::make_unique<httplib::Server>();
  }
  m.Install();
  // A client that hangs up while its answer is written must not end the process.
  struct sigaction old {};
  if (sigaction(SIGPIPE, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);

  if (m.options.port == 0)
    m.port = m.http->bind_to_any_port(m.options.host);
  else
    m.port = m.http->bind_to_port(m.options.host, m.options.port) ? m.options.port : -1;
  if (m.port <= 0)
    return fail("cannot listen on " + m.options.host + ":" + std::to_string(m.options.port));
  // The library listens with a backlog of 5, which drops connections when a crowd of players
  // connects at once; widen it on the bound socket.
  if (m.listenSocket >= 0) ::listen(m.listenSocket, SOMAXCONN);
  auto ended = std::make_shared<std::atomic<bool>>(false);
  m.thread = std::thread([&m, ended] {
    m.http->listen_after_bind();
    *ended = true;
  });
  while (!m.http->is_running() && !*ended)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (*ended) {
    m.thread.join();
    return fail("the server stopped as soon as it started");
  }
  return true;
}

void HttpServer::Stop() {
  Impl& m = *impl_;
  if (!m.http) return;
  m.http->stop();
  if (m.thread.joinable()) m.thread.join();
  m.http.reset();
}

bool HttpServer::running() const {
  return impl_->http && impl_->http->is_running();
}

bool HttpServer::tls() const {
  return impl_->tls;
}

int HttpServer::port() const {
  return impl_->port;
}

}  // namespace server
