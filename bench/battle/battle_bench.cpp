// The battle's two speed targets: one frame of the largest field the balance allows, and whole
// headless waves. Run with --benchmark_repetitions=10 and read the medians.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/transform.h"
#include "game/battle/battle_controller.h"
#include "game/battle/coin_effect.h"
#include "game/battle/game_data.h"
#include "game/battle/object_pool_manager.h"
#include "game/battle/unit_base.h"
#include "game/data/data_manager.h"
#include "game/data/spec/balance_validator.h"
#include "tools/sim/battle_sim.h"

namespace {

ServerSpecData DefaultSpec() {
  return BalanceValidator::ValidateFile(engine::Resources::AssetsPath() + "/spec/balance.json").data;
}

// Nine groups of five on each side, every unit type on both, fighting without end: the units
// are given hit points nobody can take, so hits, knock-backs, arrows and damage numbers keep
// coming; a stream of coins is kept in the air.
class LargestField {
 public:
  explicit LargestField(bool hud) {
    engine::Log::SetConsoleEnabled(false);
    BattleSim::Options o;
    o.seed = 3;
    o.hud = hud;
    sim_ = std::make_unique<BattleSim>(DefaultSpec(), o);
    sim_->PlayUntil(0.05);  // pools made, the first wave readied
    BattleController* c = sim_->field().controller;
    c->Clear();
    GameData* g = GameData::Instance();
    for (eUnitTeamType team : {eUnitTeamType::Ally, eUnitTeamType::Enemy}) {
      std::vector<UnitGroupData> groups;
      for (int slot = 1; slot <= 9; ++slot) {
        UnitGroupData d;
        auto type = static_cast<eUnitType>(20001 + (slot - 1 + (team == eUnitTeamType::Enemy ? 4 : 0)) % 10);
        d.data = g->GetUnitData(type, 5, 1);
        d.count = 5;
        d.index = slot;
        engine::Vector2 p = GameData::GetUnitGroupPos(slot, team);
        d.position = {p.x, p.y, 0.0f};
        groups.push_back(d);
      }
      if (team == eUnitTeamType::Ally)
        c->SetAllyTeam(groups);
      else
        c->SetEnemyTeam(groups);
    }
    for (UnitBase* u : c->listAlly) u->Data()->hp = u->Data()->maxHp = 1e9f;
    for (UnitBase* u : c->listEnemy) u->Data()->hp = u->Data()->maxHp = 1e9f;
    c->trEnemySpawn->SetLocalPosition({0, 0, 0});
    c->StartGame();
    // Let the lines meet before measuring.
    for (int i = 0; i < 240; ++i) Step();
  }

  void Step() {
    // About twenty coins in the air: two new ones every frame, each living about 2 s… at the
    // full rate the pool would grow, so one every sixth frame per side.
    if (++frame_ % 3 == 0) {
      ObjectPoolManager* pools = ObjectPoolManager::Instance();
      if (engine::GameObject* go = pools->GetObjectFromPool(PoolObjectType::FX_COIN_EFFECT, nullptr, -1))
        go->GetComponent<CoinEffect>()->Show({engine::Random::Range(-4.0f, 4.0f), -1.0f, 0.0f});
    }
    engine::Application::Step(engine::Application::kHeadlessFrameSeconds);
  }

  BattleSim& sim() { return *sim_; }

 private:
  std::unique_ptr<BattleSim> sim_;
  int frame_ = 0;
};

void BM_BattleFrame(benchmark::State& state) {
  LargestField field(state.range(0) != 0);
  BattleController* c = field.sim().field().controller;
  for (auto _ : state) field.Step();
  state.counters["units"] = static_cast<double>(c->listAlly.size() + c->listEnemy.size());
  state.counters["objects"] = static_cast<double>(engine::GameObject::FindGameObjectsWithTag("Untagged").size());
}
// 1: with the main screen over the battle (the game's frame); 0: the battle alone.
BENCHMARK(BM_BattleFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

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
