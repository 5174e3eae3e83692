#pragma once

#include <vector>

#include "engine/core/coroutine.h"
#include "game/app/game_object_singleton.h"
#include "game/data/records/reward_data.h"

class BattleController;
struct CardChestMetaData;

// The game scene's manager. It starts the battle once the player's data is loaded, offers the
// time reward earned while the player was away, and is the one place where in-game rewards are
// decided: a shop product's contents, a chest's cards, one weighted roll of a chest table. Every
// grant changes the player's records, saves everything and lists what was received. The
// battle's parts reach the scene's battle controller through it.
class InGameManager : public GameObjectSingleton<InGameManager> {
 public:
  static constexpr int TARGET_FRAME_RATE = 60;
  static constexpr int SLEEP_NEVER = -1;
  static constexpr int ROLL_MAX = 100;  // a weighted roll draws 0..100, both ends included

  BattleController* battleController = nullptr;
  // Off in set-ups that ready the battle themselves (the simulator, field tests).
  bool runStartSequence = true;

  // The scene's battle controller, or null while there is none.
  static BattleController* Battle() {
    InGameManager* m = Instance();
    return m ? m->battleController : nullptr;
  }
  // The grants, on the instance (nothing happens without one).
  static void RewardProductShop(int productType);
  static void OpenRateChest(int boxType);
  static void SetRewardUserData(const std::vector<RewardGameData>& list);

  // Grants every row of a shop product: a chest row opens that chest, any other row gives its
  // currency_count of its currency.
  void CheckReward(int productType);
  // Grants one weighted roll of a chest table.
  void CheckOpenChestRate(int boxType);
  // The unit cards of one opened chest: appear_count draws of a unit type, the same type merged
  // into one entry, entries in the order each type was first drawn.
  std::vector<RewardGameData> GetOpenChest(int boxType);
  // Applies a reward list, saves everything, lists it and redraws the currencies.
  void AddRewardUserData(const std::vector<RewardGameData>& list);
  // Offers the reward for the whole minutes (time_reward_get_time) since the last wave was
  // readied, up to time_reward_get_max_time.
  void CheckTimeReward();
  // The time reward, then the first wave.
  void Init();
  void CallUserUnitData() {}

  // The row a roll of r wins: the first whose running sum of rates reaches r; null when the
  // rates sum below r.
  static const CardChestMetaData* PickChestRow(const std::vector<const CardChestMetaData*>& rows,
                                               int r);

 protected:
  void Start() override;

 private:
  engine::Coroutine StartSequence();
};
