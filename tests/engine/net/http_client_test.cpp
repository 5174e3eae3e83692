/*
 * Runs the HTTP client against a local recording server and checks both sides: what the server
 * received and what the callback was given. Answers are delivered while the application steps its
 * frames, so the tests must keep stepping after Send or nothing arrives. Timeouts and the
 * certificate authority come from settings overrides, which the fixture clears after each test.
 * The last test covers reachability, which has its own override and needs no server.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"
#include "engine/net/reachability.h"
#include "tests/support/fixtures.h"
#include "tests/support/recording_server.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using velmora::test::CannedReply;
using velmora::test::RecordedRequest;
using velmora::test::RecordingServer;

class HttpClientTest : public velmora::test::WorldTest {
 protected:
  // Exchanges still open are cancelled and overrides dropped before the base fixture shuts down,
  // so neither carries over into the next test.
  void TearDown() override {
    HttpClient::CancelAll();
    engine::Settings::ClearOverrides();
    WorldTest::TearDown();
  }
  // Sends and runs frames until the answer is in.
  std::optional<HttpResponse> Exchange(HttpRequest req, double seconds = 10.0) {
    std::optional<HttpResponse> got;
    HttpClient::Send(std::move(req), [&](const HttpResponse& r) { got = r; });
    velmora::test::WaitUntil([&] { return got.has_value(); }, seconds,
                             [](double) { engine::Application::Step(1.0 / 60.0); }, 0.001);
    return got;
  }
};

TEST_F(HttpClientTest, EveryMethodSendsItsHeadersAndRawBody) {
  RecordingServer server([](const RecordedRequest& r) {
    return CannedReply{201, "answer to " + r.method};
  });
  ASSERT_TRUE(server.running());
  // The length is given because construction from a plain C string would stop at the NUL: 7
  // characters of JSON, the NUL and 4 of "tail" make 12.
  const std::string body("{\"a\":1}\0tail", 12);  // raw bytes, a NUL included
  struct Case {
    const char* method;
    bool sendsBody;
  };
  for (Case c : {Case{"GET", false}, Case{"POST", true}, Case{"PUT", true}, Case{"DELETE", true}}) {
    SCOPED_TRACE(c.method);
    // Forgets the previous method's request, so the count of 1 below covers this exchange alone.
    server.Clear();
    HttpRequest req;
    req.method = c.method;
    req.url = server.origin() + "/tallowmere/echo";
    req.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer t0k"}};
    req.body = c.sendsBody ? body : "";
    auto got = Exchange(req);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->received);
    EXPECT_EQ(got->status, 201);
    EXPECT_EQ(got->body, std::string("answer to ") + c.method);
    EXPECT_TRUE(got->error.empty());
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, c.method);
    EXPECT_EQ(requests[0].path, "/tallowmere/echo");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].Header("Authorization"), "Bearer t0k");
    // An Expect header would ask the server to agree before the body is sent, which can cost an
    // extra round trip.
    EXPECT_FALSE(requests[0].HasHeader("Expect"));
    EXPECT_EQ(requests[0].body, c.sendsBody ? body : "");
  }
}

TEST_F(HttpClientTest, CallbacksRunOnlyFromThePollInTheFrameLoop) {
  RecordingServer server;
  int calls = 0;
  HttpRequest req;
  req.url = server.origin() + "/x";
  HttpClient::Send(req, [&](const HttpResponse&) { ++calls; });
  EXPECT_EQ(calls, 0) << "never from inside Send";
  EXPECT_EQ(HttpClient::InFlight(), 1);
  velmora::test::WaitUntil([&] { return calls > 0; }, 10.0,
                           [](double) { engine::Application::Step(1.0 / 60.0); }, 0.001);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(HttpClient::InFlight(), 0);
  // Further frames give a second delivery the chance to show up.
  engine::Application::RunHeadlessFrames(3);
  EXPECT_EQ(calls, 1) << "once";
}

TEST_F(HttpClientTest, AnErrorStatusIsAnAnswerAndANetworkFailureIsNot) {
  RecordingServer server([](const RecordedRequest& r) {
    if (r.path == "/missing") return CannedReply{404, "not here"};
    if (r.path == "/broken") return CannedReply{500, ""};
    // The 0.6 second delay is well past the 150 ms timeout set below, so this reply comes too late
    // and counts as a network failure.
    if (r.path == "/slow") return CannedReply{200, "late", "application/json", 0.6};
    return CannedReply{};
  });
  struct Case {
    std::string url;
    bool received;
    int status;
  };
  engine::Settings::Override("http_timeout_ms", "150");
  // received says whether an HTTP answer came back at all. 404 and 500 are answers and keep their
  // status; a closed port, a timeout and an unsupported scheme leave the status at 0.
  std::vector<Case> cases = {
      {server.origin() + "/missing", true, 404},
      {server.origin() + "/broken", true, 500},
      {"http://127.0.0.1:" + std::to_string(velmora::test::UnusedLoopbackPort()) + "/", false, 0},
      {server.origin() + "/slow", false, 0},
      {"ftp://127.0.0.1/", false, 0},  // only http and https are spoken
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    HttpRequest req;
    req.url = c.url;
    auto got = Exchange(req);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->received, c.received);
    EXPECT_EQ(got->status, c.status);
    // The error text is filled exactly when no answer was received, so it stays empty even for a
    // 500.
    EXPECT_EQ(got->error.empty(), c.received);
  }
}

TEST_F(HttpClientTest, ACancelledExchangeNeverCallsBack) {
  RecordingServer server([](const RecordedRequest&) {
    return CannedReply{200, "x", "text/plain", 0.2};
  });
  int calls = 0;
  HttpRequest req;
  req.url = server.origin() + "/a";
  // The callbacks add different amounts so that the total tells them apart: 10 means b alone, 1
  // means a alone and 11 means both.
  auto a = HttpClient::Send(req, [&](const HttpResponse&) { calls += 1; });
  auto b = HttpClient::Send(req, [&](const HttpResponse&) { calls += 10; });
  // No frame has run since Send, so a cannot have been delivered yet.
  HttpClient::Cancel(a);
  velmora::test::WaitUntil([&] { return calls > 0; }, 10.0,
                           [](double) { engine::Application::Step(1.0 / 60.0); }, 0.001);
  EXPECT_EQ(calls, 10);
  HttpClient::Cancel(b);  // already finished: nothing happens
  HttpClient::Cancel(999999);
}

TEST_F(HttpClientTest, HttpsTrustsAConfiguredAuthorityAndNothingLess) {
  std::string cert, key;
  ASSERT_TRUE(velmora::test::MakeSelfSignedCertificate(dataDir().string(), &cert, &key));
  RecordingServer server({}, cert, key);
  ASSERT_TRUE(server.running());
  HttpRequest req;
  req.url = server.origin() + "/tallowmere/time";
  req.method = "POST";
  req.body = "{}";

  auto untrusted = Exchange(req);
  ASSERT_TRUE(untrusted);
  EXPECT_FALSE(untrusted->received) << "a self-signed server is refused by default";
  EXPECT_FALSE(untrusted->error.empty());

  // The authority is changed between two exchanges of the same request, so the client must pick up
  // the new setting without being restarted.
  engine::Settings::Override("http_ca_file", cert);
  auto trusted = Exchange(req);
  ASSERT_TRUE(trusted);
  EXPECT_TRUE(trusted->received) << trusted->error;
  EXPECT_EQ(trusted->status, 200);

  // The server still presents the certificate accepted a moment ago. Neither the earlier authority
  // nor skipped verification may stand in for the file that cannot be read.
  engine::Settings::Override("http_ca_file", dataDir().string() + "/no-such.pem");
  auto missing = Exchange(req);
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->received) << "a missing authority file trusts nothing more";

  // By name: the certificate names localhost too.
  engine::Settings::Override("http_ca_file", cert);
  req.url = "https://localhost:" + std::to_string(server.port()) + "/x";
  auto byName = Exchange(req);
  ASSERT_TRUE(byName);
  EXPECT_TRUE(byName->received) << byName->error;
}

TEST(Reachability, LoopbackIsAlwaysReachableAndTheSwitchDecidesEverything) {
  using engine::Reachability;
  struct Case {
    const char* url;
    bool loopback;
  };
  for (Case c : {Case{"http://127.0.0.1:7350/tallowmere/", true}, Case{"https://LOCALHOST/x", true},
                 Case{"http://[::1]:80/", true}, Case{"http://user@127.0.0.2/", true},
                 Case{"https://game.velmora.invalid/tallowmere/", false},
                 Case{"http://128.0.0.1/", false}}) {
    SCOPED_TRACE(c.url);
    if (c.loopback) {
      EXPECT_TRUE(Reachability::IsReachable(c.url));
    } else {
      // Compared with the general answer, not a fixed value, because the machine running the test
      // may be offline.
      EXPECT_EQ(Reachability::IsReachable(c.url), Reachability::IsInternetReachable());
    }
    Reachability::SetOverride(false);
    EXPECT_FALSE(Reachability::IsReachable(c.url));
    Reachability::SetOverride(true);
    EXPECT_TRUE(Reachability::IsReachable(c.url));
    // An empty override restores the real answer, which the next case needs for its first check.
    Reachability::SetOverride(std::nullopt);
  }
  Reachability::SetOverride(false);
  EXPECT_FALSE(Reachability::IsInternetReachable());
  // This test has no fixture to clean up after it, so it must remove the override itself.
  Reachability::SetOverride(std::nullopt);
}

}  // namespace
