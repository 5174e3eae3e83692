// velmora-load: drives a running game server the way many players would, and measures the
// storage engine's own durable commit rate for comparison.
//
//   velmora-load [--url URL] [--accounts N] [--connections M] [--seconds T] [--insecure]
//       signs in N guest accounts, then saves realistic records from M connections for T
//       seconds; prints saves per second and the p50/p99 latency of a save. An https server's
//       certificate is verified unless --insecure is given (a self-signed test server).
//   velmora-load commit-rate (--data-dir DIR | --db URL) [--seconds T] [--row-bytes B]
//       single-row transactions, one after the other, with the durability the server uses
//   velmora-load [--url URL] idle-health [--idle N] [--requests R]
//       opens N keep-alive connections that each make one request and then stay idle, and
//       meanwhile times R health checks on a connection of its own (p50/p99)
//   velmora-load [--url URL] soak [--players N] [--seconds T] --pid PID [--marks S,S,…]
//       N players sign in and play (lobby, saves, rankings, logs, post box) with a short pause
//       between calls; prints the server's resident memory (of process PID) at each mark, and
//       its memory and open descriptors once the players have left and --settle seconds later

#include <CLI/CLI.hpp>
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/json/json.h"
#include "game/online/request_records.h"
#include "game/online/response_records.h"
#include "server/store/postgres_connection.h"
#include "server/store/sqlite_connection.h"
#include "server/store/store.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::json::FromJson;
using engine::json::ToJson;

// One simulated player: the identity that sign-in returns and the three records that a save sends.
// The load and soak loops change coin, wave and timeRewardT before each save, so successive bodies
// of one player differ.
struct Account {
  int uid = 0;
  std::string token;
  UserData user;
  UnitCardData legion;
  TimeData time;
};

// A player some way into the game: ten unit types with three groups each, and a time record
// with its packs and histories.
void MakePlayer(Account& a, std::mt19937& rng) {
  // The uid has to be filled in before this call, because it is copied into the user record here.
  // Call it once per account: the unit types are appended, so a second call would leave twenty
  // instead of ten.
  a.user.uid = a.uid;
  a.user.coin = 1'000'000 + rng() % 1'000'000;
  a.user.jewel = rng() % 5000;
  a.user.wave = 1 + static_cast<int>(rng() % 400);
  a.user.lan = "KR";
  a.user.ct = "2026-03-14 09:26:53";
  a.user.nickName = "";
  a.user.lv = 1;
  a.user.ver = 10203;
  a.user.accGetJewel = 20000;
  a.user.accUseJewel = 15000;
  for (int t = 0; t < 10; ++t) {
    UnitCardTypeData type;
    type.type = 20001 + t;
    type.cardCount = static_cast<int>(rng() % 50);
    for (int g = 1; g <= 3; ++g) {
      UnitCardStatData s;
      s.index = g;
      s.level = 1 + static_cast<int>(rng() % 30);
      s.star = 1 + static_cast<int>(rng() % 5);
      // Positions stay within 1 to 9: t=0, g=1 gives 1 % 9 + 1 = 2, and t=2, g=3 gives 9 % 9 + 1 =
      // 1. Of the thirty groups nine are in use, the first group of each of the first nine types.
      s.posIdx = (t * 3 + g) % 9 + 1;
      s.isUse = g == 1 && t < 9;
      type.list.push_back(s);
    }
    a.legion.listOwnUnit.push_back(type);
  }
  a.time.nFCT = 63'900'000'000;
  a.time.latLogin = 63'900'000'100;
  a.time.latWeekIndex = 202611;
  a.time.dateNumber = 20260314;
  a.time.adFreeT = 63'900'086'400;
  a.time.adJewelT = 63'900'001'800;
  a.time.timeRewardT = 63'900'000'000.5;
  a.time.legendPacks = {{1, 63'900'100'000}, {2, 63'900'200'000}};
  a.time.vHistory = {10201, 10202, 10203};
  a.time.revengePack = TimePackage{3, 63'900'300'000};
}

// Takes the value at the truncated rank, without interpolating: for 200 values and p = 0.99 the
// index is 0.99 * 199 = 197.01, so 197. Only a partial sort is done, which reorders the caller's
// vector; repeated calls on the same vector still give correct results. An empty vector yields 0.
int64_t Percentile(std::vector<int64_t>& v, double p) {
  if (v.empty()) return 0;
  size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(i), v.end());
  return v[i];
}

struct Target {
  std::string url;
  bool insecure = false;  // accept any certificate
};

// Each load thread makes its own client here. Keep-alive lets later requests reuse the connection,
// so most timings hold no connection set-up, and no-delay keeps small writes from being held back
// by the TCP stack. A server that stops answering costs a call at most the timeouts rather than
// blocking it for good.
std::unique_ptr<httplib::Client> Connect(const Target& target) {
  auto c = std::make_unique<httplib::Client>(target.url);
  c->set_tcp_nodelay(true);
  c->set_keep_alive(true);
  c->set_read_timeout(30);
  c->set_connection_timeout(10);
  if (target.insecure) c->enable_server_certificate_verification(false);
  return c;
}

// Reads one counter from the server's /metrics.
double Counter(const Target& target, const std::string& name) {
  auto c = Connect(target);
  auto r = c->Get("/metrics");
  if (!r || r->status != 200) return -1;
  // The newline before and the space after the name make it match a whole metric name at the start
  // of a line, so neither a comment line nor a longer name with the same beginning is taken. The
  // value starts after both, hence the + 2 below. A failed request or an absent counter gives -1,
  // which callers must tell apart from a real count.
  size_t at = r->body.find("\n" + name + " ");
  if (at == std::string::npos) return -1;
  return std::atof(r->body.c_str() + at + name.size() + 2);
}

int RunLoad(const Target& target, int accounts, int connections, double seconds) {
  const std::string base = "/tallowmere/";
  std::vector<Account> players(accounts);
  // A random number per run goes into each sign-in's d string, so that a repeated run does not
  // present the strings of an earlier one.
  std::string run = std::to_string(std::random_device{}());

  // Sign everyone in, from all connections at once.
  std::atomic<int> next{0}, signInFailures{0};
  auto signInStart = Clock::now();
  {
    std::vector<std::thread> threads;
    for (int t = 0; t < connections; ++t)
      threads.emplace_back([&, t] {
        auto c = Connect(target);
        std::mt19937 rng(static_cast<unsigned>(t) * 7919u + 1);
        // The atomic counter gives each index to exactly one thread, so players[i] can be written
        // without a lock. A fast connection simply takes more accounts than a slow one.
        for (int i; (i = next++) < accounts;) {
          AuthLoginRequest req("", "guest");
          req.v = 10203;
          req.p = "android";
          req.d = "load-" + run + "-" + std::to_string(i);
          auto r = c->Post((base + "auth/login").c_str(), ToJson(req), "application/json");
          AuthLoginResponse a;
          // The order matters: the response is dereferenced only once it is known to exist, and
          // the data only once the body has parsed. The atomic increment returns 1 to a single
          // thread, so just the first failure is printed and a dead server does not flood the
          // terminal.
          if (!r || r->status != 200 || !FromJson(r->body, a).ok() || !a.data) {
            if (++signInFailures == 1)
              std::fprintf(stderr, "velmora-load: sign-in failed: %s\n",
                           r ? ("HTTP " + std::to_string(r->status)).c_str()
                             : httplib::to_string(r.error()).c_str());
            continue;
          }
          players[i].uid = a.data->uid;
          players[i].token = a.data->token.str();
          MakePlayer(players[i], rng);
        }
      });
    for (auto& th : threads) th.join();
  }
  double signInSeconds = std::chrono::duration<double>(Clock::now() - signInStart).count();
  // Even one failure ends the run, because the save loop below walks over every account and needs
  // its uid and token.
  if (signInFailures > 0) {
    std::fprintf(stderr, "velmora-load: %d of %d sign-ins failed; is the server at %s?\n",
                 signInFailures.load(), accounts, target.url.c_str());
    return 1;
  }
  std::printf("signed in %d accounts in %.2f s (%.0f per second)\n", accounts, signInSeconds,
              accounts / signInSeconds);

  // Read after the sign-ins have finished, so that their transactions stay out of the difference
  // taken at the end.
  double tx0 = Counter(target, "velmora_store_transactions_total");
  double wr0 = Counter(target, "velmora_store_writes_total");

  std::atomic<bool> stop{false};
  std::atomic<int64_t> saves{0}, failures{0}, bytes{0};
  std::mutex latMutex;
  std::vector<int64_t> latencies;  // microseconds
  std::vector<std::thread> threads;
  auto start = Clock::now();
  for (int t = 0; t < connections; ++t)
    threads.emplace_back([&, t] {
      auto c = Connect(target);
      httplib::Headers headers;
      // Each thread gathers its latencies privately and merges them once, after its loop. Locking
      // the shared vector for each save would make the connections wait for one another and
      // distort the load.
      std::vector<int64_t> mine;
      mine.reserve(100000);
      for (int round = 0; !stop; ++round) {
        // Accounts are dealt out by stride: with 1000 accounts and 100 connections, thread 3 saves
        // accounts 3, 103, 203 and so on up to 903. No two threads touch the same account, which
        // is why its records can be changed without a lock.
        for (int i = t; i < accounts && !stop; i += connections) {
          Account& a = players[i];
          a.user.coin += 10;
          a.user.wave += 1;
          a.time.timeRewardT += 1.0;
          SaveDataListRequest req(
              a.uid, {SaveUserRequest(a.uid, a.user), SaveUnitCardRequest(a.uid, a.legion),
                      SaveTimeRequest(a.uid, a.time)});
          // The body is serialised before the clock starts and the answer is parsed after it
          // stops, so the latency covers the HTTP call alone.
          std::string body = ToJson(req);
          headers = {{"Authorization", "Bearer " + a.token}};
          auto t0 = Clock::now();
          auto r = c->Post((base + "users/data/save").c_str(), headers, body, "application/json");
          auto us =
              std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count();
          EmptyResponse answer;
          // The answer carries its own code beside the HTTP status, and both must be 200 for a
          // save to count. Failed saves add to neither the byte total nor the latencies, so the
          // percentiles describe successful saves only.
          if (!r || r->status != 200 || !FromJson(r->body, answer).ok() || answer.code != 200) {
            ++failures;
            continue;
          }
          ++saves;
          bytes += static_cast<int64_t>(body.size());
          mine.push_back(us);
        }
        // With fewer accounts than connections the higher threads have nothing to save: at 10
        // accounts, threads 10 and up never enter the inner loop. The sleep keeps them from
        // spinning and taking processor time from the measurement.
        if (accounts <= t) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      std::lock_guard lock(latMutex);
      latencies.insert(latencies.end(), mine.begin(), mine.end());
    });
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  // The flag is looked at between saves, so calls under way still finish and count. The elapsed
  // time is taken after the joins for the same reason: the rate divides by the whole time in which
  // saves completed.
  stop = true;
  for (auto& th : threads) th.join();
  double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

  double tx1 = Counter(target, "velmora_store_transactions_total");
  double wr1 = Counter(target, "velmora_store_writes_total");
  int64_t p50 = Percentile(latencies, 0.50), p90 = Percentile(latencies, 0.90),
          p99 = Percentile(latencies, 0.99), p999 = Percentile(latencies, 0.999),
          worst = latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
  std::printf("saves:        %lld in %.2f s, %lld failed\n", static_cast<long long>(saves.load()),
              elapsed, static_cast<long long>(failures.load()));
  std::printf("saves/s:      %.0f\n", saves / elapsed);
  std::printf("save size:    %.0f bytes\n", saves ? static_cast<double>(bytes) / saves : 0.0);
  std::printf("latency p50:  %.2f ms\n", p50 / 1000.0);
  std::printf("latency p99:  %.2f ms\n", p99 / 1000.0);
  std::printf("(p90 %.2f ms, p99.9 %.2f ms, max %.2f ms)\n", p90 / 1000.0, p999 / 1000.0,
              worst / 1000.0);
  // Skipped when the first reading failed (-1) or no transaction was added, which also rules out a
  // division by zero. For example, 500 more writes in 100 more transactions print 5.0 writes per
  // commit.
  if (tx0 >= 0 && tx1 > tx0)
    std::printf("transactions: %.0f for %.0f writes (%.1f writes per commit)\n", tx1 - tx0,
                wr1 - wr0, (wr1 - wr0) / (tx1 - tx0));
  return failures > 0 ? 1 : 0;
}

// Times BEGIN, one upsert and COMMIT as a unit on a single connection, so no other writer of this
// tool can share a commit. A given db takes precedence over dataDir. Failing to open the database
// or to run a statement returns 2 without printing a rate.
int RunCommitRate(const std::string& dataDir, const std::string& db, double seconds, int rowBytes) {
  std::string error;
  std::unique_ptr<server::SqlConnection> c;
  if (!db.empty()) {
    c = server::PostgresConnection::Open(db, false, &error);
  } else {
    std::filesystem::create_directories(dataDir);
    c = server::SqliteConnection::Open((std::filesystem::path(dataDir) / "commit-rate.db").string(),
                                       false, &error);
  }
  if (!c) {
    std::fprintf(stderr, "velmora-load: %s\n", error.c_str());
    return 2;
  }
  auto check = [](const server::SqlResult& r) {
    if (!r.ok) std::fprintf(stderr, "velmora-load: %s\n", r.error.c_str());
    return r.ok;
  };
  // An interrupted run can leave its table behind, and the CREATE would then fail, so the table is
  // dropped first.
  if (!check(c->ExecScript("DROP TABLE IF EXISTS bench_rows")) ||
      !check(c->ExecScript("CREATE TABLE bench_rows (id BIGINT PRIMARY KEY, data TEXT NOT NULL)")))
    return 2;
  std::string row(static_cast<size_t>(rowBytes), 'x');
  int64_t n = 0;
  auto start = Clock::now();
  std::vector<int64_t> latencies;
  while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
    auto t0 = Clock::now();
    // Every commit changes its row: an update to identical content writes nothing at all.
    std::string data = std::to_string(n) + row.substr(std::min(row.size(), size_t{20}));
    // The ids cycle through 0 to 999, so the first thousand commits insert and the later ones
    // update. The table stops growing there, and a long run does not slow down through sheer size.
    if (!check(c->ExecScript("BEGIN")) ||
        !check(c->Exec("INSERT INTO bench_rows (id, data) VALUES ($1, $2) ON CONFLICT (id) DO "
                       "UPDATE SET data = excluded.data",
                       {n % 1000, data})) ||
        !check(c->ExecScript("COMMIT")))
      return 2;
    latencies.push_back(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count());
    ++n;
  }
  double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  c->ExecScript("DROP TABLE bench_rows");
  std::printf("single-row durable commits/s: %.0f (%d-byte rows, p50 %.3f ms)\n", n / elapsed,
              rowBytes, Percentile(latencies, 0.5) / 1000.0);
  if (db.empty()) {
    // The connection is closed before its files are deleted. SQLite can keep -wal and -shm files
    // beside the database, and the error code absorbs the case where they are already gone.
    c.reset();
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"})
      std::filesystem::remove(
          std::filesystem::path(dataDir) / (std::string("commit-rate.db") + suffix), ec);
  }
  return 0;
}

// ---- idle keep-alive connections and the health check beside them

// "http://host:port" into host and port (plain HTTP only).
bool HostPort(const std::string& url, std::string* host, int* port) {
  if (url.rfind("http://", 0) != 0) return false;
  std::string rest = url.substr(7);
  size_t colon = rest.rfind(':');
  if (colon == std::string::npos) return false;
  *host = rest.substr(0, colon);
  *port = std::atoi(rest.c_str() + colon + 1);
  return *port > 0;
}

// A connection that makes one health check and then keeps quiet; -1 when that failed.
int OpenIdle(const std::string& host, int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, host.c_str(), &a.sin_addr);
  const std::string req = "GET /healthz HTTP/1.1\r\nHost: " + host + "\r\n\r\n";
  char buf[512];
  // MSG_NOSIGNAL turns a write to a connection the server has already closed into an error return;
  // otherwise SIGPIPE would end the whole tool.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::send(fd, req.data(), req.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(req.size())) {
    ::close(fd);
    return -1;
  }
  pollfd p{fd, POLLIN, 0};
  // Waits at most ten seconds for the first bytes of the answer. One read is enough, as it shows
  // that the server has accepted and served the connection; the content is not examined.
  if (::poll(&p, 1, 10000) != 1 || ::recv(fd, buf, sizeof buf, 0) <= 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Whether the server still holds the connection open.
bool StillOpen(int fd) {
  // Nothing to read means the connection is quiet and open. If it is readable, peeking tells the
  // cases apart: 0 is an orderly close, -1 an error, and a positive count is unread answer data on
  // a live connection. Neither call blocks, and the peek consumes nothing.
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 0) == 0) return true;
  char c;
  return ::recv(fd, &c, 1, MSG_DONTWAIT | MSG_PEEK) > 0;
}

// Lifts the soft limit towards the wanted number but not past the hard limit, which an ordinary
// process may not exceed. If that still is too low, the surplus connections fail to open and show
// up in the count of opened ones.
void RaiseFileLimit(rlim_t want) {
  rlimit rl{};
  if (getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur >= want) return;
  rl.rlim_cur = std::min(want, rl.rlim_max);
  setrlimit(RLIMIT_NOFILE, &rl);
}

int RunIdleHealth(const Target& target, int idle, int requests) {
  std::string host;
  int port = 0;
  if (!HostPort(target.url, &host, &port)) {
    std::fprintf(stderr, "velmora-load idle-health: give an http://HOST:PORT url\n");
    return 2;
  }
  // The extra 256 leave room for the descriptors the process needs besides the idle sockets, such
  // as its standard streams and the health check's own connection.
  RaiseFileLimit(static_cast<rlim_t>(idle) + 256);
  // A slot keeps -1 when its connection could not be opened, and the counting and closing below
  // skip it. The vector has its full size before the threads start, so each can write its own slot
  // without a lock.
  std::vector<int> fds(static_cast<size_t>(idle), -1);
  auto start = Clock::now();
  {
    std::vector<std::thread> openers;
    std::atomic<int> next{0};
    for (int t = 0; t < 32; ++t)
      openers.emplace_back([&] {
        for (int i; (i = next++) < idle;) fds[static_cast<size_t>(i)] = OpenIdle(host, port);
      });
    for (auto& th : openers) th.join();
  }
  int opened =
      static_cast<int>(std::count_if(fds.begin(), fds.end(), [](int fd) { return fd >= 0; }));
  std::printf("idle keep-alive connections: %d of %d opened in %.2f s\n", opened, idle,
              std::chrono::duration<double>(Clock::now() - start).count());

  auto c = Connect(target);
  std::vector<int64_t> latencies;
  int failed = 0;
  for (int i = 0; i < requests; ++i) {
    auto t0 = Clock::now();
    auto r = c->Get("/healthz");
    // Failed checks are timed as well, so a timeout appears in the percentiles and the maximum
    // instead of vanishing from them.
    latencies.push_back(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count());
    if (!r || r->status != 200) ++failed;
  }
  // Counted after the timed requests, which shows how many connections lasted through the
  // measurement rather than how many were opened.
  int stillOpen = static_cast<int>(
      std::count_if(fds.begin(), fds.end(), [](int fd) { return fd >= 0 && StillOpen(fd); }));
  int64_t worst = latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
  std::printf("healthz:      %d requests, %d failed, beside %d idle connections still open\n",
              requests, failed, stillOpen);
  std::printf("healthz p50:  %.3f ms\n", Percentile(latencies, 0.50) / 1000.0);
  std::printf("healthz p99:  %.3f ms\n", Percentile(latencies, 0.99) / 1000.0);
  std::printf("(max %.3f ms)\n", worst / 1000.0);
  for (int fd : fds)
    if (fd >= 0) ::close(fd);
  return failed > 0 ? 1 : 0;
}

// ---- a soak: players playing for a long while, and the server's memory

size_t ResidentBytes(int pid) {
  // The second field of statm is the resident size in pages, so 25600 pages of 4096 bytes are
  // 104857600 bytes, printed by the soak as 104.9 MB. If the process has gone, the read fails and
  // the result is 0.
  std::ifstream in("/proc/" + std::to_string(pid) + "/statm");
  size_t pages = 0, resident = 0;
  in >> pages >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

int OpenDescriptors(int pid) {
  std::error_code ec;
  int n = 0;
  // Counts the entries of the process's fd folder. The error code overloads keep an absent or
  // unreadable folder from throwing; one that cannot be opened gives 0.
  for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    ++n;
  return n;
}

// Each player runs on a thread and a connection of its own, while the calling thread sleeps from
// mark to mark and reads the server's memory. They share only the stop flag and the two atomic
// counters.
int RunSoak(const Target& target, int players, double seconds, int pid,
            const std::vector<double>& marks, double settle) {
  const std::string base = "/tallowmere/";
  std::string run = std::to_string(std::random_device{}());
  std::atomic<bool> stop{false};
  std::atomic<int64_t> calls{0}, failures{0};
  std::vector<std::thread> threads;
  for (int p = 0; p < players; ++p)
    threads.emplace_back([&, p] {
      auto c = Connect(target);
      std::mt19937 rng(static_cast<unsigned>(p) * 104729u + 7);
      Account a;
      // Every call of a player goes through here, so the totals include the sign-in, which is sent
      // without a token. A call that got no response returns an empty string.
      auto post = [&](const std::string& path, const std::string& body) {
        httplib::Headers h;
        if (!a.token.empty()) h = {{"Authorization", "Bearer " + a.token}};
        auto r = c->Post((base + path).c_str(), h, body, "application/json");
        ++calls;
        if (!r || r->status != 200) ++failures;
        return r ? r->body : std::string();
      };
      AuthLoginRequest login("", "guest");
      login.d = "soak-" + run + "-" + std::to_string(p);
      AuthLoginResponse signedIn;
      // A player that cannot sign in leaves, and the soak goes on with the others.
      if (!FromJson(post("auth/login", ToJson(login)), signedIn).ok() || !signedIn.data) return;
      a.uid = signedIn.data->uid;
      a.token = signedIn.data->token.str();
      MakePlayer(a, rng);
      post("users/lobby", ToJson(RequestBase(a.uid)));
      for (int turn = 0; !stop; ++turn) {
        a.user.coin += 10;
        a.user.wave += 1;
        a.time.timeRewardT += 1.0;
        post("users/data/save",
             ToJson(SaveDataListRequest(
                 a.uid, {SaveUserRequest(a.uid, a.user), SaveUnitCardRequest(a.uid, a.legion),
                         SaveTimeRequest(a.uid, a.time)})));
        // Turn 0 satisfies both conditions, so each player makes every kind of call at once and
        // not only after a while. Twenty turns come to 20 saves, 8 ranking calls and 2 for the
        // post box and log, 30 calls in all.
        if (turn % 5 == 0) {
          UpdateWeeklyRankingRequest w(a.uid);
          w.key = "stage";
          w.score = a.user.wave;
          post("rankings/weekly", ToJson(w));
          post("rankings/daily/search", ToJson(SearchDailyRankingRequest(a.uid, "damage")));
        }
        if (turn % 20 == 0) {
          post("postbox/list", ToJson(PostBoxRequest(a.uid, "KR")));
          OpenPackLog log;
          log.cid = "pack-" + std::to_string(turn);
          post("logs/custom", ToJson(OpenPackLogRequest(a.uid, log)));
        }
        // The pause is 100 to 299 ms, about 200 on average, so 100 players make at most some 500
        // turns per second. Its random length keeps them from moving in step.
        std::this_thread::sleep_for(std::chrono::milliseconds(100 + rng() % 200));
      }
    });
  auto start = Clock::now();
  size_t at0 = ResidentBytes(pid);
  std::printf("server memory at start: %.1f MB, %d open descriptors\n", at0 / 1e6,
              OpenDescriptors(pid));
  for (double mark : marks) {
    // Marks have to be in ascending order, because the first one beyond the run's length ends the
    // readings.
    if (mark > seconds) break;
    // Sleeping until a point counted from the start, rather than for an interval, keeps the time
    // spent reading and printing from adding up over the marks.
    std::this_thread::sleep_until(start + std::chrono::duration<double>(mark));
    std::printf("server memory at %4.0f s: %.1f MB (%lld calls, %lld failed)\n", mark,
                ResidentBytes(pid) / 1e6, static_cast<long long>(calls.load()),
                static_cast<long long>(failures.load()));
    std::fflush(stdout);
  }
  std::this_thread::sleep_until(start + std::chrono::duration<double>(seconds));
  stop = true;
  // A player's client lives inside its thread, so once the joins are done all these connections
  // have been closed. The reading below depends on that order.
  for (auto& th : threads) th.join();
  std::printf("soak: %lld calls in %.0f s, %lld failed\n", static_cast<long long>(calls.load()),
              seconds, static_cast<long long>(failures.load()));
  std::printf("server right after the players left: %.1f MB, %d open descriptors\n",
              ResidentBytes(pid) / 1e6, OpenDescriptors(pid));
  if (settle > 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    std::printf("server %.0f s after the players left: %.1f MB, %d open descriptors\n", settle,
                ResidentBytes(pid) / 1e6, OpenDescriptors(pid));
  }
  return failures > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Load for the game server"};
  app.name("velmora-load");
  // The second member keeps its default, so certificates are verified unless the flag is given.
  // These options belong to the main command and have to stand before a subcommand's name.
  Target target{"http://127.0.0.1:7350"};
  int accounts = 1000, connections = 100;
  double seconds = 10;
  app.add_option("--url", target.url, "the server, scheme host and port")->capture_default_str();
  app.add_flag("--insecure", target.insecure,
               "do not verify an https server's certificate (for a self-signed test server)");
  app.add_option("--accounts", accounts, "guest accounts to sign in")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  app.add_option("--connections", connections, "connections saving at the same time")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  app.add_option("--seconds", seconds, "how long to save")->capture_default_str();

  CLI::App* rate = app.add_subcommand("commit-rate", "the storage engine's own durable rate");
  std::string dataDir, db;
  int rowBytes = 3000;
  // The subcommands keep durations of their own, so their defaults of 5 and 600 seconds do not
  // disturb the 10 of the plain load run.
  double rateSeconds = 5;
  auto* d = rate->add_option("--data-dir", dataDir, "a folder for a SQLite file");
  rate->add_option("--db", db, "postgresql://…")->excludes(d);
  rate->add_option("--seconds", rateSeconds)->capture_default_str();
  rate->add_option("--row-bytes", rowBytes)->capture_default_str();

  CLI::App* idleCmd = app.add_subcommand("idle-health", "health checks beside idle connections");
  int idle = 10000, requests = 2000;
  idleCmd->add_option("--idle", idle, "idle keep-alive connections")->capture_default_str();
  idleCmd->add_option("--requests", requests, "health checks to time")->capture_default_str();

  CLI::App* soak = app.add_subcommand("soak", "players playing for a while; the server's memory");
  int players = 100, pid = 0;
  double soakSeconds = 600;
  // Marks later than --seconds are left out: a soak of 120 seconds reports only those at 30 and
  // 60.
  std::vector<double> marks = {30, 60, 300, 600};
  double settle = 70;
  soak->add_option("--players", players)->capture_default_str();
  soak->add_option("--seconds", soakSeconds)->capture_default_str();
  soak->add_option("--pid", pid, "the server's process id")->required();
  soak->add_option("--marks", marks, "seconds at which to read the memory")->delimiter(',');
  soak->add_option("--settle", settle,
                   "seconds to wait after the players have left, then read "
                   "the memory and descriptors again")
      ->capture_default_str();
  // The macro returns from main for --help and for bad arguments, so the code below sees only
  // values that passed the checks.
  CLI11_PARSE(app, argc, argv);

  if (idleCmd->parsed()) return RunIdleHealth(target, idle, requests);
  if (soak->parsed()) return RunSoak(target, players, soakSeconds, pid, marks, settle);

  if (rate->parsed()) {
    // CLI11 refuses both options together through excludes, but giving neither has to be caught
    // here.
    if (dataDir.empty() && db.empty()) {
      std::fprintf(stderr, "velmora-load commit-rate: give --data-dir or --db\n");
      return 2;
    }
    return RunCommitRate(dataDir, db, rateSeconds, rowBytes);
  }
  return RunLoad(target, accounts, connections, seconds);
}
