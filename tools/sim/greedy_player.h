#pragma once

#include <functional>
#include <vector>

#include "tools/sim/sim_player.h"
#include "tools/sim/team_strength.h"

class PopupLegion;
struct UnitCardStatData;

// Each moment (every readying and every second of play) it looks at every purchase open to it
// and takes the one that raises the team's strength most per coin; when that one is beyond its
// coins it saves for it. It never attempts a purchase it cannot afford. Placing is free: it
// puts each new or stronger group on the grid first. It plays through the screens: the level-up
// cards under the battle and the legion screen.
class GreedyPlayer : public SimPlayer {
 public:
  // How often it thinks during play, in seconds of game time.
  static constexpr double THINK_EVERY = 1.0;
  // Purchases in one moment at most (a moment ends sooner when nothing affordable is worth it).
  static constexpr int MAX_PER_MOMENT = 32;

  std::string Name() const override { return "greedy"; }
  bool UsesScreens() const override { return true; }
  void OnFrame(BattleSim& sim) override;
  void OnWaveReadied(BattleSim& sim) override;

 private:
  // One purchase open now: its price, the strength it adds and the game's operation.
  struct Option {
    SimPurchase record;
    double gain = 0.0;
    std::function<bool()> operation;  // answers whether it happened
  };
  // The placed groups, what each adds and the team's strength, against the live wave.
  struct Team {
    TeamStrength measure{0.0};
    std::vector<UnitCardStatData*> groups;
    std::vector<TeamStrength::Part> parts;
    double strength = 0.0;
    // The strength with `part` added: on a free cell, or instead of the placed group it beats
    // by most (`replaced` tells which; -1 for a free cell). Zero gain when it beats none.
    double Adding(TeamStrength::Part part, int& replaced) const;
  };

  void Think(BattleSim& sim);
  static Team PlacedTeam();
  void LevelUpOptions(const Team& team, std::vector<Option>& out) const;
  void LegionOptions(const Team& team, std::vector<Option>& out);
  // The best free placement of an owned group not on the grid, if any raises the strength.
  bool PlacementOption(const Team& team, Option& out);

  // The legion screen, as the player's hands use it: open, then one unit's groups shown
  // (null when it cannot get there), a group's slot tapped.
  PopupLegion* OpenLegion();
  void CloseLegion();
  PopupLegion* ShowUnit(int unitType);
  bool TapSlot(int index);

  double nextThink_ = 0.0;
  bool legionOpened_ = false;
};
