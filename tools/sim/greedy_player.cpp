/*
 * Plays the game by pressing its own screen buttons, choosing what to buy by the strength it adds
 * for its price. Think drives it: it first deals with rewards and advertisements, then repeatedly
 * measures the placed team, gathers the options open now and carries out one of them. Each option
 * pairs a record and a gain with an operation that presses the buttons and checks the result. The
 * team is measured again after every success, since gains and prices depend on what was just
 * bought. The legion screen and the shop take turns: opening one closes the other if the player
 * had opened it.
 */
#include "tools/sim/greedy_player.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/services/ad_service.h"
#include "game/battle/ig_unit_card.h"
#include "game/data/data_manager.h"
#include "game/data/spec_data_manager.h"
#include "game/online/services/ad_mediation_manager.h"
#include "game/screens/game_ui.h"
#include "game/screens/legion_stat_ui.h"
#include "game/screens/popup_legion.h"
#include "game/screens/popup_manager.h"
#include "game/screens/popup_reward.h"
#include "game/screens/popup_shop.h"
#include "game/screens/popup_time_reward.h"
#include "game/screens/ui_unit_card.h"
#include "game/screens/ui_unit_grid.h"
#include "tools/sim/battle_sim.h"

namespace {

constexpr int kGridCells = 9;

// Shooters stand at the back, everyone else in front: the cells in the order the player fills
// them (front column 1–3, middle 4–6, back 7–9).
const std::vector<int>& CellOrder(int unitType) {
  // Static because the function returns a reference to one of them. Both orders hold all nine
  // cells, so a search through either finds a free cell whenever there is one.
  static const std::vector<int> front{1, 2, 3, 4, 5, 6, 7, 8, 9};
  static const std::vector<int> back{7, 8, 9, 4, 5, 6, 1, 2, 3};
  bool shooter = unitType == static_cast<int>(eUnitType::Archor) ||
                 unitType == static_cast<int>(eUnitType::DarkHunter);
  return shooter ? back : front;
}

// A popup of that kind when it is on screen.
template <class T>
T* Shown() {
  T* popup = PopupManager::GetPopup<T>();
  return popup && popup->IsShown() ? popup : nullptr;
}

// Opens a popup with the main screen's button for it; `opened` remembers that the player did.
template <class T>
T* Open(void (GameUI::*button)(), bool& opened) {
  GameUI* ui = GameUI::Instance();
  if (!ui || !PopupManager::Instance()) return nullptr;
  (ui->*button)();
  // Whether the press worked is judged by what is on screen afterwards. If nothing came up, the
  // flag stays as it was.
  T* popup = Shown<T>();
  if (popup) opened = true;
  return popup;
}

// Closes a popup the player opened, as its close button does.
template <class T>
void Close(bool& opened) {
  // A popup that was already on screen when the player came to it never set the flag, so it is
  // left open here.
  if (!opened) return;
  opened = false;
  if (T* popup = Shown<T>()) popup->OnClickClose();
}

UnitCardData* Legion() {
  DataManager* dm = DataManager::Instance();
  return dm ? dm->UnitCard() : nullptr;
}

}  // namespace

// With fewer than nine groups the part is added past the end of the list. On a full grid each
// group is swapped out in turn and the best result wins. At a strength of 100, swaps giving 98,
// 104 and 103 set `replaced` to 1 and return 104; if none exceeds 100, the answer is 100 and
// `replaced` stays -1.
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

// `groups` and `parts` run in parallel: parts[i] is the measure of groups[i], and the callers rely
// on that index. The groups are pointers to the legion's records, so a Team is meant for one step
// and is built anew for the next.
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

// Thinks at once, whatever the timer says. Think moves the timer on, so the next look from OnFrame
// comes a full interval later.
void GreedyPlayer::OnWaveReadied(BattleSim& sim) { Think(sim); }

// --- the legion screen ----------------------------------------------------------------------

PopupLegion* GreedyPlayer::OpenLegion() {
  // A legion screen already showing is used as it is, without being marked as the player's own.
  if (PopupLegion* popup = Shown<PopupLegion>()) return popup;
  CloseShop();
  return Open<PopupLegion>(&GameUI::OnClickLegionUI, legionOpened_);
}

void GreedyPlayer::CloseLegion() { Close<PopupLegion>(legionOpened_); }

// Gets to the detail panel of one unit from wherever the legion screen stands. If the panel shows
// another unit, it goes back to the card list first and picks the card there. The result is null
// when the card is not of the Default type, or when the tap did not bring up the wanted unit.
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

// Slots count from 1 while the list counts from 0, so index 1 is the first card. Call it after
// ShowUnit, since it works on whichever unit the screen is showing.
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
    // Matched by pointer: the card and the team must refer to the same legion record. The position
    // found also picks the group's entry in `parts`.
    auto at = std::find(team.groups.begin(), team.groups.end(), group);
    if (at == team.groups.end()) continue;
    size_t i = static_cast<size_t>(at - team.groups.begin());
    Option o;
    o.record.kind = SimPurchase::Kind::LevelUp;
    o.record.unitType = group->type;
    o.record.index = group->index;
    o.record.price = card->GetLevelUpCost();
    // The same group one level higher takes its own place in the team, and the difference in
    // strength is the gain.
    o.gain = TeamStrength::With(team.parts, i, team.measure.Group(group->type, group->star, group->level + 1)) -
             team.strength;
    // Success means the level rose by exactly one, for example from 4 to 5, and the card still
    // shows the same group. A press that was refused therefore answers false.
    o.operation = [card, group] {
      int before = group->level;
      card->OnClickLevelUp();
      return card->data() == group && group->level == before + 1;
    };
    out.push_back(std::move(o));
  }
}

// Lists the uses whether or not the player holds enough cards. LegionOptions drops those it cannot
// pay for in cards, while CardValue wants them all, to judge what further cards would be worth.
std::vector<GreedyPlayer::CardUse> GreedyPlayer::CardUses(const Team& team, int unitType) {
  std::vector<CardUse> out;
  SpecDataManager* spec = SpecDataManager::Instance();
  UnitCardData* legion = Legion();
  const UnitMetaData* row = spec ? spec->GetUnitMetaData(unitType) : nullptr;
  if (!row || !legion) return out;
  const UnitCardTypeData* t = legion->GetUnitType(unitType);
  // Star-ups of the groups it has.
  if (t)
    for (const UnitCardStatData& g : t->list) {
      CardUse u{SimPurchase::Kind::StarUp, g.index, g.star, spec->GetUnitNeedCardCount(unitType, g.star + 1),
                spec->GetUnitCoinCost(unitType, g.star + 1), 0.0};
      if (u.need <= 0 || u.price <= 0) continue;  // the top star: no button
      TeamStrength::Part up = team.measure.Group(unitType, g.star + 1, g.level);
      // A placed group is measured in its own place. One that is off the grid is measured as if it
      // were put there after the star-up, so it gains nothing when the grid is full and it beats
      // no one.
      auto at = std::find_if(team.groups.begin(), team.groups.end(),
                             [&](const UnitCardStatData* p) { return p->type == unitType && p->index == g.index; });
      int replaced = -1;
      double after = at != team.groups.end()
                         ? TeamStrength::With(team.parts, static_cast<size_t>(at - team.groups.begin()), up)
                         : team.Adding(up, replaced);
      u.gain = after - team.strength;
      out.push_back(u);
    }
  // A recruit into the first free slot.
  int slot = 1;
  while (slot <= row->max_card_count && legion->GetUnitStatData(unitType, slot)) ++slot;
  // The slot is the first gap, not the count plus one: with a maximum of 3 and slots 1 and 3 taken
  // it is 2. With all three taken it reaches 4 and no recruit is listed. A card need of 0 is
  // accepted here, unlike for a star-up.
  CardUse r{SimPurchase::Kind::Recruit, slot, 0, spec->GetUnitNeedCardCount(unitType, 1),
            spec->GetUnitCoinCost(unitType, 1), 0.0};
  if (slot <= row->max_card_count && r.need >= 0 && r.price > 0) {
    int replaced = -1;
    r.gain = team.Adding(team.measure.Group(unitType, 1, 1), replaced) - team.strength;
    out.push_back(r);
  }
  return out;
}

void GreedyPlayer::LegionOptions(const Team& team, std::vector<Option>& out) {
  UnitCardData* legion = Legion();
  if (!legion || !PopupManager::Instance()) return;
  for (const UnitCardTypeData& t : legion->listOwnUnit)
    for (const CardUse& u : CardUses(team, t.type)) {
      if (t.cardCount < u.need) continue;
      Option o;
      o.record.kind = u.kind;
      o.record.unitType = t.type;
      o.record.index = u.index;
      o.record.price = u.price;
      o.gain = u.gain;
      // Copied because the operation runs after this loop, when `u` is gone.
      int type = t.type, index = u.index, star = u.star;
      if (u.kind == SimPurchase::Kind::StarUp) {
        o.operation = [this, type, index, star] {
          PopupLegion* popup = ShowUnit(type);
          if (!popup || !TapSlot(index) || !popup->statUI) return false;
          popup->statUI->OnClickGrade();
          // The group is looked up again after the press, and only a star exactly one higher
          // counts as a purchase.
          const UnitCardStatData* g = Legion()->GetUnitStatData(type, index);
          return g && g->star == star + 1;
        };
      } else {
        o.operation = [this, type, index] {
          PopupLegion* popup = ShowUnit(type);
          if (!popup || !TapSlot(index) || !popup->statUI) return false;
          popup->statUI->OnClickRecruit();
          return Legion()->GetUnitStatData(type, index) != nullptr;
        };
      }
      out.push_back(std::move(o));
    }
}

// Averages over the unit types the best net gain per card. A use that gains 30 for 1000 coins and
// 4 cards, at 0.01 strength per coin, nets 20, or 5 per card. If the other nine of ten types offer
// nothing, a card is worth 0.5. Types without a worthwhile use still count in the divisor.
double GreedyPlayer::CardValue(const Team& team, double coinRate) const {
  double sum = 0.0;
  int types = 0;
  for (int t = static_cast<int>(eUnitType::Guard); t < static_cast<int>(eUnitType::Count); ++t, ++types) {
    double best = 0.0;
    for (const CardUse& u : CardUses(team, t)) {
      double net = u.gain - static_cast<double>(u.price) * coinRate;
      // The floor of 1 avoids dividing by zero for a recruit that needs no cards.
      if (net > 0.0) best = std::max(best, net / std::max(1, u.need));
    }
    sum += best;
  }
  return types ? sum / types : 0.0;
}

void GreedyPlayer::ShopOptions(const Team& team, double coinRate, std::vector<Option>& out) {
  SpecDataManager* spec = SpecDataManager::Instance();
  if (!spec || !PopupManager::Instance()) return;
  // Negative marks the value as not worked out yet; CardValue itself never goes below 0.
  double card = -1.0;  // worked out once, when a chest is on offer
  for (int product : {1, 2, 3, PopupShop::PRODUCT_CHEST, PopupShop::PRODUCT_SUPER_CHEST}) {
    // The first row gives the price, and all the product's rows together give its contents. At
    // 0.02 strength per coin, a row of 500 coins adds 10 to the gain.
    const ShopMetaData* first = spec->GetShopMetaData(product);
    if (!first || first->price <= 0) continue;
    double gain = 0.0;
    for (const ShopMetaData* row : spec->GetShopMetaListData(product)) {
      if (row->currency_type == static_cast<int>(eCurrencyType::Coin)) {
        gain += row->currency_count * coinRate;
      } else if (row->currency_type == static_cast<int>(eCurrencyType::Chest)) {
        const CardChestMetaData* chest = spec->GetChestMetaData(row->box_type);
        if (card < 0.0) card = CardValue(team, coinRate);
        if (chest) gain += chest->appear_count * card;
      }
    }
    Option o;
    o.record.kind = SimPurchase::Kind::Shop;
    o.record.product = product;
    o.record.jewelPrice = first->price;
    o.gain = gain;
    o.operation = [this, product, price = first->price] {
      PopupShop* shop = OpenShop();
      DataManager* dm = DataManager::Instance();
      if (!shop || !dm) return false;
      int64_t before = dm->Jewel();
      if (product == PopupShop::PRODUCT_CHEST)
        shop->OnClickChest();
      else if (product == PopupShop::PRODUCT_SUPER_CHEST)
        shop->OnClickSuperChest();
      else
        shop->OnClickCoin(product);
      // The purchase counts only if the jewels fell by exactly the price.
      return before - dm->Jewel() == price;
    };
    out.push_back(std::move(o));
  }
}

// Looks through every owned group that is off the grid and keeps the one that lifts the team
// furthest. The comparison is strict, so a group that merely equals the present strength is not
// placed, which keeps Think from swapping equals back and forth.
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
        // The new group goes to the cell of the group it replaces, even when that is not where its
        // type would be put first.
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
        // The group must be in use and on the intended cell, otherwise the placement counts as
        // failed.
        return g && g->isUse && g->posIdx == cell;
      };
    }
  return best > team.strength;
}

// --- the shop, the reward lists and the time reward ------------------------------------------

PopupShop* GreedyPlayer::OpenShop() {
  if (PopupShop* shop = Shown<PopupShop>()) return shop;
  CloseLegion();
  // OnClickAdTest is the button this player uses to bring up the shop.
  return Open<PopupShop>(&GameUI::OnClickAdTest, shopOpened_);
}

void GreedyPlayer::CloseShop() { Close<PopupShop>(shopOpened_); }

bool GreedyPlayer::Tend(BattleSim& sim) {
  // Both checks hold the player back: the time allowed for the advertisement and the service's own
  // word that one is showing.
  if (engine::Time::time() < busyUntil_ || engine::AdService::IsShowing()) return true;
  if (PopupTimeReward* offer = Shown<PopupTimeReward>()) {
    AdMediationManager* ads = AdMediationManager::Instance();
    SimPurchase p;
    p.kind = SimPurchase::Kind::TimeReward;
    if (!timeRewardAdTried_ && ads && ads->IsRwdAdLoaded()) {
      // Tripled by an advertisement; should it not pay, the plain reward next time.
      timeRewardAdTried_ = true;
      // The wait is the advertisement's length plus one second: started at 100 with a length of
      // 30, it lasts until 131. If the offer is still on screen after that, the flag set above
      // leads to the plain reward.
      busyUntil_ = engine::Time::time() + engine::AdService::AdSeconds() + 1.0;
      Buy(sim, p, [offer] {
        offer->OnClickAds();
        return true;
      });
      return true;
    }
    Buy(sim, p, [offer] {
      offer->OnClickConfirm();
      return true;
    });
  }
  // Reached when the plain reward was confirmed or no offer is showing, so the next offer may try
  // an advertisement again.
  timeRewardAdTried_ = false;
  if (PopupReward* list = Shown<PopupReward>()) list->OnClickClose();
  return false;
}

bool GreedyPlayer::WatchAd(BattleSim& sim) {
  DataManager* dm = sim.data();
  AdMediationManager* ads = AdMediationManager::Instance();
  if (!ads || !ads->IsRwdAdLoaded() || !PopupManager::Instance()) return false;
  // The jewel advertisement goes first; the chest one is tried only once IsAdJewel holds.
  bool jewel = !dm->IsAdJewel();
  if (!jewel && dm->IsAdChest()) return false;
  SimPurchase p;
  p.kind = jewel ? SimPurchase::Kind::AdJewel : SimPurchase::Kind::AdChest;
  p.product = jewel ? PopupShop::PRODUCT_AD_JEWEL : 0;
  busyUntil_ = engine::Time::time() + engine::AdService::AdSeconds() + 1.0;
  return Buy(sim, p, [this, jewel] {
    PopupShop* shop = OpenShop();
    if (!shop) return false;
    if (jewel)
      shop->OnClickAdJewel();
    else
      shop->OnClickAdChest();
    // True only says that the button was pressed; whether the advertisement pays is not known yet.
    return true;
  });
}

// --- a moment ---------------------------------------------------------------------------------

void GreedyPlayer::Think(BattleSim& sim) {
  nextThink_ = engine::Time::time() + THINK_EVERY;
  if (Tend(sim)) return;
  // Leaves without closing the shop, which stays open behind the advertisement until a later
  // moment runs through to the end.
  if (WatchAd(sim)) return;
  DataManager* dm = sim.data();
  for (int step = 0; step < MAX_PER_MOMENT; ++step) {
    Team team = PlacedTeam();
    Option place;
    // Placement comes before spending because it costs nothing and changes the team against which
    // each purchase is measured.
    if (PlacementOption(team, place)) {
      if (Buy(sim, place.record, place.operation)) continue;
      break;  // the screen would not take it now
    }
    std::vector<Option> coins, jewels;
    LevelUpOptions(team, coins);
    LegionOptions(team, coins);
    // Picks the highest gain per unit of price, not the highest gain: 12 for 400 coins (0.03)
    // beats 20 for 1000 (0.02). Options without a gain or a price are passed over, and the first
    // one wins a tie. The pointer returned refers into the vector passed in, so that vector must
    // stay unchanged while it is used.
    auto best = [](const std::vector<Option>& options, auto price) {
      const Option* top = nullptr;
      double topRate = 0.0;
      for (const Option& o : options) {
        if (o.gain <= 0.0 || price(o) <= 0) continue;
        double rate = o.gain / static_cast<double>(price(o));
        if (!top || rate > topRate) {
          top = &o;
          topRate = rate;
        }
      }
      return std::pair{top, topRate};
    };
    auto [coinBuy, coinRate] = best(coins, [](const Option& o) { return o.record.price; });
    // Saving for the best buy beats spending on a worse one.
    if (coinBuy && coinBuy->record.price <= dm->Coin()) {
      if (Buy(sim, coinBuy->record, coinBuy->operation)) continue;
      break;
    }
    // Jewels are valued while the level-up cards are out, when every coin purchase is on offer.
    if (coins.empty()) break;
    // The rate of the best coin purchase turns coins into strength. When no coin purchase is worth
    // it the rate is 0, so products holding only coins gain nothing and are passed over.
    ShopOptions(team, coinRate, jewels);
    auto [jewelBuy, jewelRate] = best(jewels, [](const Option& o) { return o.record.jewelPrice; });
    if (!jewelBuy || jewelBuy->record.jewelPrice > dm->Jewel()) break;
    // After a successful jewel purchase the loop goes round again, so coins or cards it brought
    // can be used in the same moment.
    if (!Buy(sim, jewelBuy->record, jewelBuy->operation)) break;
    (void)jewelRate;
  }
  CloseLegion();
  CloseShop();
}
