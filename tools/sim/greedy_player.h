#pragma once

#include <functional>
#include <vector>

#include "tools/sim/sim_player.h"

// Each moment (every readying and every second of play) it looks at every purchase open to it
// and takes the one that raises the team's strength most per coin; when that one is beyond its
// coins it saves for it. It never attempts a purchase it cannot afford.
class GreedyPlayer : public SimPlayer {
 public:
  // How often it thinks during play, in seconds of game time.
  static constexpr double THINK_EVERY = 1.0;
  // Purchases in one moment at most (a moment ends sooner when nothing affordable is worth it).
  static constexpr int MAX_PER_MOMENT = 32;

  std::string Name() const override { return "greedy"; }
  void OnFrame(BattleSim& sim) override;
  void OnWaveReadied(BattleSim& sim) override;

 private:
  // One purchase open now: its price, the strength it adds and the game's operation.
  struct Option {
    SimPurchase record;
    double gain = 0.0;
    std::function<void()> operation;
  };
  void Think(BattleSim& sim);
  void LevelUpOptions(std::vector<Option>& out) const;

  double nextThink_ = 0.0;
};
