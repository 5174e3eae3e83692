// A long headless run and what it holds: the heap in use (glibc's count of allocated bytes, C
// and C++ alike) and the resident set, after the warm-up and at the end. A run that holds
// nothing per wave stays flat once every pool and cache has reached the largest wave.
//
//   velmora-memory --waves 10000                 the packaged balance (its waves stop advancing)
//   velmora-memory --waves 10000 --legion strong nine star-10 groups whose waves keep rising

#include <malloc.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/data/data_manager.h"
#include "game/data/spec/balance_validator.h"
#include "tools/sim/battle_sim.h"

namespace {

struct Usage {
  size_t heap = 0;  // bytes handed out by malloc and not freed
  size_t rss = 0;   // resident bytes
};

Usage Measure() {
  Usage u;
  struct mallinfo2 mi = mallinfo2();
  u.heap = mi.uordblks + mi.hblkhd;
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  if (statm >> pages >> resident) u.rss = resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return u;
}

// Nine groups of star-10 units at the top level, against enemies whose level does not grow and
// whose stars stop at 5: every wave is won, so the wave counter and the enemy count keep rising.
void MakeStrongLegion(ServerSpecData& spec) {
  spec.InitUnit.clear();
  const int maxLevel = spec.Common.empty() ? 1 : static_cast<int>(spec.Common[0].max_level);
  for (int slot = 1; slot <= 9; ++slot) {
    InitUnitMetaData u;
    u.id = slot;
    u.unit_id = 20000 + slot;
    u.index = 1;
    u.level = maxLevel;
    u.star = 10;
    u.pos_idx = slot;
    u.use = 1;
    spec.InitUnit.push_back(u);
  }
  for (CommonMetaData& c : spec.Common) c.enemy_level_wave = 1e9f;
  for (EnemyStarMetaData& s : spec.EnemyStar) {
    s.star_min = std::min(s.star_min, 5);
    s.star_max = std::min(s.star_max, 5);
  }
}

double Growth(size_t from, size_t to) { return from ? 100.0 * (static_cast<double>(to) - from) / from : 0.0; }

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Heap and resident set over a long headless run"};
  int waves = 10000;
  uint32_t seed = 1;
  std::string legion = "default";
  double warmup = 0.05;
  app.add_option("--waves", waves, "Waves to play")->check(CLI::PositiveNumber);
  app.add_option("--seed", seed, "Seed of the random draws");
  app.add_option("--legion", legion, "default (the packaged balance) or strong")
      ->check(CLI::IsMember({"default", "strong"}));
  app.add_option("--warmup", warmup, "Share of the waves counted as warm-up")->check(CLI::Range(0.0, 0.9));
  CLI11_PARSE(app, argc, argv);

  BalanceReport report = BalanceValidator::ValidateFile(engine::Resources::AssetsPath() + "/spec/balance.json");
  if (!report.ok()) {
    std::fprintf(stderr, "%s", report.ToText().c_str());
    return 2;
  }
  if (legion == "strong") MakeStrongLegion(report.data);
  engine::Log::SetConsoleEnabled(false);

  BattleSim::Options options{seed};
  options.keepTimeline = false;  // as velmora sim plays
  BattleSim sim(std::move(report.data), options);
  const int warmWaves = std::max(1, static_cast<int>(waves * warmup));
  // Measured from inside the run, as `velmora sim` runs it: whatever the run keeps is still held.
  Usage warm, end;
  int played = 0, warmWave = 0;
  sim.PlayWaves(waves, [&](const SimWave&) {
    ++played;
    if (played == warmWaves) {
      warm = Measure();
      warmWave = sim.data()->Wave();
    }
    if (played == waves) end = Measure();
  });

  std::printf("%d waves, seed %u, %s legion; wave counter %d after warm-up, %d at the end\n", waves, seed,
              legion.c_str(), warmWave, sim.data()->Wave());
  std::printf("%-22s %14s %14s\n", "", "heap in use", "resident");
  std::printf("%-22s %14zu %14zu\n", ("after " + std::to_string(warmWaves) + " waves").c_str(), warm.heap, warm.rss);
  std::printf("%-22s %14zu %14zu\n", ("after " + std::to_string(waves) + " waves").c_str(), end.heap, end.rss);
  std::printf("%-22s %13.2f%% %13.2f%%\n", "growth", Growth(warm.heap, end.heap), Growth(warm.rss, end.rss));
  return 0;
}
