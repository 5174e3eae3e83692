#pragma once

#include <functional>
#include <vector>

#include "tools/sim/sim_player.h"
#include "tools/sim/team_strength.h"

class PopupLegion;
class PopupShop;
struct UnitCardStatData;

// Each moment (every readying and every second of play) it looks at every purchase open to it
// and takes the one that raises the team's strength most per coin; when that one is beyond its
// coins it saves for it. It never attempts a purchase it cannot afford. Placing is free: it
// puts each new or stronger group on the grid first. Jewels go the same way, each offer valued
// by what its coins or cards would buy: coins at the best strength per coin on offer, a card
// at what the next recruit or star-up of a unit type adds per card needed (net of its coins),
// over the ten types a chest draws from. It watches every free advertisement as soon as it is
// offered (the headless advertising service's outcome decides whether it pays), takes the time
// reward tripled by one, and closes the reward lists. It plays through the screens: the
// level-up cards under the battle, the legion screen and the shop.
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

  // A recruit or star-up of one unit type the cards may pay for: the cards and coins it takes
  // and the strength it adds.
  struct CardUse {
    SimPurchase::Kind kind = SimPurchase::Kind::Recruit;
    int index = 0;  // the group (the slot it goes to, for a recruit)
    int star = 0;   // the group's star now (0 for a recruit)
    int need = 0;
    int64_t price = 0;
    double gain = 0.0;
  };
  static std::vector<CardUse> CardUses(const Team& team, int unitType);

  void Think(BattleSim& sim);
  // Claims a time reward on offer and closes reward lists; answers whether it is busy (an
  // advertisement playing).
  bool Tend(BattleSim& sim);
  // Watches a free advertisement of the shop when one is offered; answers whether it did.
  bool WatchAd(BattleSim& sim);
  // The jewel offers of the shop, valued at `coinRate` strength per coin.
  void ShopOptions(const Team& team, double coinRate, std::vector<Option>& out);
  // What one unit card drawn at random adds, net of the coins its use costs.
  double CardValue(const Team& team, double coinRate) const;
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

  PopupShop* OpenShop();
  void CloseShop();

  double nextThink_ = 0.0;
  double busyUntil_ = 0.0;  // watching an advertisement
  bool legionOpened_ = false;
  bool shopOpened_ = false;
  bool timeRewardAdTried_ = false;
};
