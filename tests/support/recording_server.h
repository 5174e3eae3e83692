#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace velmora::test {

// One request as it arrived on the wire.
struct RecordedRequest {
  std::string method;
  std::string path;
  std::vector<std::pair<std::string, std::string>> headers;  // in arrival order
  std::string body;
  // The value of the first header with that name (any letter case); "" when absent.
  std::string Header(const std::string& name) const;
  bool HasHeader(const std::string& name) const;
};

struct CannedReply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  double delaySeconds = 0.0;  // answer late (time-outs)
};

// An HTTP (or HTTPS) server on a free loopback port that writes down every request and
// answers through a handler: the peer for wire-level tests of the client.
class RecordingServer {
 public:
  using Handler = std::function<CannedReply(const RecordedRequest&)>;

  // With a certificate and key: HTTPS. Without a handler every request gets 200 "{}".
  explicit RecordingServer(Handler handler = {}, const std::string& cert = "",
                           const std::string& key = "");
  ~RecordingServer();
  RecordingServer(const RecordingServer&) = delete;
  RecordingServer& operator=(const RecordingServer&) = delete;

  bool running() const;
  int port() const;
  // "http://127.0.0.1:PORT" (or https).
  std::string origin() const;
  void SetHandler(Handler handler);
  std::vector<RecordedRequest> Requests() const;
  size_t Count() const;
  void Clear();
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A self-signed certificate for localhost and 127.0.0.1 in `dir` (cert.pem, key.pem), made by
// the openssl program. False when it could not be made.
bool MakeSelfSignedCertificate(const std::string& dir, std::string* cert, std::string* key);

// A port on 127.0.0.1 that nothing listens on (bound and released again).
int UnusedLoopbackPort();

}  // namespace velmora::test
