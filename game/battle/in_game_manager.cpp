/*
 * Starts the battle scene and turns purchases, chests and time away into rewards. The start
 * sequence waits for the player's data, prepares the slot record and the screen, then checks the
 * time reward and readies the battle. Shop products and chest rolls each build a reward list, and
 * both end in AddRewardUserData, the one step that changes the player's records. The screen and
 * the data managers are looked up at each use and may be absent.
 */
#include "game/battle/in_game_manager.h"

#include <cmath>
#include <cstdint>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/battle/battle_controller.h"
#include "game/battle/game_data.h"
#include "game/battle/in_game_screen.h"
#include "game/data/data_manager.h"
#include "game/data/spec_data_manager.h"

namespace {

constexpr int kFirstUnitType = static_cast<int>(eUnitType::Guard);
constexpr int kUnitTypeEnd = static_cast<int>(eUnitType::Count);

int DrawUnitType() {
  // The upper bound of Range is exclusive, so Count itself is never drawn.
  return engine::Random::Range(kFirstUnitType, kUnitTypeEnd);
}

void RefreshShop() {
  if (InGameScreen* s = InGameScreen::Current()) s->RefreshShop();
}

}  // namespace

void InGameManager::RewardProductShop(int productType) {
  if (InGameManager* m = Instance())
    m->CheckReward(productType);
  else
    engine::Log::Warning("InGameManager.RewardProductShop({}): no in-game manager", productType);
}

void InGameManager::OpenRateChest(int boxType) {
  if (InGameManager* m = Instance())
    m->CheckOpenChestRate(boxType);
  else
    engine::Log::Warning("InGameManager.OpenRateChest({}): no in-game manager", boxType);
}

void InGameManager::SetRewardUserData(const std::vector<RewardGameData>& list) {
  if (InGameManager* m = Instance())
    m->AddRewardUserData(list);
  else
    engine::Log::Warning("InGameManager.SetRewardUserData: no in-game manager");
}

void InGameManager::Start() {
  if (runStartSequence) StartCoroutine(StartSequence());
}

engine::Coroutine InGameManager::StartSequence() {
  engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
  engine::Application::SetSleepTimeout(SLEEP_NEVER);
  // Everything below reads the player's data, so the sequence holds here until the manager exists
  // and reports it loaded.
  co_await engine::WaitUntil{
      [] { return DataManager::Instance() && DataManager::Instance()->IsDataLoaded(); }};
  if (GameData* g = GameData::Instance()) g->Init();
  if (InGameScreen* s = InGameScreen::Current()) s->InitScreen();
  Init();
}

void InGameManager::Init() {
  // Before the readying restarts the time-reward clock.
  CheckTimeReward();
  if (battleController) battleController->ReadyGame();
}

void InGameManager::CheckTimeReward() {
  DataManager* dm = DataManager::Instance();
  SpecDataManager* spec = SpecDataManager::Instance();
  TimeData* time = dm ? dm->UserTimeData() : nullptr;
  const CommonMetaData* common = spec ? spec->GetCommonData() : nullptr;
  // A timeRewardT of 0 means no starting moment is stored, and the elapsed time would then be
  // counted from zero on the clock.
  if (!time || !common || time->timeRewardT == 0) return;
  // A step of zero minutes would divide by zero: the balance offers no time reward then.
  if (common->time_reward_get_time <= 0.0f) return;
  // The subtraction is done in double and only the difference is cut to a whole number; a float
  // could not hold the present time to the second.
  int64_t elapsed =
      static_cast<int64_t>(DataManager::NowSeconds() - static_cast<double>(time->timeRewardT));
  if (common->time_reward_get_time > static_cast<float>(elapsed)) return;
  // The cap comes before the division, so it limits the number of steps. With a step of 60 and a
  // maximum of 600, an elapsed 900 counts as 600 and gives 10 steps, while 150 gives 2 because the
  // half step is dropped.
  if (static_cast<float>(elapsed) > common->time_reward_get_max_time)
    elapsed = static_cast<int64_t>(common->time_reward_get_max_time);
  int n = static_cast<int>(static_cast<float>(elapsed) / common->time_reward_get_time);
  int jewel = static_cast<int>(common->time_reward_get_jewel * static_cast<float>(n));
  int coin = static_cast<int>(common->time_reward_get_coin * static_cast<float>(n));
  // Nothing is granted here; the screen gets only the amounts to offer.
  if (InGameScreen* s = InGameScreen::Current()) s->ShowTimeReward(jewel, coin);
}

void InGameManager::CheckReward(int productType) {
  std::vector<RewardGameData> list;
  if (SpecDataManager* spec = SpecDataManager::Instance()) {
    for (const ShopMetaData* row : spec->GetShopMetaListData(productType)) {
      if (row->currency_type == static_cast<int>(eCurrencyType::Chest)) {
        // Cards merge only within one chest, so a product with two chest rows can list the same
        // unit type twice. AddRewardUserData simply adds both entries.
        std::vector<RewardGameData> cards = GetOpenChest(row->box_type);
        list.insert(list.end(), cards.begin(), cards.end());
      } else {
        list.push_back({static_cast<eCurrencyType>(row->currency_type), 0, row->currency_count});
      }
    }
  }
  RefreshShop();
  AddRewardUserData(list);
}

std::vector<RewardGameData> InGameManager::GetOpenChest(int boxType) {
  std::vector<RewardGameData> list;
  SpecDataManager* spec = SpecDataManager::Instance();
  const CardChestMetaData* chest = spec ? spec->GetChestMetaData(boxType) : nullptr;
  if (!chest) {
    engine::Log::Error("InGameManager.GetOpenChest: the balance has no chest of box type {}",
                       boxType);
    return list;
  }
  for (int i = 0; i < chest->appear_count; ++i) {
    int type = DrawUnitType();
    bool merged = false;
    for (RewardGameData& e : list) {
      // Draws of types 3, 5, 3 leave two entries: type 3 with count 2, then type 5 with count 1.
      // The counts add up to appear_count.
      if (e.id == type) {
        ++e.count;
        merged = true;
        break;
      }
    }
    if (!merged) list.push_back({eCurrencyType::Unit, type, 1});
  }
  return list;
}

const CardChestMetaData* InGameManager::PickChestRow(
    const std::vector<const CardChestMetaData*>& rows, int r) {
  // The sum is 64-bit so that adding up many large rates cannot overflow an int.
  int64_t sum = 0;
  for (const CardChestMetaData* row : rows) {
    sum += row->rate;
    // With rates 50, 30 and 20, rolls 0–50 win the first row, 51–80 the second and 81–100 the
    // third. Row order therefore matters, and a roll of 0 goes to the first row as long as its
    // rate is not negative.
    if (sum >= r) return row;
  }
  return nullptr;
}

void InGameManager::CheckOpenChestRate(int boxType) {
  std::vector<RewardGameData> list;
  int r = engine::Random::Range(0, ROLL_MAX + 1);
  SpecDataManager* spec = SpecDataManager::Instance();
  if (spec) {
    if (const CardChestMetaData* row = PickChestRow(spec->GetChestMetaDataList(boxType), r)) {
      RewardGameData e{static_cast<eCurrencyType>(row->currency_type), 0, row->appear_count};
      // One type is drawn for the whole entry, so all appear_count cards are of the same unit,
      // unlike GetOpenChest, which draws card by card.
      if (e.type == eCurrencyType::Unit) e.id = DrawUnitType();
      list.push_back(e);
    }
  }
  RefreshShop();
  AddRewardUserData(list);
}

void InGameManager::AddRewardUserData(const std::vector<RewardGameData>& list) {
  DataManager* dm = DataManager::Instance();
  InGameScreen* screen = InGameScreen::Current();
  if (dm) {
    for (const RewardGameData& e : list) {
      switch (e.type) {
        case eCurrencyType::Jewel:
          dm->AddJewel(e.count, CurrencyLocation::NONE);
          break;
        case eCurrencyType::Coin:
          dm->AddCoin(e.count, CurrencyLocation::NONE);
          break;
        case eCurrencyType::Unit:
          if (UnitCardData* legion = dm->UnitCard()) legion->AddUnitCard(e.id, e.count);
          if (screen) screen->RefreshLegionBadge();
          break;
        default:
          break;  // a chest entry is opened before it gets here
      }
    }
    // One save after the loop covers the whole list, so a reward of several entries is written
    // once.
    dm->SaveData(DataType::All);
  }
  // The screen is told last, so the currency labels are redrawn from the new totals.
  if (screen) {
    screen->ShowReward(list);
    screen->RefreshCurrencies();
  }
}
