/*
 * Sends blocking HTTP requests through one httplib client and flattens each outcome into a plain
 * status and body. Post adds the path prefix and bearer header, then hands over to PostRaw, which
 * sends the body either with its length or in chunks. httplib stays behind Impl, so code that
 * includes the header does not need it.
 */
#include "tests/server/support/test_client.h"

#include <httplib.h>

namespace velmora::test {

struct TestClient::Impl {
  std::unique_ptr<httplib::Client> client;
};

TestClient::TestClient(const std::string& base, const std::string& caCert)
    : impl_(std::make_unique<Impl>()) {
  impl_->client = std::make_unique<httplib::Client>(base);
  impl_->client->set_tcp_nodelay(true);
  impl_->client->set_read_timeout(30);
  if (!caCert.empty()) {
    impl_->client->set_ca_cert_path(caCert.c_str());
    impl_->client->enable_server_certificate_verification(true);
  }
}

// Defaulted here because unique_ptr can delete Impl only where its definition is visible.
TestClient::~TestClient() = default;

namespace {
// A result without a response must not be dereferenced, so the default status 0 stays.
HttpReply ToReply(const httplib::Result& r) {
  HttpReply out;
  if (r) {
    out.status = r->status;
    out.body = r->body;
  }
  return out;
}
}  // namespace

HttpReply TestClient::Post(const std::string& endpoint, const std::string& body,
                           const std::optional<std::string>& token) {
  std::optional<std::string> auth;
  // A token that is present but empty still sends the header.
  if (token) auth = "Bearer " + *token;
  return PostRaw("/tallowmere/" + endpoint, body, auth);
}

HttpReply TestClient::PostRaw(const std::string& path, const std::string& body,
                              const std::optional<std::string>& authorization, bool chunked) {
  httplib::Headers headers;
  if (authorization) headers.emplace("Authorization", *authorization);
  if (!chunked)
    return ToReply(impl_->client->Post(path.c_str(), headers, body, "application/json"));
  // The provider lambda keeps its own copy of this offset between calls. A body of 150000 bytes
  // goes out as 65536, 65536 and 18928, and the next call ends it.
  size_t sent = 0;
  return ToReply(impl_->client->Post(
      path.c_str(), headers,
      [&body, sent](size_t, httplib::DataSink& sink) mutable {
        if (sent < body.size()) {
          size_t n = std::min<size_t>(64 * 1024, body.size() - sent);
          sink.write(body.data() + sent, n);
          sent += n;
        } else {
          sink.done();
        }
        return true;
      },
      "application/json"));
}

HttpReply TestClient::Get(const std::string& path) {
  return ToReply(impl_->client->Get(path.c_str()));
}

}  // namespace velmora::test
