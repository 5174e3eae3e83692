// The game's launch and its network poll:
//   BM_LaunchToFirstWave  a fresh data folder, the embedded server started, the splash, the
//                         start-up over loopback HTTP, until the first wave is readied (headless
//                         frames); the way out is not timed. Target: median ≤ 300 ms.
//   BM_IdlePoll           the frame's network poll with nothing under way. Target: ≤ 2 µs.
//   BM_PollWhileWaiting   the same with one exchange waiting for a slow answer (for comparison).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "client/game_session.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/net/http_client.h"

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder() {
  std::random_device rd;
  fs::path p = fs::temp_directory_path() / ("velmora-bench-" + std::to_string(rd()));
  fs::create_directories(p);
  return p;
}

void BM_LaunchToFirstWave(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::path folder = FreshFolder();
    GameOptions options;
    options.headless = true;
    options.dataDir = folder.string();
    options.seed = 1;
    state.ResumeTiming();

    GameSession session;
    std::string why;
    if (!session.Start(options, &why)) {
      state.SkipWithError(why.c_str());
      break;
    }
    frames = 0;
    while (!GameSession::FirstWaveReadied() && frames < 60 * 60) {
      GameSession::HeadlessFrame();
      ++frames;
    }

    state.PauseTiming();
    session.Shutdown();
    std::error_code ec;
    fs::remove_all(folder, ec);
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_LaunchToFirstWave)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

void BM_IdlePoll(benchmark::State& state) {
  engine::HttpClient::CancelAll();
  for (auto _ : state) engine::HttpClient::Poll();
}
BENCHMARK(BM_IdlePoll)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PollWhileWaiting(benchmark::State& state) {
  // A loopback socket that listens and never answers: the exchange connects, sends and waits.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
  listen(fd, 4);
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  engine::HttpRequest req;
  req.url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
  bool answered = false;
  engine::HttpClient::Send(req, [&](const engine::HttpResponse&) { answered = true; });
  for (auto _ : state) engine::HttpClient::Poll();
  if (answered) state.SkipWithError("the exchange ended early");
  engine::HttpClient::CancelAll();
  close(fd);
}
BENCHMARK(BM_PollWhileWaiting)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
