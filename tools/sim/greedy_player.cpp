#include "tools/sim/greedy_player.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/battle/ig_unit_card.h"
#include "game/data/data_manager.h"
#include "game/data/spec_data_manager.h"
#include "game/screens/game_ui.h"
#include "game/screens/legion_stat_ui.h"
#include "game/screens/popup_legion.h"
#include "game/screens/popup_manager.h"
#include "game/screens/ui_unit_card.h"
#include "game/screens/ui_unit_grid.h"
#include "tools/sim/battle_sim.h"

namespace {

constexpr int kGridCells = 9;

// Shooters stand at the back, everyone else in front: the cells in the order the player fills
// them (front column 1–3, middle 4–6, back 7–9).
const std::vector<int>& CellOrder(int unitType) {
  static const std::vector<int> front{1, 2, 3, 4, 5, 6, 7, 8, 9};
  static const std::vector<int> back{7, 8, 9, 4, 5, 6, 1, 2, 3};
  bool shooter = unitType == static_cast<int>(eUnitType::Archor) ||
                 unitType == static_cast<int>(eUnitType::DarkHunter);
  return shooter ? back : front;
}

UnitCardData* Legion() {
  DataManager* dm = DataManager::Instance();
  return dm ? dm->UnitCard() : nullptr;
}

}  // namespace

double GreedyPlayer::Team::Adding(TeamStrength::Part part, int& replaced) const {
  replaced = -1;
  if (groups.size() < static_cast<size_t>(kGridCells)) return TeamStrength::With(parts, parts.size(), part);
  double best = strength;
  for (size_t i = 0; i < parts.size(); ++i) {
    double s = TeamStrength::With(parts, i, part);
    if (s > best) {
      best = s;
      replaced = static_cast<int>(i);
    }
  }
  return best;
}

GreedyPlayer::Team GreedyPlayer::PlacedTeam() {
  Team t;
  t.measure = TeamStrength::ForLiveWave();
  if (UnitCardData* legion = Legion()) t.groups = legion->GetUseUnit();
  for (const UnitCardStatData* g : t.groups) t.parts.push_back(t.measure.Group(g->type, g->star, g->level));
  t.strength = TeamStrength::Of(t.parts);
  return t;
}

void GreedyPlayer::OnFrame(BattleSim& sim) {
  if (engine::Time::time() < nextThink_) return;
  Think(sim);
}

void GreedyPlayer::OnWaveReadied(BattleSim& sim) { Think(sim); }

// --- the legion screen ----------------------------------------------------------------------

PopupLegion* GreedyPlayer::OpenLegion() {
  PopupLegion* popup = PopupManager::GetPopup<PopupLegion>();
  if (popup && popup->IsShown()) return popup;
  GameUI* ui = GameUI::Instance();
  if (!ui || !PopupManager::Instance()) return nullptr;
  ui->OnClickLegionUI();
  popup = PopupManager::GetPopup<PopupLegion>();
  if (!popup || !popup->IsShown()) return nullptr;
  legionOpened_ = true;
  return popup;
}

void GreedyPlayer::CloseLegion() {
  if (!legionOpened_) return;
  legionOpened_ = false;
  PopupLegion* popup = PopupManager::GetPopup<PopupLegion>();
  if (popup && popup->IsShown()) popup->OnClickClose();
}

PopupLegion* GreedyPlayer::ShowUnit(int unitType) {
  PopupLegion* popup = OpenLegion();
  if (!popup) return nullptr;
  if (popup->goPanelUnitDetail && popup->goPanelUnitDetail->activeSelf()) {
    if (popup->unitID == unitType) return popup;
    popup->OnClickBackCardList();
  }
  for (UIUnitCard* card : popup->listUnitCard) {
    if (card->unitID != unitType) continue;
    if (card->type != eUIUnitCardType::Default) return nullptr;
    card->OnClickCard();
    return popup->unitID == unitType ? popup : nullptr;
  }
  return nullptr;
}

bool GreedyPlayer::TapSlot(int index) {
  PopupLegion* popup = PopupManager::GetPopup<PopupLegion>();
  if (!popup || index < 1 || static_cast<size_t>(index) > popup->listUnitCardDetail.size()) return false;
  UIUnitCard* card = popup->listUnitCardDetail[static_cast<size_t>(index) - 1];
  if (card->type != eUIUnitCardType::Detail && card->type != eUIUnitCardType::Recruit) return false;
  card->OnClickCard();
  return true;
}

// --- what is on offer -----------------------------------------------------------------------

void GreedyPlayer::LevelUpOptions(const Team& team, std::vector<Option>& out) const {
  GameUI* ui = GameUI::Instance();
  if (!ui) return;
  // The cards under the battle: one per placed group while a wave is on the field.
  for (engine::GameObject* go : ui->listIGCard) {
    IGUnitCard* card = go ? go->GetComponent<IGUnitCard>() : nullptr;
    UnitCardStatData* group = card ? card->data() : nullptr;
    // The level-up control sits in the price area, which is hidden at the top level.
    if (!group || !card->goCost || !card->goCost->activeSelf()) continue;
    auto at = std::find(team.groups.begin(), team.groups.end(), group);
    if (at == team.groups.end()) continue;
    size_t i = static_cast<size_t>(at - team.groups.begin());
    Option o;
    o.record.kind = SimPurchase::Kind::LevelUp;
    o.record.unitType = group->type;
    o.record.index = group->index;
    o.record.price = card->GetLevelUpCost();
    o.gain = TeamStrength::With(team.parts, i, team.measure.Group(group->type, group->star, group->level + 1)) -
             team.strength;
    o.operation = [card, group] {
      int before = group->level;
      card->OnClickLevelUp();
      return card->data() == group && group->level == before + 1;
    };
    out.push_back(std::move(o));
  }
}

void GreedyPlayer::LegionOptions(const Team& team, std::vector<Option>& out) {
  SpecDataManager* spec = SpecDataManager::Instance();
  UnitCardData* legion = Legion();
  if (!spec || !legion || !PopupManager::Instance()) return;
  for (const UnitCardTypeData& t : legion->listOwnUnit) {
    const UnitMetaData* row = spec->GetUnitMetaData(t.type);
    if (!row) continue;
    // Star-ups of the groups it has.
    for (const UnitCardStatData& g : t.list) {
      int need = spec->GetUnitNeedCardCount(t.type, g.star + 1);
      int64_t price = spec->GetUnitCoinCost(t.type, g.star + 1);
      if (need <= 0 || price <= 0 || t.cardCount < need) continue;
      TeamStrength::Part up = team.measure.Group(t.type, g.star + 1, g.level);
      auto at = std::find_if(team.groups.begin(), team.groups.end(),
                             [&](const UnitCardStatData* p) { return p->type == t.type && p->index == g.index; });
      int replaced = -1;
      double after = at != team.groups.end()
                         ? TeamStrength::With(team.parts, static_cast<size_t>(at - team.groups.begin()), up)
                         : team.Adding(up, replaced);
      Option o;
      o.record.kind = SimPurchase::Kind::StarUp;
      o.record.unitType = t.type;
      o.record.index = g.index;
      o.record.price = price;
      o.gain = after - team.strength;
      int type = t.type, index = g.index;
      int star = g.star;
      o.operation = [this, type, index, star] {
        PopupLegion* popup = ShowUnit(type);
        if (!popup || !TapSlot(index) || !popup->statUI) return false;
        popup->statUI->OnClickGrade();
        const UnitCardStatData* g = Legion()->GetUnitStatData(type, index);
        return g && g->star == star + 1;
      };
      out.push_back(std::move(o));
    }
    // A recruit into the first free slot.
    int slot = 1;
    while (slot <= row->max_card_count && legion->GetUnitStatData(t.type, slot)) ++slot;
    int need = spec->GetUnitNeedCardCount(t.type, 1);
    int64_t price = spec->GetUnitCoinCost(t.type, 1);
    if (slot > row->max_card_count || need < 0 || price <= 0 || t.cardCount < need) continue;
    int replaced = -1;
    Option o;
    o.record.kind = SimPurchase::Kind::Recruit;
    o.record.unitType = t.type;
    o.record.index = slot;
    o.record.price = price;
    o.gain = team.Adding(team.measure.Group(t.type, 1, 1), replaced) - team.strength;
    int type = t.type;
    o.operation = [this, type, slot] {
      PopupLegion* popup = ShowUnit(type);
      if (!popup || !TapSlot(slot) || !popup->statUI) return false;
      popup->statUI->OnClickRecruit();
      return Legion()->GetUnitStatData(type, slot) != nullptr;
    };
    out.push_back(std::move(o));
  }
}

bool GreedyPlayer::PlacementOption(const Team& team, Option& out) {
  UnitCardData* legion = Legion();
  if (!legion || !PopupManager::Instance()) return false;
  double best = team.strength;
  for (const UnitCardTypeData& t : legion->listOwnUnit)
    for (const UnitCardStatData& g : t.list) {
      if (g.isUse) continue;
      int replaced = -1;
      double s = team.Adding(team.measure.Group(t.type, g.star, g.level), replaced);
      if (s <= best) continue;
      int cell = 0;
      if (replaced >= 0) {
        cell = team.groups[static_cast<size_t>(replaced)]->posIdx;
      } else {
        for (int c : CellOrder(t.type)) {
          bool taken = std::any_of(team.groups.begin(), team.groups.end(),
                                   [c](const UnitCardStatData* p) { return p->posIdx == c; });
          if (!taken) {
            cell = c;
            break;
          }
        }
      }
      if (cell == 0) continue;
      best = s;
      out = Option{};
      out.record.kind = SimPurchase::Kind::Place;
      out.record.unitType = t.type;
      out.record.index = g.index;
      out.record.posIdx = cell;
      out.gain = s - team.strength;
      int type = t.type, index = g.index;
      out.operation = [this, type, index, cell] {
        PopupLegion* popup = ShowUnit(type);
        if (!popup || !TapSlot(index)) return false;
        if (cell < 1 || static_cast<size_t>(cell) > popup->listUnitGrid.size()) return false;
        popup->listUnitGrid[static_cast<size_t>(cell) - 1]->OnClickEquip();
        const UnitCardStatData* g = Legion()->GetUnitStatData(type, index);
        return g && g->isUse && g->posIdx == cell;
      };
    }
  return best > team.strength;
}

// --- a moment ---------------------------------------------------------------------------------

void GreedyPlayer::Think(BattleSim& sim) {
  nextThink_ = engine::Time::time() + THINK_EVERY;
  DataManager* dm = sim.data();
  for (int step = 0; step < MAX_PER_MOMENT; ++step) {
    Team team = PlacedTeam();
    Option place;
    if (PlacementOption(team, place)) {
      if (Buy(sim, place.record, place.operation)) continue;
      break;  // the screen would not take it now
    }
    std::vector<Option> options;
    LevelUpOptions(team, options);
    LegionOptions(team, options);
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
    if (!best || best->record.price > dm->Coin()) break;
    if (!Buy(sim, best->record, best->operation)) break;
  }
  CloseLegion();
}
