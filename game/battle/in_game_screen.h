#pragma once

#include <vector>

#include "game/data/records/reward_data.h"

// What the in-game manager asks of the screens when the game scene starts and when it grants a
// reward: readying the main screen, the time-reward offer, the reward list, the shop's refresh,
// the currency labels and the legion badge. The main screen implements it and registers itself
// while it is the main screen; without one the grants still change the player's data and save.
class InGameScreen {
 public:
  static InGameScreen* Current() { return current_; }

  // Readies the main screen once the player's data is there (reward bar, speed, badges).
  virtual void InitScreen() = 0;
  // Offers the time reward earned while away; the claim comes back as a reward list.
  virtual void ShowTimeReward(int jewel, int coin) = 0;
  // Lists what was just granted.
  virtual void ShowReward(const std::vector<RewardGameData>& list) = 0;
  // Redraws the shop when it is open.
  virtual void RefreshShop() = 0;
  // Redraws the currency labels.
  virtual void RefreshCurrencies() = 0;
  // Redraws the legion button's badge after the unit cards changed.
  virtual void RefreshLegionBadge() = 0;

 protected:
  InGameScreen() = default;
  InGameScreen(const InGameScreen&) = delete;
  InGameScreen& operator=(const InGameScreen&) = delete;
  ~InGameScreen() { UnregisterInGameScreen(); }

  void RegisterInGameScreen() { current_ = this; }
  void UnregisterInGameScreen() {
    if (current_ == this) current_ = nullptr;
  }

 private:
  static inline InGameScreen* current_ = nullptr;
};
