#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/spec/server_spec_data.h"
#include "tools/sim/battle_sim.h"
#include "tools/sim/sim_player.h"

// What `velmora sim` was asked for beyond one seed's waves with the starting legion.
struct SimLabOptions {
  std::string player = "idle";
  int waves = 20;       // fights per seed, unless hours is set
  double hours = 0.0;   // game time per seed (> 0: instead of waves)
  uint32_t firstSeed = 1;
  uint32_t lastSeed = 1;
  bool manySeeds = false;  // --seeds was given: the report shows the spread
  int jobs = 1;            // processes
  int band = 10;           // waves per band of the report
  std::string spec;        // balance document (empty: the packaged one)
  std::string against;     // a second document to run on the same seeds
  std::string chart;       // PNG
  std::string csv;
  double sessionMinutes = 0.0;  // play in sessions of this much game time …
  double awayHours = 0.0;       // … with this much time away between them
};

// One seed's run.
struct SimRunResult {
  static constexpr int KINDS = 8;  // SimPurchase::Kind members
  uint32_t seed = 0;
  std::vector<SimWave> waves;      // every fight, in order
  std::vector<int> waveAtMinute;   // the wave counter at each whole minute of game time
  double seconds = 0.0;            // game time played
  double awaySeconds = 0.0;        // time away between sessions
  int finalWave = 1;
  int64_t coins = 0;
  int64_t jewels = 0;
  std::array<int, KINDS> purchases{};  // how many of each kind
  int saves = 0;                       // saves the game made

  bool operator==(const SimRunResult&) const = default;
};

// One wave band of one seed or of many.
struct SimBand {
  int first = 0, last = 0;  // wave numbers
  int wins = 0, defeats = 0, stalls = 0;
  double seconds = 0.0;  // game time fighting in the band (median over seeds for many)
  int64_t earned = 0, spent = 0;  // coins (medians over seeds for many)
  int seeds = 0;    // seeds that fought in the band
  int cleared = 0;  // seeds that went past it
};

// The run of one seed: a fresh world, the player, until the waves or hours are done.
SimRunResult RunSimSeed(const ServerSpecData& spec, uint32_t seed, const SimLabOptions& options);
// Every seed of the options, in `jobs` processes; results in seed order, the same for any jobs.
// False (with a line on err) when a process failed.
bool RunSimSeeds(const ServerSpecData& spec, const SimLabOptions& options, std::vector<SimRunResult>& out,
                 std::ostream& err);

// A result as one line of text and back (what the processes hand to the parent); exact.
std::string EncodeSimRun(const SimRunResult& r);
bool DecodeSimRun(std::string_view text, SimRunResult& r);

// The bands of one run, and of many (wins and defeats summed, time and coins as medians over
// the seeds that fought in the band).
std::vector<SimBand> SimBands(const SimRunResult& r, int band);
std::vector<SimBand> SimBands(const std::vector<SimRunResult>& runs, int band);
// The wave reached at each whole hour of game time over the seeds whose runs lasted that long.
struct SimSpread {
  int hour = 0;
  double p10 = 0.0, median = 0.0, p90 = 0.0;
  int seeds = 0;
};
std::vector<SimSpread> SimSpreadByHour(const std::vector<SimRunResult>& runs);
// The median wave counter at each minute, over the seeds whose runs lasted that long.
std::vector<double> SimMedianTimeline(const std::vector<SimRunResult>& runs);
// Coins earned and spent per fight of each wave (a seed's mean over its fights of that wave), the
// medians over the seeds that fought it.
struct SimWaveCoins {
  int wave = 0;
  double earned = 0.0, spent = 0.0;
  int seeds = 0;
};
std::vector<SimWaveCoins> SimCoinsPerWave(const std::vector<SimRunResult>& runs);

// The value below which a share q (0–1) of the sorted samples lies, interpolated between
// neighbours; 0 for no samples.
double Percentile(std::vector<double> samples, double q);

// "A-B" (A ≤ B) or one seed "A"; false for anything else.
bool ParseSeedRange(std::string_view text, uint32_t& first, uint32_t& last);

// `velmora sim` with a player, hours, several seeds, a CSV, a chart or a second document.
// Answers 0, or 2 when a document cannot be used or an output cannot be written.
int RunSimLab(const SimLabOptions& options, std::ostream& out, std::ostream& err);
