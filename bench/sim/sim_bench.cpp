// How fast `velmora sim` plays a greedy player: hours of game time per minute of wall-clock
// time on one core, and how that scales with the number of processes. The machine may be
// shared: each result carries the load average it ran under. Run with
//   bench/bench_sim --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>

#include <fstream>
#include <iostream>

#include "engine/core/resources.h"
#include "game/data/spec/balance_validator.h"
#include "tools/sim/sim_lab.h"

namespace {

const ServerSpecData& Spec() {
  static const ServerSpecData spec =
      BalanceValidator::ValidateFile(engine::Resources::AssetsPath() + "/spec/balance.json").data;
  return spec;
}

double Minutes(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count() / 60.0;
}

// CPU seconds of the finished child processes so far.
double ChildCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double LoadAverage() {
  std::ifstream f("/proc/loadavg");
  double one = 0.0;
  f >> one;
  return one;
}

// The first hour of a new greedy player on one seed, in this process.
void BM_GreedyHourOneCore(benchmark::State& state) {
  SimLabOptions o;
  o.player = "greedy";
  o.hours = 1.0;
  double gameHours = 0.0, load = LoadAverage();
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    SimRunResult r = RunSimSeed(Spec(), static_cast<uint32_t>(state.iterations() + 1), o);
    gameHours += r.seconds / 3600.0;
  }
  state.counters["game_h_per_min"] = gameHours / Minutes(start);
  state.counters["load1"] = (load + LoadAverage()) / 2.0;
}
BENCHMARK(BM_GreedyHourOneCore)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Two half-hour seeds per process, in N processes: the rate should grow about N-fold. `busy` is
// the share of the wall time the processes were on a core (1 = each had one throughout); below
// 1 they waited for a core the machine's other work held, or for each other at the end.
void BM_GreedyJobs(benchmark::State& state) {
  SimLabOptions o;
  o.player = "greedy";
  o.hours = 0.5;
  o.jobs = static_cast<int>(state.range(0));
  o.firstSeed = 1;
  o.lastSeed = static_cast<uint32_t>(2 * o.jobs);
  double gameHours = 0.0, load = LoadAverage(), cpu = ChildCpuSeconds();
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    std::vector<SimRunResult> runs;
    if (!RunSimSeeds(Spec(), o, runs, std::cerr)) state.SkipWithError("a process failed");
    for (const SimRunResult& r : runs) gameHours += r.seconds / 3600.0;
  }
  double minutes = Minutes(start);
  state.counters["game_h_per_min"] = gameHours / minutes;
  // A single process runs here, not in a child.
  if (o.jobs > 1) state.counters["busy"] = (ChildCpuSeconds() - cpu) / (60.0 * minutes * o.jobs);
  state.counters["load1"] = (load + LoadAverage()) / 2.0;
}
BENCHMARK(BM_GreedyJobs)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(15)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
