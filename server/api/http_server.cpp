#include "server/api/http_server.h"

#include <fcntl.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/json/value.h"
#include "server/api/api_routes.h"
#include "server/api/api_support.h"
#include "server/api/connection_table.h"
#include "server/api/content_api.h"
#include "server/api/metrics.h"
#include "server/api/worker_pool.h"
#include "server/core/server_core.h"
#include "server/core/server_log.h"
#include "server/core/session_token.h"

namespace server {
namespace {

using Clock = std::chrono::steady_clock;
using Phase = ConnectionTable::Phase;

constexpr std::string_view kContentPrefix = "/tallowmere/dev/tallowmere-spec-";
constexpr std::string_view kContentSuffix = ".json";
constexpr std::string_view kContentLabel = "/tallowmere/dev/tallowmere-spec-{0}.json";

bool ReadWholeFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  *out = ss.str();
  return !out->empty();
}

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The game sends JSON bodies; a body announced as anything else (a form, a file upload) is not
// read.
bool IsJson(std::string_view contentType) {
  std::string_view media = TrimSpace(contentType.substr(0, contentType.find(';')));
  return engine::json::EqualsIgnoreCase(media, "application/json");
}

// A token as this server mints them: 64 hex digits. Only a call that carries one may send a
// body larger than an anonymous one.
bool LooksLikeToken(std::string_view t) {
  if (t.size() != 64) return false;
  for (char c : t)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

// The digits of a balance document's path, or empty.
std::string_view ContentVersion(std::string_view path) {
  if (path.size() <= kContentPrefix.size() + kContentSuffix.size() ||
      path.substr(0, kContentPrefix.size()) != kContentPrefix ||
      path.substr(path.size() - kContentSuffix.size()) != kContentSuffix)
    return {};
  std::string_view digits = path.substr(
      kContentPrefix.size(), path.size() - kContentPrefix.size() - kContentSuffix.size());
  if (digits.size() > 9) return {};
  for (char c : digits)
    if (c < '0' || c > '9') return {};
  return digits;
}

// What the headers say about the body's framing and type.
struct HeadFacts {
  int contentLengths = 0;
  int transferEncodings = 0;
  bool chunkedOnly = true;  // every Transfer-Encoding is exactly "chunked"
  bool hasContentLength = false;
  uint64_t contentLength = 0;
  bool contentLengthValid = true;
  bool hasContentType = false;
  bool json = false;
  std::string authorization;
};

MHD_Result CollectHead(void* cls, MHD_ValueKind, const char* key, size_t keySize, const char* value,
                       size_t valueSize) {
  auto& f = *static_cast<HeadFacts*>(cls);
  std::string_view k(key, keySize);
  std::string_view v = value ? std::string_view(value, valueSize) : std::string_view();
  if (engine::json::EqualsIgnoreCase(k, "Content-Length")) {
    ++f.contentLengths;
    f.hasContentLength = true;
    v = TrimSpace(v);
    uint64_t n = 0;
    f.contentLengthValid = !v.empty() && v.size() <= 18;
    for (char c : v) {
      if (c < '0' || c > '9') f.contentLengthValid = false;
      n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    f.contentLength = n;
  } else if (engine::json::EqualsIgnoreCase(k, "Transfer-Encoding")) {
    ++f.transferEncodings;
    if (!engine::json::EqualsIgnoreCase(TrimSpace(v), "chunked")) f.chunkedOnly = false;
  } else if (engine::json::EqualsIgnoreCase(k, "Content-Type")) {
    f.hasContentType = true;
    f.json = IsJson(v);
  } else if (engine::json::EqualsIgnoreCase(k, "Authorization") && f.authorization.empty()) {
    f.authorization.assign(v);
  }
  return MHD_YES;
}

enum class Kind { Api, Content, Health, Metrics };

}  // namespace

struct HttpServer::Impl {
  // One HTTP request, from the end of its head to the end of its answer.
  struct Request {
    Impl* server = nullptr;
    MHD_Connection* conn = nullptr;
    ConnectionTable::Entry* entry = nullptr;
    Clock::time_point start;
    Kind kind = Kind::Api;
    const Endpoint* endpoint = nullptr;
    std::string_view label;  // the path the metrics count it under
    std::string logMethod, logPath;
    std::string authorization;
    std::string contentVersion;
    std::string body;
    size_t bodyLimit = 0;
    size_t counted = 0;  // bytes of body counted as in flight
    bool dispatched = false;
    bool queued = false;  // the answer was handed to the transport
    // An answer decided before the body has arrived (a refusal, no such path): the body is read
    // and dropped, then this is the answer, and the connection can carry the next request.
    int early = 0;
    std::string earlyMsg;
    uint64_t dropped = 0;
    // Between the worker and whoever answers (the worker itself, or the store's thread).
    std::mutex mutex;
    bool working = false;
    bool ready = false;
    ApiResponse response;

    ~Request() { ReleaseBody(); }
    void ReleaseBody() {
      if (counted) server->bodyBytes.fetch_sub(counted);
      counted = 0;
      std::string().swap(body);
    }
  };

  ServerCore& core;
  HttpServerOptions options;
  ApiRoutes routes;
  Metrics metrics;
  std::unique_ptr<ConnectionTable> connections;
  std::unique_ptr<WorkerPool> workers;
  MHD_Daemon* daemon = nullptr;
  int listenFd = -1;
  int port = 0;
  bool tls = false;
  bool ipv6 = false;
  std::string certPem, keyPem;
  std::atomic<size_t> bodyBytes{0};
  // Requests handed to a worker and not yet given back to the transport; Stop waits for them.
  std::mutex pendingMutex;
  std::condition_variable pendingCv;
  int pending = 0;

  Impl(ServerCore& c, HttpServerOptions o) : core(c), options(std::move(o)) {}

  Refusals& refusals() { return core.context().refusals(); }

  // ---- answers

  MHD_Result Queue(Request& r, int status, std::string body, const std::string& contentType,
                   bool close, int uid) {
    r.response.body = std::move(body);
    MHD_Response* resp = MHD_create_response_from_buffer(
        r.response.body.size(), r.response.body.data(), MHD_RESPMEM_PERSISTENT);
    if (!resp) return MHD_NO;
    MHD_add_response_header(resp, MHD_HTTP_HEADER_CONTENT_TYPE, contentType.c_str());
    // A refused request's body is never read: the connection cannot carry another request.
    if (close) MHD_add_response_header(resp, MHD_HTTP_HEADER_CONNECTION, "close");
    MHD_Result ok = MHD_queue_response(r.conn, static_cast<unsigned>(status), resp);
    MHD_destroy_response(resp);
    r.queued = true;
    Record(r, status, uid);
    return ok;
  }

  // Answers at once and closes the connection: for heads whose framing cannot be trusted.
  MHD_Result Refuse(Request& r, int status, const char* reason, std::string_view msg) {
    refusals().Count(reason);
    return Queue(r, status, Envelope(status, msg), "application/json", true, 0);
  }

  // Refuses once the body has arrived, reading the rest of it without keeping it: a client
  // still sending when a connection closes would lose the answer. A body larger than
  // kMaxDropped is refused at once instead.
  static constexpr uint64_t kMaxDropped = 8 * 1024 * 1024;
  MHD_Result RefuseAfterBody(Request& r, int status, const char* reason, std::string msg) {
    r.ReleaseBody();
    if (r.dropped > kMaxDropped) return Refuse(r, status, reason, msg);
    if (reason) refusals().Count(reason);
    r.early = status;
    r.earlyMsg = std::move(msg);
    return MHD_YES;
  }

  void Record(const Request& r, int status, int uid) {
    double seconds = std::chrono::duration<double>(Clock::now() - r.start).count();
    metrics.Record(r.label.empty() ? std::string_view("other") : r.label, status, seconds);
    if (!options.accessLog || !ServerLog::Enabled(LogLevel::Info)) return;
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.2f", seconds * 1000.0);
    // The path only, never the query or the headers: they could carry a token.
    ServerLog::Info("access " + r.logMethod + " " + r.logPath + " " + std::to_string(status) + " " +
                    ms + "ms uid=" + (uid ? std::to_string(uid) : std::string("-")));
  }

  // ---- the request's head: framing, route, type and size, before any of the body is read

  MHD_Result Head(Request& r, const char* url, const char* method) {
    const HttpLimits& lim = options.limits;
    r.logMethod = LogSafe(method, 24);
    r.logPath = LogSafe(url);
    const MHD_ConnectionInfo* size =
        MHD_get_connection_info(r.conn, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
    if (size && size->header_size > lim.maxHeaderBytes)
      return Refuse(
          r, MHD_HTTP_REQUEST_HEADER_FIELDS_TOO_LARGE, "header_too_large",
          "the request headers are larger than " + std::to_string(lim.maxHeaderBytes) + " bytes");
    HeadFacts f;
    MHD_get_connection_values_n(r.conn, MHD_HEADER_KIND, CollectHead, &f);
    // One way of telling the body's length, or the next request on the connection would start
    // where a proxy in front of us and we disagree.
    if (f.contentLengths > 1 || f.transferEncodings > 1 ||
        (f.contentLengths && f.transferEncodings) || !f.chunkedOnly || !f.contentLengthValid)
      return Refuse(r, MHD_HTTP_BAD_REQUEST, "framing",
                    "the request gives its length more than once, in conflicting ways or in an "
                    "unknown encoding");

    std::string_view path = url, m = method;
    std::string_view base = kBasePath;
    bool get = m == "GET" || m == "HEAD";
    bool found = false;
    if (m == "POST" && path.substr(0, base.size()) == base) {
      if (const Endpoint* e = routes.Find(path.substr(base.size()))) {
        found = true;
        r.kind = Kind::Api;
        r.endpoint = e;
        r.label = path;
      }
    } else if (get && path == "/healthz") {
      found = true;
      r.kind = Kind::Health;
      r.label = "/healthz";
    } else if (get && path == "/metrics") {
      found = true;
      r.kind = Kind::Metrics;
      r.label = "/metrics";
    } else if (std::string_view v = ContentVersion(path); get && !v.empty()) {
      found = true;
      r.kind = Kind::Content;
      r.contentVersion = v;
      r.label = kContentLabel;
    }
    if (f.hasContentLength) r.dropped = f.contentLength;  // what refusing would cost to read
    if (!found) return RefuseAfterBody(r, MHD_HTTP_NOT_FOUND, nullptr, "no such endpoint");
    if (r.kind == Kind::Api) {
      if (f.hasContentType && !f.json)
        return RefuseAfterBody(r, MHD_HTTP_UNSUPPORTED_MEDIA_TYPE, "content_type",
                               "the request body must be application/json");
      r.authorization = std::move(f.authorization);
      r.bodyLimit = r.endpoint->signedIn && LooksLikeToken(BearerToken(r.authorization))
                        ? lim.maxBodyBytes
                        : lim.maxAnonymousBodyBytes;
    } else {
      r.bodyLimit = lim.maxAnonymousBodyBytes;
    }
    connections->Enter(r.entry, Phase::Body);
    if (f.hasContentLength && f.contentLength > r.bodyLimit) return TooLarge(r);
    r.dropped = 0;
    if (f.hasContentLength) r.body.reserve(static_cast<size_t>(f.contentLength));
    return MHD_YES;
  }

  MHD_Result TooLarge(Request& r) {
    return RefuseAfterBody(
        r, MHD_HTTP_CONTENT_TOO_LARGE, "body_too_large",
        "the request body is larger than " + std::to_string(r.bodyLimit) + " bytes");
  }

  MHD_Result Body(Request& r, const char* data, size_t n) {
    if (r.early) {
      r.dropped += n;
      if (r.dropped > kMaxDropped) return Refuse(r, r.early, "body_dropped", r.earlyMsg);
      return MHD_YES;
    }
    if (r.body.size() + n > r.bodyLimit) {
      r.dropped = r.body.size() + n;
      return TooLarge(r);
    }
    size_t total = bodyBytes.fetch_add(n) + n;
    r.counted += n;
    if (total > options.limits.maxBodyBytesInFlight) {
      r.dropped = r.body.size() + n;
      return RefuseAfterBody(r, MHD_HTTP_SERVICE_UNAVAILABLE, "bodies_in_flight",
                             "the server is busy; try again shortly");
    }
    r.body.append(data, n);
    return MHD_YES;
  }

  // ---- answering on a worker

  void Dispatch(Request& r) {
    r.dispatched = true;
    r.working = true;
    connections->Enter(r.entry, Phase::Working);
    {
      std::lock_guard lock(pendingMutex);
      ++pending;
    }
    MHD_suspend_connection(r.conn);
    workers->Post([this, &r] { Work(r); });
  }

  void Work(Request& r) {
    auto answer = [this, &r](ApiResponse resp) { Answered(r, std::move(resp)); };
    switch (r.kind) {
      case Kind::Api: {
        ApiRequest api;
        api.body = r.body;
        api.authorization = r.authorization;
        if (r.entry) api.peer = r.entry->peer;
        r.endpoint->handle(api, answer);
        break;
      }
      case Kind::Content:
        answer(BalanceDocumentReply(core, r.contentVersion));
        break;
      case Kind::Health:
        answer(HealthReply(core));
        break;
      case Kind::Metrics: {
        ApiResponse out;
        out.contentType = "text/plain; version=0.0.4";
        out.body = metrics.Text((options.extraMetrics ? options.extraMetrics() : std::string()) +
                                RefusalMetrics());
        answer(std::move(out));
        break;
      }
    }
    // The body is read: its memory goes back before the answer perhaps waits for the store.
    r.ReleaseBody();
    bool resume = false;
    {
      std::lock_guard lock(r.mutex);
      r.working = false;
      resume = r.ready;
    }
    if (resume) Resume(r.conn);
  }

  void Answered(Request& r, ApiResponse resp) {
    bool resume = false;
    MHD_Connection* conn = r.conn;
    {
      std::lock_guard lock(r.mutex);
      r.response = std::move(resp);
      r.ready = true;
      resume = !r.working;
    }
    // Once resumed, the request may be answered and freed at once: r is not touched again.
    if (resume) Resume(conn);
  }

  void Resume(MHD_Connection* conn) {
    MHD_resume_connection(conn);
    std::lock_guard lock(pendingMutex);
    if (--pending == 0) pendingCv.notify_all();
  }

  std::string RefusalMetrics() {
    std::string out =
        "# HELP velmora_refused_total Requests and connections refused by a limit, by reason.\n"
        "# TYPE velmora_refused_total counter\n";
    for (const auto& [reason, n] : refusals().All())
      out += "velmora_refused_total{reason=\"" + reason + "\"} " + std::to_string(n) + "\n";
    return out;
  }

  // ---- the transport's call-backs

  static MHD_Result OnAccept(void* cls, const sockaddr* addr, socklen_t len) {
    return static_cast<Impl*>(cls)->connections->Admit(addr, len) ? MHD_YES : MHD_NO;
  }

  static void OnConnection(void* cls, MHD_Connection* conn, void** socketContext,
                           MHD_ConnectionNotificationCode code) {
    Impl& m = *static_cast<Impl*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
      const MHD_ConnectionInfo* fd =
          MHD_get_connection_info(conn, MHD_CONNECTION_INFO_CONNECTION_FD);
      const MHD_ConnectionInfo* addr =
          MHD_get_connection_info(conn, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
      const sockaddr* sa = addr ? addr->client_addr : nullptr;
      socklen_t len = sa && sa->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
      *socketContext = m.connections->Opened(fd ? fd->connect_fd : -1, sa, len);
    } else if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
      auto* e = static_cast<ConnectionTable::Entry*>(*socketContext);
      // A head that began and never reached us: the transport refused it itself (malformed,
      // or larger than a connection's memory), or it was cut off.
      bool headPending = e && e->headPending;
      if (m.connections->Closed(e) == false && headPending) m.refusals().Count("head_rejected");
      *socketContext = nullptr;
    }
  }

  static ConnectionTable::Entry* EntryOf(MHD_Connection* conn) {
    const MHD_ConnectionInfo* ci =
        MHD_get_connection_info(conn, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return ci ? static_cast<ConnectionTable::Entry*>(ci->socket_context) : nullptr;
  }

  // A request's first line has arrived; its headers must follow within the head time-out.
  static void* OnRequestLine(void* cls, const char*, MHD_Connection* conn) {
    Impl& m = *static_cast<Impl*>(cls);
    if (ConnectionTable::Entry* e = EntryOf(conn)) {
      e->requestStart = Clock::now();
      e->headPending = true;
      // After a pause on a kept-alive connection, the head's deadline starts now; a new
      // connection's runs from its start.
      if (e->phase == Phase::Idle) m.connections->Enter(e, Phase::Head);
    }
    return nullptr;
  }

  static MHD_Result OnAccess(void* cls, MHD_Connection* conn, const char* url, const char* method,
                             const char*, const char* data, size_t* size, void** context) {
    Impl& m = *static_cast<Impl*>(cls);
    auto* r = static_cast<Request*>(*context);
    if (!r) {
      r = new Request;
      *context = r;
      r->server = &m;
      r->conn = conn;
      r->entry = EntryOf(conn);
      r->start = r->entry ? r->entry->requestStart : Clock::now();
      if (r->entry) r->entry->headPending = false;
      return m.Head(*r, url, method);
    }
    if (*size > 0) {
      size_t n = *size;
      *size = 0;
      if (r->queued) return MHD_YES;  // refused already; the rest is dropped
      return m.Body(*r, data, n);
    }
    if (r->queued) return MHD_YES;
    if (r->early)
      return m.Queue(*r, r->early, Envelope(r->early, r->earlyMsg), "application/json", false, 0);
    if (!r->dispatched) {
      m.Dispatch(*r);
      return MHD_YES;
    }
    // Resumed: the answer is ready.
    ApiResponse& a = r->response;
    return m.Queue(*r, a.status, std::move(a.body), a.contentType, false, a.uid);
  }

  static void OnCompleted(void* cls, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    Impl& m = *static_cast<Impl*>(cls);
    auto* r = static_cast<Request*>(*context);
    if (!r) return;
    m.connections->Enter(r->entry, Phase::Idle);
    delete r;
    *context = nullptr;
  }

  static void OnLibraryMessage(void*, const char* fmt, va_list ap) {
    char buf[512];
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    ServerLog::Debug(std::string("http: ") + buf);
  }

  // ---- start and stop

  bool Listen(std::string* error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string service = std::to_string(options.port);
    std::string where = options.host + ":" + std::to_string(options.port);
    if (getaddrinfo(options.host.empty() ? nullptr : options.host.c_str(), service.c_str(), &hints,
                    &found) != 0 ||
        !found) {
      *error = "cannot listen on " + where + ": unknown address";
      return false;
    }
    int fd = -1;
    int family = AF_INET;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
      fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
      if (fd < 0) continue;
      // SO_REUSEADDR lets a restarted server take its port back at once; a second server
      // still cannot share the port.
      int yes = 1;
      setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
      if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        fd = -1;
        continue;
      }
      family = a->ai_family;
    }
    freeaddrinfo(found);
    if (fd < 0) {
      *error = "cannot listen on " + where;
      return false;
    }
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
    port = family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                              : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    listenFd = fd;
    ipv6 = family == AF_INET6;
    return true;
  }

  // Every connection needs a descriptor: raise the soft limit towards the hard one when the
  // connection limit needs it.
  void RaiseDescriptorLimit() {
    rlimit rl{};
    if (getrlimit(RLIMIT_NOFILE, &rl) != 0) return;
    rlim_t want = static_cast<rlim_t>(options.limits.maxConnections) + 256;
    if (rl.rlim_cur >= want) return;
    rl.rlim_cur = std::min(want, rl.rlim_max);
    setrlimit(RLIMIT_NOFILE, &rl);
    if (rl.rlim_cur < want)
      ServerLog::Warn("only " + std::to_string(rl.rlim_cur) +
                      " open files are allowed: fewer connections than the limit of " +
                      std::to_string(options.limits.maxConnections) + " can be served");
  }

  bool StartDaemon(std::string* error) {
    const HttpLimits& lim = options.limits;
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
    if (tls) flags |= MHD_USE_TLS;
    if (ipv6) flags |= MHD_USE_IPv6;
    // A connection's memory holds its head and its I/O buffers; the head limit is checked
    // against the head itself, with room left for the buffers.
    size_t memory = std::max<size_t>(2 * lim.maxHeaderBytes + 16 * 1024, 32 * 1024);
    std::vector<MHD_OptionItem> opts = {
        {MHD_OPTION_LISTEN_SOCKET, listenFd, nullptr},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<intptr_t>(memory), nullptr},
        // The table refuses above the limits and counts it; the transport's own limit is only a
        // back-stop (it divides it among its threads).
        {MHD_OPTION_CONNECTION_LIMIT, static_cast<intptr_t>(2 * lim.maxConnections + 64), nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, static_cast<intptr_t>(lim.idleTimeoutSeconds), nullptr},
        {MHD_OPTION_STRICT_FOR_CLIENT, 1, nullptr},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&OnCompleted), this},
        {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(&OnConnection), this},
        {MHD_OPTION_URI_LOG_CALLBACK, reinterpret_cast<intptr_t>(&OnRequestLine), this},
        {MHD_OPTION_EXTERNAL_LOGGER, reinterpret_cast<intptr_t>(&OnLibraryMessage), this},
    };
    if (options.eventThreads > 1)
      opts.push_back({MHD_OPTION_THREAD_POOL_SIZE, options.eventThreads, nullptr});
    if (tls) {
      opts.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char*>(keyPem.c_str())});
      opts.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char*>(certPem.c_str())});
    }
    opts.push_back({MHD_OPTION_END, 0, nullptr});
    daemon = MHD_start_daemon(flags, 0, &OnAccept, this, &OnAccess, this, MHD_OPTION_ARRAY,
                              opts.data(), MHD_OPTION_END);
    if (!daemon) {
      *error = tls ? "cannot load the certificate " + options.tlsCert + " or its key"
                   : "cannot start serving on " + options.host + ":" + std::to_string(port);
      return false;
    }
    return true;
  }

  void Install() {
    AddVersionApi(routes, core);
    AddAuthApi(routes, core);
    AddUsersApi(routes, core);
    AddRankingsApi(routes, core);
    AddPostBoxApi(routes, core);
    AddLogsApi(routes, core);
  }
};

HttpServer::HttpServer(ServerCore& core, HttpServerOptions options)
    : impl_(std::make_unique<Impl>(core, std::move(options))) {}

HttpServer::~HttpServer() {
  Stop();
}

bool HttpServer::Start(std::string* error) {
  Impl& m = *impl_;
  std::string why;
  auto fail = [&](std::string text) {
    if (error) *error = std::move(text);
    if (m.listenFd >= 0) ::close(m.listenFd);
    m.listenFd = -1;
    m.workers.reset();
    m.connections.reset();
    return false;
  };
  if (m.daemon) return fail("already started");
  if (!m.options.tlsCert.empty() || !m.options.tlsKey.empty()) {
    if (m.options.tlsCert.empty() || m.options.tlsKey.empty())
      return fail("HTTPS needs both a certificate and a key");
    if (!MHD_is_feature_supported(MHD_FEATURE_TLS))
      return fail("this build of the HTTP library cannot serve HTTPS");
    if (!ReadWholeFile(m.options.tlsCert, &m.certPem) ||
        !ReadWholeFile(m.options.tlsKey, &m.keyPem))
      return fail("cannot load the certificate " + m.options.tlsCert + " or its key");
    m.tls = true;
  }
  if (m.routes.all().empty()) m.Install();
  // A client that hangs up while its answer is written must not end the process.
  struct sigaction old {};
  if (sigaction(SIGPIPE, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);
  m.RaiseDescriptorLimit();
  if (!m.Listen(&why)) return fail(why);

  const HttpLimits& lim = m.options.limits;
  ConnectionTable::Limits cl;
  cl.maxConnections = lim.maxConnections;
  cl.maxPerAddress = lim.maxConnectionsPerAddress;
  cl.headerTimeout = std::chrono::milliseconds(lim.headerTimeoutMs);
  cl.bodyTimeout = std::chrono::milliseconds(lim.bodyTimeoutMs);
  m.connections = std::make_unique<ConnectionTable>(cl, m.refusals());
  m.workers = std::make_unique<WorkerPool>(m.options.threads);
  if (!m.StartDaemon(&why)) return fail(why);
  return true;
}

void HttpServer::Stop() {
  Impl& m = *impl_;
  if (!m.daemon) return;
  // No new connections; the requests under way are answered, then every connection closes.
  MHD_socket fd = MHD_quiesce_daemon(m.daemon);
  if (fd != MHD_INVALID_SOCKET) ::close(fd);
  m.listenFd = -1;
  {
    // They end: a worker's answer comes at once, a write's once the store has run it.
    std::unique_lock lock(m.pendingMutex);
    m.pendingCv.wait(lock, [&m] { return m.pending == 0; });
  }
  MHD_stop_daemon(m.daemon);
  m.daemon = nullptr;
  m.workers.reset();
  m.connections.reset();
}

bool HttpServer::running() const {
  return impl_->daemon != nullptr;
}

bool HttpServer::tls() const {
  return impl_->tls;
}

int HttpServer::port() const {
  return impl_->port;
}

}  // namespace server
