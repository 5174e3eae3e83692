// The HTTP edge: framing, limits and time-outs, seen from raw sockets and a plain client.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/json/json.h"
#include "game/online/request_records.h"
#include "game/online/response_records.h"
#include "server/core/server_core.h"
#include "server/game_server.h"
#include "tests/server/support/raw_connection.h"
#include "tests/server/support/server_process.h"
#include "tests/server/support/server_test_support.h"
#include "tests/server/support/test_client.h"

using namespace server;
using engine::json::FromJson;
using engine::json::ToJson;
using velmora::test::Backend;
using velmora::test::GuestSignInBody;
using velmora::test::HttpReply;
using velmora::test::LogCapture;
using velmora::test::RawConnection;
using velmora::test::TestClient;
using velmora::test::TestDatabase;

namespace {

constexpr size_t kMiB = 1024 * 1024;

// Adds no framing of its own: the caller gives the length or encoding in headers, so a test can
// send contradictory ones. Each header must end in CRLF, because the blank line that closes the
// head is appended directly after them.
std::string Request(const std::string& method, const std::string& path, const std::string& headers,
                    const std::string& body) {
  return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n" + body;
}

// The well-framed counterpart of Request: Content-Length is taken from the body. Lines in
// extraHeaders need their own CRLF.
std::string Post(const std::string& endpoint, const std::string& body,
                 const std::string& extraHeaders = "") {
  return Request("POST", "/tallowmere/" + endpoint,
                 "Content-Type: application/json\r\nContent-Length: " +
                     std::to_string(body.size()) + "\r\n" + extraHeaders,
                 body);
}

// A server on SQLite with short time-outs, so that the time-outs can be seen quickly.
class TransportTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }

  // SetUp runs this once, and a test that changes limits_ must run it again, since the limits are
  // handed over when the server is built. The old server is destroyed first because the new one
  // opens the same data directory. Port 0 lets the system choose a free port, so the client can
  // only be made after the start.
  void Start() {
    server_.reset();
    GameServerOptions o;
    o.port = 0;
    o.threads = 8;
    o.dataDir = db_.dataDir();
    o.assetsDir = velmora::test::AssetsDir();
    o.limits = limits_;
    server_ = std::make_unique<GameServer>(o);
    std::string error;
    ASSERT_TRUE(server_->Start(&error)) << error;
    client_ = std::make_unique<TestClient>("http://127.0.0.1:" + std::to_string(port()));
  }

  int port() const { return server_->port(); }
  TestClient& client() { return *client_; }
  uint64_t Refused(std::string_view reason) {
    return server_->core().context().refusals().Of(reason);
  }
  // Asks the store directly, so an account made by a request whose answer nobody saw is still
  // counted.
  int64_t Accounts() {
    int64_t n = 0;
    server_->core().context().store().Read([&](StoreSession& s) { n = s.AccountCount(); });
    return n;
  }
  std::string SignIn(const std::string& device) {
    return velmora::test::GuestSignIn(client(), device).token.str();
  }

  HttpLimits limits_ = [] {
    HttpLimits l;
    l.headerTimeoutMs = 300;
    l.bodyTimeoutMs = 300;
    return l;
  }();
  LogCapture log_;
  // Members are destroyed in reverse order, so the server goes before the database directory it
  // works in. Keep db_ declared above server_.
  TestDatabase db_{Backend::Sqlite};
  std::unique_ptr<GameServer> server_;
  std::unique_ptr<TestClient> client_;
};

// With "Content-Length: 2" a lenient reader would take "{}" as the body and the sign-in after it
// as a second request. Exactly one status, 400, shows that this second request got no answer, and
// the close shows that the leftover bytes cannot be taken up later.
TEST_F(TransportTest, ABodyIsFramedOneWayOrTheRequestIsRefusedAndTheConnectionClosed) {
  // Each carries a sign-in inside what one reading would take for its body: it must never run.
  std::string inner = Post("auth/login", GuestSignInBody("smuggled"));
  struct Case {
    const char* what;
    std::string headers;
  } cases[] = {
      {"two different lengths",
       "Content-Length: 2\r\nContent-Length: " + std::to_string(2 + inner.size()) + "\r\n"},
      {"the same length twice", "Content-Length: 2\r\nContent-Length: 2\r\n"},
      {"a length and chunks", "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n"},
      {"chunks twice", "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n"},
      {"an unknown encoding", "Transfer-Encoding: gzip, chunked\r\n"},
      {"a length that is no number", "Content-Length: 2x\r\n"},
  };
  for (const Case& c : cases) {
    RawConnection conn(port());
    ASSERT_TRUE(conn.connected());
    conn.Send(Request("POST", "/tallowmere/time", "Content-Type: application/json\r\n" + c.headers,
                      "{}" + inner));
    std::string answer = conn.ReadAll(2.0);
    EXPECT_EQ(velmora::test::AnswerStatuses(answer), std::vector<int>{400}) << c.what << "\n"
                                                                            << answer;
    EXPECT_TRUE(conn.ClosedWithin(1.0)) << c.what;
  }
  // The transport refuses a length that is no number itself, before the head reaches us.
  auto counted = [&] { return Refused("framing") + Refused("head_rejected"); };
  // The two counters are summed because the refusals are split between them; together they must
  // reach one per case, six in all. Polling keeps the test from relying on the count being raised
  // before the answer is sent.
  velmora::test::WaitUntil([&] { return counted() == std::size(cases); }, 2.0);
  EXPECT_EQ(counted(), std::size(cases));

  // A head refused for its size: the body after it is not read as a request.
  RawConnection conn(port());
  // Here the framing is honest and only the padding, 100 bytes over the limit by itself, is at
  // fault. Since the head is refused, its Content-Length is not acted on, and the sign-in behind
  // it must not be taken for the next request.
  conn.Send(
      Request("POST", "/tallowmere/time",
              "Content-Type: application/json\r\nContent-Length: " + std::to_string(inner.size()) +
                  "\r\nX-Pad: " + std::string(limits_.maxHeaderBytes + 100, 'a') + "\r\n",
              inner));
  EXPECT_EQ(velmora::test::AnswerStatuses(conn.ReadAll(2.0)), std::vector<int>{431});
  EXPECT_EQ(Accounts(), 0) << "a request hidden in a refused body ran";
}

TEST_F(TransportTest, PipelinedRequestsAreAllAnsweredInOrder) {
  RawConnection conn(port());
  // All four requests go out in one send, before any answer is read. The unknown page and the
  // version given as a string fail on purpose in the middle: an ordinary error must neither
  // reorder the answers nor end the connection.
  conn.Send(Post("time", "{}") + Request("GET", "/no/such/page", "", "") +
            Post("version", R"({"v":"new"})") + Request("GET", "/healthz", "", ""));
  EXPECT_EQ(conn.ReadAnswers(4, 3.0), (std::vector<int>{200, 404, 400, 200}));
  EXPECT_FALSE(conn.ClosedWithin(0.1)) << "the connection is kept";
}

TEST_F(TransportTest, SlowHeadsAndBodiesAreCutWhileTheHealthCheckAnswers) {
  // Forty slow heads and forty slow bodies make 80 connections against 8 server threads. If a slow
  // connection held a thread while it waited, the health check below would get no answer.
  constexpr int kSlow = 40;
  std::vector<std::unique_ptr<RawConnection>> heads, bodies;
  for (int i = 0; i < kSlow; ++i) {
    heads.push_back(std::make_unique<RawConnection>(port()));
    heads.back()->Send("POST /tallowmere/time HTTP/1.1\r\n");
    bodies.push_back(std::make_unique<RawConnection>(port()));
    // The body promises 100 bytes and sends one. At one more every 50 ms it would take about 5
    // seconds, far past the 300 ms allowed for a body.
    bodies.back()->Send(
        "POST /tallowmere/time HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{");
  }
  // Each sends a little more every 50 ms, well inside any idle time-out, and never finishes.
  std::atomic<bool> stop{false};
  std::thread trickle([&] {
    for (int n = 0; !stop; ++n) {
      for (int i = 0; i < kSlow; ++i) {
        heads[static_cast<size_t>(i)]->Send("X-Slow-" + std::to_string(n) + ": 1\r\n");
        bodies[static_cast<size_t>(i)]->Send(" ");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  auto started = std::chrono::steady_clock::now();
  // 600 ms is twice either time-out, so the health check is asked both while the slow connections
  // are open and around the time they are cut.
  while (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(600)) {
    HttpReply health = client().Get("/healthz");
    EXPECT_EQ(health.status, 200);
  }
  // The trickle is still running here. Stopping it earlier would let a mere idle time-out close
  // the connections, and the test would no longer show that the limit covers the whole head or
  // body.
  for (int i = 0; i < kSlow; ++i) {
    EXPECT_TRUE(heads[static_cast<size_t>(i)]->ClosedWithin(2.0)) << "slow head " << i;
    EXPECT_TRUE(bodies[static_cast<size_t>(i)]->ClosedWithin(2.0)) << "slow body " << i;
  }
  stop = true;
  trickle.join();
  EXPECT_EQ(Refused("header_timeout"), static_cast<uint64_t>(kSlow));
  EXPECT_EQ(Refused("body_timeout"), static_cast<uint64_t>(kSlow));
}

TEST_F(TransportTest, RequestTextNeverReachesTheLogRaw) {
  RawConnection conn(port());
  // Decoded, the path holds a line break followed by what looks like a log entry of its own, then
  // an escape character that a terminal would obey. Written raw, it would put a forged line into
  // the log.
  conn.Send(
      Request("GET", "/tallowmere/a%0d%0a2026-01-01T00:00:00.000Z%20INFO%20forged%1b[31m", "", ""));
  EXPECT_EQ(velmora::test::AnswerStatuses(conn.ReadAll(0.5)), std::vector<int>{404});
  bool seen = false;
  // The access line may be written after the answer has gone out, so the log is polled. Without
  // finding that line first, the checks below could pass on a log that never mentioned the
  // request.
  velmora::test::WaitUntil(
      [&] {
        for (const std::string& line : log_.lines())
          if (line.find("access GET /tallowmere/a") != std::string::npos) seen = true;
        return seen;
      },
      2.0);
  EXPECT_TRUE(seen);
  for (const std::string& line : log_.lines()) {
    EXPECT_EQ(line.find_first_of("\r\n\x1b"), std::string::npos) << line;
    EXPECT_EQ(line.find(" INFO forged"), std::string::npos) << line;
  }
}

TEST_F(TransportTest, OnlyJsonBodiesAreRead) {
  const char* types[] = {"multipart/form-data; boundary=x", "text/plain",
                         "application/x-www-form-urlencoded"};
  for (const char* type : types) {
    RawConnection conn(port());
    std::string body = "--x\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--x--\r\n";
    // A good request follows the refused one on the same connection. Getting 415 and then 200
    // shows that the refused body was skipped by its exact length and not read as the start of the
    // next request.
    conn.Send(Request("POST", "/tallowmere/time",
                      std::string("Content-Type: ") + type +
                          "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n",
                      body) +
              Post("time", "{}"));
    EXPECT_EQ(conn.ReadAnswers(2, 2.0), (std::vector<int>{415, 200})) << type;
  }
  RawConnection conn(port());
  // The media type is matched without regard to case, and a parameter after it does no harm.
  conn.Send(Request("POST", "/tallowmere/time",
                    "Content-Type: Application/JSON; charset=utf-8\r\n"
                    "Content-Length: 2\r\n",
                    "{}"));
  EXPECT_EQ(conn.ReadAnswers(1, 2.0), std::vector<int>{200});
}

TEST_F(TransportTest, CallsWithoutATokenHaveASmallBodyLimit) {
  // The text around the padding adds 10 bytes, so the body is just over the limit for calls
  // without a token.
  std::string big = R"({"pad":")" + std::string(limits_.maxAnonymousBodyBytes, 'x') + "\"}";
  EXPECT_EQ(client().Post("time", big).status, 413);
  EXPECT_EQ(client().Post("auth/login", big).status, 413);
  EXPECT_EQ(client().PostRaw("/tallowmere/time", big, std::nullopt, true).status, 413);
  std::string token = SignIn("phone");
  ASSERT_FALSE(token.empty());
  // A signed-in call may send more; this one is read and then refused for its uid.
  EXPECT_EQ(client().Post("users/lobby", big, token).status, 403);
  // The body limit is chosen by the look of the token, before it is checked. Sixty-four characters
  // is the length of a real one, so the body is let through and the unknown token gives 401;
  // "short" cannot be a token, so the small limit applies and gives 413.
  EXPECT_EQ(client().Post("users/lobby", big, std::string(64, 'a')).status, 401);
  EXPECT_EQ(client().Post("users/lobby", big, "short").status, 413);
  // The four 413 answers above: three calls without a token and the one with the malformed token.
  EXPECT_GE(Refused("body_too_large"), 4u);
}

TEST_F(TransportTest, ConnectionsAreLimitedInAllAndPerAddress) {
  limits_.maxConnectionsPerAddress = 5;
  Start();
  std::vector<std::unique_ptr<RawConnection>> held;
  // Waiting for an answer on each connection makes sure that the server has accepted and counted
  // it before the sixth arrives.
  for (int i = 0; i < 5; ++i) {
    held.push_back(std::make_unique<RawConnection>(port()));
    held.back()->Send(Request("GET", "/healthz", "", ""));
    EXPECT_EQ(held.back()->ReadAnswers(1, 2.0), std::vector<int>{200});
  }
  RawConnection extra(port());
  EXPECT_TRUE(extra.ClosedWithin(2.0)) << "a sixth connection from one address";
  EXPECT_EQ(Refused("connections_per_address"), 1u);
  held.clear();
  // The client comes from the same address, so it is let in only once the server has noticed that
  // held connections are gone.
  velmora::test::WaitUntil([&] { return client().Get("/healthz").status == 200; }, 2.0);
  EXPECT_EQ(client().Get("/healthz").status, 200);
}

TEST_F(TransportTest, NoDescriptorIsLeftBehindByHostileClients) {
  // Warm the pools (store readers, worker threads) with ordinary calls first.
  std::string token = SignIn("phone");
  for (int i = 0; i < 20; ++i) client().Get("/healthz");
  // Server and clients share this process, so the count below covers both ends of a connection.
  // The client goes first, to keep its own connection out of the figure to compare with.
  client_.reset();
  // The store's SQLite files are not counted: its pool of read connections grows with the reads
  // that run at once, and SQLite keeps a closed connection's descriptor for its next opening of
  // the file while other connections of the process hold locks on it.
  int before = velmora::test::OpenDescriptors();
  // Three rounds of 20 connections give 12 of each kind. No answer is read, and the connections
  // are dropped together at the end of each round, so a descriptor lost per connection would add
  // up to a clear excess.
  for (int round = 0; round < 3; ++round) {
    std::vector<std::unique_ptr<RawConnection>> conns;
    for (int i = 0; i < 20; ++i) {
      conns.push_back(std::make_unique<RawConnection>(port()));
      RawConnection& c = *conns.back();
      switch (i % 5) {
        case 0:
          c.Send("POST /tallowmere/time HTTP/1.1\r\n");
          break;  // head cut off
        case 1:
          c.Send(Post("time", "{}").substr(0, 80));
          break;  // body cut off
        case 2:
          c.Send("GARBAGE\r\n\r\n");
          break;  // no HTTP
        case 3:
          c.Send(Post("users/data/save", "{}", "Authorization: Bearer " + token + "\r\n"));
          break;  // hang up early
        default:
          c.Send(Request("POST", "/tallowmere/time",
                         "Content-Length: 2\r\n"
                         "Content-Length: 3\r\n",
                         "{}"));
          break;  // framing
      }
    }
  }
  client_ = std::make_unique<TestClient>("http://127.0.0.1:" + std::to_string(port()));
  EXPECT_TRUE(
      velmora::test::WaitUntil([&] { return velmora::test::OpenDescriptors() <= before; }, 3.0))
      << velmora::test::OpenDescriptors() << " descriptors open, " << before << " before";
  EXPECT_EQ(client().Get("/healthz").status, 200);
}

TEST_F(TransportTest, RefusalsAreCountedInTheMetrics) {
  // One byte over the limit is enough. The spaces are no JSON either, but the size is what gets
  // counted.
  client().Post("time", std::string(limits_.maxAnonymousBodyBytes + 1, ' '));
  std::string m = client().Get("/metrics").body;
  EXPECT_NE(m.find(R"(velmora_refused_total{reason="body_too_large"} 1)"), std::string::npos) << m;
}

// The memory a stranger can make the server hold, measured on the program itself.
class TransportMemoryTest : public ::testing::Test {
 protected:
  // The server runs as a separate process so that its resident memory can be measured without the
  // memory of the test's own clients. Access logging is off, and the bodies held at one time are
  // capped at 16 MiB, the figure that the bounds below build on.
  void SetUp() override {
    server_ = std::make_unique<velmora::test::ServerProcess>(
        VELMORA_SERVER_BIN,
        std::vector<std::string>{"--data-dir", db_.dataDir(), "--no-access-log",
                                 "--max-body-bytes-in-flight", std::to_string(16 * kMiB)},
        (db_.temp().path() / "server.log").string());
    ASSERT_GT(server_->port(), 0) << velmora::test::ReadFile(db_.temp().path() / "server.log");
    base_ = "http://127.0.0.1:" + std::to_string(server_->port());
  }

  // Runs fn while sampling the server's memory; answers the peak.
  template <class Fn>
  size_t PeakWhile(Fn&& fn) {
    // Starting from the present size gives a sensible answer even if fn ends before the first
    // sample. Only the watching thread writes peak after this, so its separate load and store lose
    // nothing.
    std::atomic<size_t> peak{server_->ResidentBytes()};
    std::atomic<bool> done{false};
    std::thread watch([&] {
      while (!done) {
        peak = std::max(peak.load(), server_->ResidentBytes());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
    fn();
    done = true;
    watch.join();
    return peak.load();
  }

  TestDatabase db_{Backend::Sqlite};
  std::unique_ptr<velmora::test::ServerProcess> server_;
  std::string base_;
};

TEST_F(TransportMemoryTest, AHeaderFloodIsCutOffWithMemoryBounded) {
  size_t before = server_->ResidentBytes();
  std::atomic<size_t> mostSent{0};
  size_t peak = PeakWhile([&] {
    std::vector<std::thread> floods;
    for (int i = 0; i < 4; ++i)
      floods.emplace_back([&] {
        RawConnection conn(server_->port());
        // The blank line that would end the head is never sent. Each of the four threads offers up
        // to 32 MiB in lines of 1011 bytes and stops at the first failed send, which is how the
        // cut-off shows here.
        conn.Send("GET /healthz HTTP/1.1\r\nHost: x\r\n");
        std::string line = "X-Flood: " + std::string(1000, 'f') + "\r\n";
        size_t sent = 0;
        while (sent < 32 * kMiB && conn.Send(line)) sent += line.size();
        mostSent = std::max(mostSent.load(), sent);
      });
    for (std::thread& t : floods) t.join();
  });
  // This counts what the sockets accepted, including bytes still in system buffers, so the bound
  // is looser than the server's header limit.
  EXPECT_LT(mostSent.load(), 8 * kMiB) << "the server kept reading a flood of headers";
  EXPECT_LT(peak, before + 16 * kMiB) << (peak - before) / 1024 << " KiB more";
  EXPECT_EQ(TestClient(base_).Get("/healthz").status, 200);
}

TEST_F(TransportMemoryTest, ManyLargeBodiesAtOnceStayBoundedAndMemoryReturns) {
  TestClient client(base_);
  AuthLoginResponse signIn;
  FromJson(client.Post("auth/login", GuestSignInBody("phone")).body, signIn);
  ASSERT_TRUE(signIn.data);
  std::string token = signIn.data->token.str();
  std::string body = R"({"uid":)" + std::to_string(signIn.data->uid) + R"(,"pad":")" +
                     std::string(kMiB - 64, 'x') + "\"}";
  // Small values cost the most to hold once parsed: a megabyte of empty arrays.
  std::string small = R"({"uid":)" + std::to_string(signIn.data->uid) + R"(,"pad":[)";
  while (small.size() < kMiB - 8) small += "[],";
  // The last element has no comma, so the text is valid JSON: about 350,000 empty arrays of three
  // bytes each in just under a megabyte.
  small += "[]]}";
  size_t before = server_->ResidentBytes();
  std::atomic<int> answered{0}, refused{0};
  // Sends 128 bodies of about 1 MiB at once, each from its own client and thread, against room for
  // 16 MiB. A status of 0 is not counted as answered; 413 and 503 are answers that also count as
  // refusals.
  auto burst = [&](const std::string& endpoint, const std::string& text,
                   const std::optional<std::string>& auth) {
    std::vector<std::thread> senders;
    for (int i = 0; i < 128; ++i)
      senders.emplace_back([&] {
        HttpReply r = TestClient(base_).Post(endpoint, text, auth);
        if (r.status != 0) ++answered;
        if (r.status == 413 || r.status == 503) ++refused;
      });
    for (std::thread& t : senders) t.join();
  };
  size_t peak = PeakWhile([&] {
    burst("time", body, std::nullopt);
    burst("logs/custom", body, token);
    burst("users/lobby", small, token);
  });
  // Refusing is allowed but dropping is not: all 384 senders must get a status.
  EXPECT_EQ(answered.load(), 3 * 128);
  EXPECT_GE(refused.load(), 128) << "every body to a call without a token is refused";
  // A sanitizer's allocator keeps freed blocks back, which would spoil the memory figures. The
  // counts above hold with it too.
  if (velmora::test::kSanitizedAllocator) return;
  // 16 MiB of bodies at once, each parsed without a tree of its values (which would take about
  // 25 times its size).
  EXPECT_LT(peak, before + 96 * kMiB) << (peak - before) / kMiB << " MiB more at the peak";
  // Memory need not go back all the way, since allocators keep some for reuse, but within 3
  // seconds it must fall to half the growth allowed at the peak.
  bool back =
      velmora::test::WaitUntil([&] { return server_->ResidentBytes() < before + 48 * kMiB; }, 3.0);
  EXPECT_TRUE(back) << (server_->ResidentBytes() - before) / kMiB << " MiB kept";
  EXPECT_EQ(client.Get("/healthz").status, 200);
}

}  // namespace
