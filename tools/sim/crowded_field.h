#pragma once

#include <cstdint>
#include <memory>

#include "tools/sim/battle_sim.h"

// The battle at its most crowded, for measuring and for checking that the battle plays the same
// frame by frame: groups of five on each side (nine, the most the balance allows, or more placed
// behind them), every unit type on both sides, fighting without end (nobody can take the units'
// hit points, so hits, knock-backs, arrows and damage numbers keep coming), with a stream of
// coins in the air. The lines have met when it is made.
class CrowdedField {
 public:
  struct Options {
    int groupsPerSide = 9;  // 1 to 18: slots past nine stand in a second block behind the first
    bool hud = true;        // the main screen over the battle
    uint32_t seed = 3;
  };

  explicit CrowdedField(Options options);
  ~CrowdedField();
  CrowdedField(const CrowdedField&) = delete;
  CrowdedField& operator=(const CrowdedField&) = delete;

  // One frame of 1/60 s.
  void Step();
  // A hash of every unit's position, state and hit points, both sides in list order.
  uint64_t UnitStateHash() const;

  BattleSim& sim() { return *sim_; }
  int unitCount() const;

 private:
  std::unique_ptr<BattleSim> sim_;
  int frame_ = 0;
};
