#pragma once

#include <memory>
#include <optional>
#include <string>

namespace velmora::test {

struct HttpReply {
  int status = 0;  // 0: no answer
  std::string body;
};

// A plain HTTP(S) client for driving a server over loopback.
class TestClient {
 public:
  // base: "http://127.0.0.1:PORT" (no path). caCert: trust this certificate for https.
  explicit TestClient(const std::string& base, const std::string& caCert = "");
  ~TestClient();

  // POST base + "/tallowmere/" + endpoint.
  HttpReply Post(const std::string& endpoint, const std::string& body,
                 const std::optional<std::string>& token = std::nullopt);
  // A raw POST to any path with extra control: chunked sends the body without a length.
  HttpReply PostRaw(const std::string& path, const std::string& body,
                    const std::optional<std::string>& authorization, bool chunked = false);
  HttpReply Get(const std::string& path);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmora::test
