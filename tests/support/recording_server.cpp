/*
 * Runs an httplib server on its own thread, stores each request that its routes receive and
 * answers with what the handler returns. The constructor binds the port, starts the thread and
 * waits for it to listen; Stop ends the loop and joins. Server threads and the test share the
 * handler and the request list, both under one mutex. Two helpers supply a certificate for HTTPS
 * and a port for connections that should fail.
 */
#include "tests/support/recording_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace velmora::test {
namespace {
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char can hold, hence the
           // casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

std::string RecordedRequest::Header(const std::string& name) const {
  for (const auto& [k, v] : headers)
    if (SameName(k, name)) return v;
  return {};
}

bool RecordedRequest::HasHeader(const std::string& name) const {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& h) { return SameName(h.first, name); });
}

// The mutex guards handler and requests; port and tls are set before the listening thread starts
// and are only read afterwards.
struct RecordingServer::Impl {
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;
  bool tls = false;
  mutable std::mutex mutex;
  Handler handler;
  std::vector<RecordedRequest> requests;
};

RecordingServer::RecordingServer(Handler handler, const std::string& cert, const std::string& key)
    : impl_(std::make_unique<Impl>()) {
  impl_->handler = std::move(handler);
  if (!cert.empty()) {
    impl_->server = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    impl_->tls = true;
  } else {
    impl_->server = std::make_unique<httplib::Server>();
  }
  // The route lambda and the thread use this raw pointer, so Impl must outlive them; the
  // destructor ensures that by joining first.
  Impl* impl = impl_.get();
  auto serve = [impl](const httplib::Request& req, httplib::Response& res) {
    RecordedRequest r;
    r.method = req.method;
    r.path = req.path;
    r.body = req.body;
    for (const auto& [k, v] : req.headers) r.headers.emplace_back(k, v);
    Handler h;
    {
      // The request is stored before the reply is made, so a client that has its answer can count
      // on finding it in Requests(). The handler is copied and called outside the lock, so a slow
      // one does not block the test, and it may itself call Count or SetHandler without deadlock.
      std::lock_guard lock(impl->mutex);
      impl->requests.push_back(r);
      h = impl->handler;
    }
    CannedReply reply = h ? h(r) : CannedReply{200, "{}"};
    if (reply.delaySeconds > 0)
      std::this_thread::sleep_for(std::chrono::duration<double>(reply.delaySeconds));
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType.c_str());
  };
  httplib::Server& s = *impl_->server;
  // One request per connection, so stopping never waits out an idle keep-alive connection.
  s.set_keep_alive_max_count(1);
  s.Get(".*", serve);
  s.Post(".*", serve);
  s.Put(".*", serve);
  s.Delete(".*", serve);
  impl_->port = impl_->server->bind_to_any_port("127.0.0.1");
  // After a failed bind no thread starts: running() stays false and Stop has nothing to join.
  if (impl_->port <= 0) return;
  impl_->thread = std::thread([impl] { impl->server->listen_after_bind(); });
  // Waits at most 500 times 2 ms, about one second, so that running() normally holds once the
  // constructor returns.
  for (int i = 0; i < 500 && !impl_->server->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

RecordingServer::~RecordingServer() {
  Stop();
}

// Can be called again, as the destructor does after an explicit stop, because a joined thread is
// no longer joinable. Destroying a thread that is still joinable would terminate the process.
void RecordingServer::Stop() {
  if (impl_->server) impl_->server->stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

bool RecordingServer::running() const {
  return impl_->port > 0 && impl_->server->is_running();
}
int RecordingServer::port() const {
  return impl_->port;
}
std::string RecordingServer::origin() const {
  return std::string(impl_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port);
}
// A request that has already copied the old handler still answers with it.
void RecordingServer::SetHandler(Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->handler = std::move(handler);
}
// Returns a copy, which later requests and Clear leave unchanged.
std::vector<RecordedRequest> RecordingServer::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}
size_t RecordingServer::Count() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests.size();
}
void RecordingServer::Clear() {
  std::lock_guard lock(impl_->mutex);
  impl_->requests.clear();
}

bool MakeSelfSignedCertificate(const std::string& dir, std::string* cert, std::string* key) {
  *cert = dir + "/cert.pem";
  *key = dir + "/key.pem";
  std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -keyout '" + *key + "' -out '" +
                    *cert +
                    "' -days 2 -subj /CN=localhost "
                    "-addext subjectAltName=DNS:localhost,IP:127.0.0.1 >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

int UnusedLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname then reads back; if any step
  // fails the answer is 1.
  addr.sin_port = 0;
  socklen_t len = sizeof(addr);
  int port = 1;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  close(fd);
  return port;
}

}  // namespace velmora::test
