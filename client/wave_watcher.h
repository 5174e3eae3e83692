#pragma once

#include <cstdint>
#include <iosfwd>

#include "tools/sim/battle_sim.h"

// Watches the game's battle frame by frame and reports each wave as `velmora sim` does: its
// number when readied, the result, the game time it took, the units left and the coins paid
// from its readying to the next one's. A wave is reported when the next one is readied.
class WaveWatcher {
 public:
  WaveWatcher(std::ostream& out, int waves);
  // Call once per frame.
  void Observe();
  // Every asked-for wave has been reported.
  bool done() const { return reported_ >= waves_; }
  int decided() const { return decided_; }
  void Summary(uint32_t seed);

 private:
  WaveReport report_;
  int waves_;
  int reported_ = 0;
  int decided_ = 0;
  bool started_ = false;
  bool inWave_ = false;   // readied and not yet decided
  bool pending_ = false;  // decided, waiting for the next readying to count its coins
  SimWave wave_;
  int64_t coinsAtReady_ = 0;
  double readyAt_ = 0.0;
};
