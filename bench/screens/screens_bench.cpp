// The game's screens: the first opening of the legion screen (made from its template, its
// grid and cards filled from the pools), and a battle frame of the largest field with the main
// screen's card row full against the same frame without cards. Run with
// --benchmark_repetitions=10 and read the medians.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "content/screens/popup_layer.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/screen.h"
#include "game/battle/battle_controller.h"
#include "game/battle/game_data.h"
#include "game/battle/unit_base.h"
#include "game/data/data_manager.h"
#include "game/data/spec/balance_validator.h"
#include "game/screens/game_ui.h"
#include "game/screens/popup_legion.h"
#include "game/screens/popup_manager.h"
#include "tools/sim/battle_sim.h"

namespace {

ServerSpecData DefaultSpec() {
  return BalanceValidator::ValidateFile(engine::Resources::AssetsPath() + "/spec/balance.json")
      .data;
}

// Nine placed groups, one of each of nine unit types: a full grid and a full card row.
void FillLegion(DataManager& data) {
  UnitCardData& legion = *data.UnitCard();
  const int extra[][2] = {{20003, 5}, {20005, 6}, {20006, 7}, {20009, 8}, {20010, 9}};
  for (auto [type, pos] : extra) {
    legion.AddUnitCard(type, 3);
    UnitCardStatData g = UnitCardData::NewUnitStatData(1, type);
    g.isUse = true;
    g.posIdx = pos;
    legion.GetUnitType(type)->list.push_back(g);
  }
}

// The game scene with its popup layer and the pools made, ready for the first opening.
struct Scene {
  Scene() {
    engine::Log::SetConsoleEnabled(false);
    engine::Screen::SetResolution(1920, 1080);
    sim = std::make_unique<BattleSim>(DefaultSpec(), BattleSim::Options{3});
    FillLegion(*sim->data());
    content::RegisterPopupResources();
    content::BuildPopupLayer();
    sim->PlayUntil(0.05);
  }
  std::unique_ptr<BattleSim> sim;
};

void BM_LegionFirstOpening(benchmark::State& state) {
  size_t cards = 0, objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      auto scene = std::make_unique<Scene>();
      size_t before = engine::GameObject::FindGameObjectsWithTag("Untagged").size();
      state.ResumeTiming();
      PopupManager::Show(ePopupType::Legion);
      state.PauseTiming();
      PopupLegion* legion = PopupManager::GetPopup<PopupLegion>();
      cards = legion ? legion->listUnitCard.size() : 0;
      objects = engine::GameObject::FindGameObjectsWithTag("Untagged").size() - before;
      scene.reset();
    }
    state.ResumeTiming();
  }
  state.counters["cards"] = static_cast<double>(cards);
  state.counters["objects_made"] = static_cast<double>(objects);
}
BENCHMARK(BM_LegionFirstOpening)->Unit(benchmark::kMillisecond)->Iterations(20);

// Nine groups of five on each side fighting without end (their hit points cannot be taken), as
// in the battle benchmark, with the main screen; `cards` shows the row of nine level-up cards.
void BM_BattleFrameCards(benchmark::State& state) {
  Scene scene;
  BattleController* c = scene.sim->field().controller;
  c->Clear();
  GameData* g = GameData::Instance();
  for (eUnitTeamType team : {eUnitTeamType::Ally, eUnitTeamType::Enemy}) {
    std::vector<UnitGroupData> groups;
    for (int slot = 1; slot <= 9; ++slot) {
      UnitGroupData d;
      auto type =
          static_cast<eUnitType>(20001 + (slot - 1 + (team == eUnitTeamType::Enemy ? 4 : 0)) % 10);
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
  GameUI::ShowHideIGCard(state.range(0) != 0);
  for (int i = 0; i < 240; ++i)
    engine::Application::Step(engine::Application::kHeadlessFrameSeconds);
  for (auto _ : state) engine::Application::Step(engine::Application::kHeadlessFrameSeconds);
  state.counters["cards"] = static_cast<double>(GameUI::Instance()->listIGCard.size());
}
// 1: the card row full; 0: no cards.
BENCHMARK(BM_BattleFrameCards)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
