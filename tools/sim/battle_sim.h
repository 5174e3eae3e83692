#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "content/battle/battlefield.h"
#include "game/battle/battle_enums.h"
#include "game/data/spec/server_spec_data.h"

class DataManager;

// What one wave came to.
struct SimWave {
  int number = 0;          // the wave counter when it was readied
  bool victory = false;    // the battle controller's decision
  bool stalled = false;    // nothing decided it within the time limit
  double seconds = 0.0;    // game time from readying to the result
  int alliesLeft = 0;
  int enemiesLeft = 0;
  int64_t coinsPaid = 0;   // coins that landed from this wave's readying to the next one's
};

// The real battle cycle without drawing or a server: the balance, a new player's records, the
// battle calculator, the sounds (silent), the battlefield with its pools and the main screen,
// driven in fixed 1/60 s frames from a seeded generator.
class BattleSim {
 public:
  struct Options {
    uint32_t seed = 1;
    // A wave that has not ended after this much game time is reported as stalled.
    double waveTimeLimit = 600.0;
    // Initial pool sizes (1 = the game's).
    float poolScale = 1.0f;
    // Build the main screen over the battle (its labels, banners and gauges take part).
    bool hud = true;
  };

  // Builds the world; the balance document is used as given (validate it first).
  BattleSim(ServerSpecData spec, Options options);
  ~BattleSim();
  BattleSim(const BattleSim&) = delete;
  BattleSim& operator=(const BattleSim&) = delete;

  // Plays waves until `count` more have ended and their coins have landed; each finished wave
  // is reported to `onWave` as it settles.
  std::vector<SimWave> PlayWaves(int count, const std::function<void(const SimWave&)>& onWave = {});

  // Runs frames until `seconds` of game time have passed since the start (the first wave is
  // readied on the first frame).
  void PlayUntil(double seconds);
  // Draws the next frame off-screen and writes it as PNG; false (with an error line) when it
  // cannot.
  bool SaveScreenshot(const std::string& path, int width = 1280, int height = 720);

  const Battlefield& field() const { return field_; }
  DataManager* data() const { return data_; }
  int64_t frames() const { return frames_; }

 private:
  void Frame();
  void Begin();
  Options options_;
  Battlefield field_;
  DataManager* data_ = nullptr;
  int64_t frames_ = 0;
  bool started_ = false;
};

// The per-wave table and the summary of a run of waves, as `velmora sim` prints them (the game's
// headless wave runs print the same).
class WaveReport {
 public:
  explicit WaveReport(std::ostream& out);
  void Header();
  // One line per wave, once its coins have landed.
  void Add(const SimWave& wave);
  // The totals of the waves added, with the wave counter the player reached.
  void Summary(uint32_t seed, int finalWave);

 private:
  std::ostream& out_;
  int waves_ = 0, victories_ = 0, defeats_ = 0, stalls_ = 0, highest_ = 0;
  int64_t coins_ = 0;
  double seconds_ = 0.0;
};

// `velmora sim`: plays `waves` waves on `seed` with the balance at `specPath` (the default
// document when empty) and prints one line per wave and a summary. Answers the exit status: 0
// done, 2 the document cannot be read or has problems.
int RunSim(int waves, uint32_t seed, const std::string& specPath, std::ostream& out, std::ostream& err);
// `velmora sim --screenshot FILE --shot-at SECONDS`: plays until that much game time has passed
// and writes the next frame, drawn off-screen, as PNG. Answers 0, or 2 on failure.
int RunSimScreenshot(double seconds, uint32_t seed, const std::string& specPath, const std::string& png,
                     std::ostream& out, std::ostream& err);
