#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BattleSim;

// One thing the simulated player bought or claimed, with its money before and after.
struct SimPurchase {
  enum class Kind { LevelUp, StarUp, Recruit, Place, Shop, AdJewel, AdChest, TimeReward };
  Kind kind = Kind::LevelUp;
  double at = 0.0;  // game time
  int wave = 0;     // the wave counter then
  int unitType = 0;  // the group, for the legion's operations
  int index = 0;
  int posIdx = 0;          // the grid cell, for placing
  int product = 0;         // shop product
  int64_t price = 0;       // coins the game asked for it
  int64_t jewelPrice = 0;  // jewels the game asked for it
  int64_t coinsBefore = 0, coinsAfter = 0;
  int64_t jewelsBefore = 0, jewelsAfter = 0;
};

const char* ToString(SimPurchase::Kind kind);

// A simulated player: between and during waves it spends coins and jewels through the game's
// own operations, never by changing the records itself. It must be deterministic for a seed:
// whatever it draws comes from the game's own random draws.
class SimPlayer {
 public:
  virtual ~SimPlayer() = default;
  virtual std::string Name() const = 0;
  // Whether it plays through the popups (the legion screen, the shop): the run then builds them.
  virtual bool UsesScreens() const { return false; }
  // After every frame of the run.
  virtual void OnFrame(BattleSim& sim) { (void)sim; }
  // Right after a wave was readied (the level-up cards of the new wave are out).
  virtual void OnWaveReadied(BattleSim& sim) { (void)sim; }

  const std::vector<SimPurchase>& purchases() const { return purchases_; }

 protected:
  // Runs one of the game's operations, which answers whether it happened, and writes down what
  // it took: the coins and jewels are read before and after and the difference is told to the
  // run. The purchase is listed only when it happened. Answers whether it happened and took
  // the asked price.
  bool Buy(BattleSim& sim, SimPurchase p, const std::function<bool()>& operation);

 private:
  std::vector<SimPurchase> purchases_;
};

// "idle" (spends nothing) or "greedy"; null for any other name.
std::unique_ptr<SimPlayer> MakeSimPlayer(const std::string& name);
const std::vector<std::string>& SimPlayerNames();
