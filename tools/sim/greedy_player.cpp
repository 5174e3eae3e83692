#include "tools/sim/greedy_player.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/battle/ig_unit_card.h"
#include "game/data/data_manager.h"
#include "game/screens/game_ui.h"
#include "tools/sim/battle_sim.h"
#include "tools/sim/team_strength.h"

namespace {

// The placed groups and what each adds to the team.
struct Team {
  std::vector<UnitCardStatData*> groups;
  std::vector<TeamStrength::Part> parts;
  double strength = 0.0;
};

Team PlacedTeam(const TeamStrength& ts) {
  Team t;
  DataManager* dm = DataManager::Instance();
  UnitCardData* legion = dm ? dm->UnitCard() : nullptr;
  if (!legion) return t;
  t.groups = legion->GetUseUnit();
  for (const UnitCardStatData* g : t.groups) t.parts.push_back(ts.Group(g->type, g->star, g->level));
  t.strength = TeamStrength::Of(t.parts);
  return t;
}

}  // namespace

void GreedyPlayer::OnFrame(BattleSim& sim) {
  if (engine::Time::time() < nextThink_) return;
  Think(sim);
}

void GreedyPlayer::OnWaveReadied(BattleSim& sim) { Think(sim); }

void GreedyPlayer::LevelUpOptions(std::vector<Option>& out) const {
  GameUI* ui = GameUI::Instance();
  if (!ui) return;
  TeamStrength ts = TeamStrength::ForLiveWave();
  Team team = PlacedTeam(ts);
  // The cards under the battle: one per placed group while a wave is on the field.
  for (engine::GameObject* go : ui->listIGCard) {
    IGUnitCard* card = go ? go->GetComponent<IGUnitCard>() : nullptr;
    UnitCardStatData* group = card ? card->data() : nullptr;
    // The level-up control sits in the price area, which is hidden at the top level.
    if (!group || !card->goCost || !card->goCost->activeSelf()) continue;
    size_t i = 0;
    while (i < team.groups.size() && team.groups[i] != group) ++i;
    if (i == team.groups.size()) continue;
    Option o;
    o.record.kind = SimPurchase::Kind::LevelUp;
    o.record.unitType = group->type;
    o.record.index = group->index;
    o.record.price = card->GetLevelUpCost();
    o.gain = TeamStrength::With(team.parts, i, ts.Group(group->type, group->star, group->level + 1)) -
             team.strength;
    o.operation = [card] { card->OnClickLevelUp(); };
    out.push_back(std::move(o));
  }
}

void GreedyPlayer::Think(BattleSim& sim) {
  nextThink_ = engine::Time::time() + THINK_EVERY;
  DataManager* dm = sim.data();
  for (int step = 0; step < MAX_PER_MOMENT; ++step) {
    std::vector<Option> options;
    LevelUpOptions(options);
    const Option* best = nullptr;
    double bestRate = 0.0;
    for (const Option& o : options) {
      if (o.gain <= 0.0 || o.record.price <= 0) continue;
      double rate = o.gain / static_cast<double>(o.record.price);
      if (!best || rate > bestRate) {
        best = &o;
        bestRate = rate;
      }
    }
    // Saving for the best buy beats spending on a worse one.
    if (!best || best->record.price > dm->Coin()) return;
    Buy(sim, best->record, best->operation);
  }
}
