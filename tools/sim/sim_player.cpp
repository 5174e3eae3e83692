/*
 * Records what a simulated player spends and builds players by name. Buy wraps a game operation
 * between two readings of the coins and jewels, tells the sim what was taken and, on success,
 * appends the record to the list that purchases() returns. MakeSimPlayer and SimPlayerNames each
 * hold the player names, so a new player has to be entered in both.
 */
#include "tools/sim/sim_player.h"

#include "engine/core/time.h"
#include "game/data/data_manager.h"
#include "tools/sim/battle_sim.h"
#include "tools/sim/greedy_player.h"

const char* ToString(SimPurchase::Kind kind) {
  switch (kind) {
    case SimPurchase::Kind::LevelUp: return "level-up";
    case SimPurchase::Kind::StarUp: return "star-up";
    case SimPurchase::Kind::Recruit: return "recruit";
    case SimPurchase::Kind::Place: return "place";
    case SimPurchase::Kind::Shop: return "shop";
    case SimPurchase::Kind::AdJewel: return "ad-jewel";
    case SimPurchase::Kind::AdChest: return "ad-chest";
    case SimPurchase::Kind::TimeReward: return "time-reward";
  }
  return "?";
}

bool SimPlayer::Buy(BattleSim& sim, SimPurchase p, const std::function<bool()>& operation) {
  DataManager* dm = sim.data();
  p.at = engine::Time::time();
  p.wave = dm->Wave();
  p.coinsBefore = dm->Coin();
  p.jewelsBefore = dm->Jewel();
  bool happened = operation();
  p.coinsAfter = dm->Coin();
  p.jewelsAfter = dm->Jewel();
  // A balance that grew counts as nothing spent: a claim that lifts the coins from 100 to 150
  // gives 0 here, not -50.
  int64_t coins = p.coinsBefore > p.coinsAfter ? p.coinsBefore - p.coinsAfter : 0;
  int64_t jewels = p.jewelsBefore > p.jewelsAfter ? p.jewelsBefore - p.jewelsAfter : 0;
  // Reported even when the operation answers false, so the run's spending follows the balances and
  // not the answer.
  sim.NoteSpent(coins, jewels);
  if (happened) purchases_.push_back(p);
  return happened && coins == p.price && jewels == p.jewelPrice;
}

namespace {

// Plays along without spending anything: the starting legion fights on as it is.
class IdlePlayer : public SimPlayer {
 public:
  std::string Name() const override { return "idle"; }
};

}  // namespace

std::unique_ptr<SimPlayer> MakeSimPlayer(const std::string& name) {
  if (name == "idle") return std::make_unique<IdlePlayer>();
  if (name == "greedy") return std::make_unique<GreedyPlayer>();
  return nullptr;
}

const std::vector<std::string>& SimPlayerNames() {
  static const std::vector<std::string> names{"idle", "greedy"};
  return names;
}
