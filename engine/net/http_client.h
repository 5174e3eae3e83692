#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";  // GET, POST, PUT, DELETE (any other token is sent as written)
  std::string url;
  HttpHeaders headers;
  std::string body;  // sent as raw bytes for every method but GET
};

struct HttpResponse {
  // True when an answer arrived, whatever its status; false for a refused connection, a name
  // that does not resolve, a time-out, a certificate that does not verify, ...
  bool received = false;
  int status = 0;     // the HTTP status; 0 when no answer arrived
  std::string error;  // the transport's error text when nothing arrived, empty otherwise
  HttpHeaders headers;
  std::string body;
};

// Connection settings, read from engine::Settings when a request starts:
//   http_connect_timeout_ms   time allowed to connect (default 10000)
//   http_timeout_ms           time allowed for the whole exchange (default 30000; 0: none)
//   http_ca_file              a PEM file of further certificate authorities to trust beside the
//                             system's (a self-signed server); a missing or unreadable file
//                             fails the request rather than trusting anything less
// Certificates and host names are always verified; there is no switch to turn that off.
struct HttpSettings {
  long connectTimeoutMs = 10000;
  long timeoutMs = 30000;
  std::string caFile;
  static HttpSettings FromSettings();
};

// HTTP exchanges on libcurl's multi interface, without threads of our own: Send starts an
// exchange and returns at once; the frame loop polls every exchange once per frame (the Input
// phase) and completion callbacks run there, on the main thread, in the order the exchanges
// completed. Redirects are not followed; only http and https are spoken.
class HttpClient {
 public:
  using RequestId = uint64_t;
  using Callback = std::function<void(const HttpResponse&)>;

  // Starts the exchange. The callback runs from a later Poll, never from inside Send.
  static RequestId Send(HttpRequest request, Callback callback);
  // Forgets an exchange under way: its callback will not run. Unknown ids are ignored.
  static void Cancel(RequestId id);
  // Advances every exchange without blocking and runs the callbacks of those that completed.
  // Installed as a frame hook by the first Send; tests and tools may call it themselves.
  static void Poll();
  static int InFlight();
  // Lets the exchanges under way progress, blocking for at most `maxMs` milliseconds, until at
  // least one of them has finished; its callback then runs from the next Poll. Answers how many
  // finished. Runs that step time themselves (headless, fixed frames) call it before a frame so
  // an exchange lasts a frame, not however many frames fit in its real time.
  static int Settle(int maxMs);
  // Cancels everything under way (a restart, the end of a test).
  static void CancelAll();
};

}  // namespace engine
