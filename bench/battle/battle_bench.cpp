// The battle's speed targets: one frame of the largest field the balance allows (and of a field
// twice as large, to show how the cost grows), and whole headless waves. Run with
// --benchmark_repetitions=10 and read the medians.
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/data/spec/balance_validator.h"
#include "tools/sim/battle_sim.h"
#include "tools/sim/crowded_field.h"

namespace {

ServerSpecData DefaultSpec() {
  return BalanceValidator::ValidateFile(engine::Resources::AssetsPath() + "/spec/balance.json").data;
}

// One measured frame, kept out of line so that a profiler can be told to count it alone
// (valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*').
__attribute__((noinline)) void MeasuredFrame(CrowdedField& field) { field.Step(); }

// The largest field the balance allows (nine groups of five on each side), and twice that.
void BM_BattleFrame(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  CrowdedField::Options o;
  o.hud = state.range(0) != 0;
  o.groupsPerSide = static_cast<int>(state.range(1));
  CrowdedField field(o);
  for (auto _ : state) MeasuredFrame(field);
  state.counters["units"] = field.unitCount();
  state.counters["objects"] = static_cast<double>(engine::GameObject::FindGameObjectsWithTag("Untagged").size());
}
// hud 1: with the main screen over the battle (the game's frame); 0: the battle alone.
// Each run starts a new field, and a frame costs less as the fight goes on (the crowd spreads
// out), so every field is measured over the same number of frames: with a time limit instead,
// a slower field would be averaged over an earlier, dearer part of its fight.
BENCHMARK(BM_BattleFrame)
    ->ArgNames({"hud", "groups"})
    ->Args({1, 9})
    ->Args({0, 9})
    ->Args({1, 18})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(30000);

void BM_HeadlessWave(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  BattleSim::Options o;
  o.seed = 11;
  o.hud = state.range(0) != 0;
  BattleSim sim(DefaultSpec(), o);
  sim.PlayWaves(1);
  int64_t frames = 0;
  for (auto _ : state) {
    int64_t before = sim.frames();
    sim.PlayWaves(1);
    frames += sim.frames() - before;
  }
  state.counters["waves_per_min"] = benchmark::Counter(static_cast<double>(state.iterations()) * 60.0,
                                                        benchmark::Counter::kIsRate);
  state.counters["frames_per_wave"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeadlessWave)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace

BENCHMARK_MAIN();
