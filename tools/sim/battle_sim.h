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
  // Coins that came in from this wave's readying to the next one's (drops, grants, coin offers)
  // and those the player spent meanwhile; the same for jewels.
  int64_t coinsPaid = 0;
  int64_t coinsSpent = 0;
  int64_t jewelsEarned = 0;
  int64_t jewelsSpent = 0;
  double startedAt = 0.0;  // game time of the readying

  bool operator==(const SimWave&) const = default;
};

class SimPlayer;
class SimSaves;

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
    // Build the popups over the main screen (the legion screen, the shop) and the advertising
    // manager, for players that use them.
    bool popups = false;
    // Play in sessions: after this much game time (0: one endless session) the player closes
    // the game at the next readying and starts it again `awaySeconds` later on the game clock.
    double sessionSeconds = 0.0;
    double awaySeconds = 0.0;
    // Keep the wave counter of every minute (waveAtMinute); a run that reports wave by wave
    // and never reads it can leave it out and hold nothing that grows with its length.
    bool keepTimeline = true;
  };

  // When a run ends: after `waves` fights, or once `seconds` of game time have passed (mid-wave;
  // that wave is not reported). Negative: no such limit.
  struct StopAt {
    int waves = -1;
    double seconds = -1.0;
  };

  // Builds the world; the balance document is used as given (validate it first).
  BattleSim(ServerSpecData spec, Options options);
  ~BattleSim();
  BattleSim(const BattleSim&) = delete;
  BattleSim& operator=(const BattleSim&) = delete;

  // Plays waves until `count` more have ended and their coins have landed; each finished wave
  // is reported to `onWave` as it settles and not kept, so a long run holds nothing per wave.
  void PlayWaves(int count, const std::function<void(const SimWave&)>& onWave) {
    Play(StopAt{count, -1.0}, onWave);
  }
  void Play(StopAt stop, const std::function<void(const SimWave&)>& onWave);
  // The same, answering the finished waves in order.
  std::vector<SimWave> PlayWaves(int count) { return Play(StopAt{count, -1.0}); }
  std::vector<SimWave> Play(StopAt stop);

  // Someone who plays along (not owned; null: nobody spends anything). It hears of every frame
  // and of every readying, and acts through the game's own operations.
  void SetPlayer(SimPlayer* player) { player_ = player; }
  // What the player paid for a purchase, counted into the wave being fought.
  void NoteSpent(int64_t coins, int64_t jewels);
  // The game is closed and started again `awaySeconds` later on the game clock: the field is
  // cleared and the scene's start runs (the time reward on offer, then the wave readied anew).
  void Restart(double awaySeconds);
  // Seconds the game clock has run ahead of the game time played (time spent away).
  double awaySeconds() const { return away_; }
  // The wave counter at every whole minute of game time so far (index = minute; empty unless
  // the options keep the timeline).
  const std::vector<int>& waveAtMinute() const { return waveAtMinute_; }

  // Runs frames until `seconds` of game time have passed since the start (the first wave is
  // readied on the first frame).
  void PlayUntil(double seconds);
  // Draws the next frame off-screen and writes it as PNG; false (with an error line) when it
  // cannot.
  bool SaveScreenshot(const std::string& path, int width = 1280, int height = 720);

  const Battlefield& field() const { return field_; }
  // What the saves carried: every save the game made goes here instead of to a server; null
  // when a game-server client was already in place (a test's) and takes them instead.
  const SimSaves* saves() const { return saves_.get(); }
  DataManager* data() const { return data_; }
  int64_t frames() const { return frames_; }

 private:
  void Frame();
  void Begin();
  void WaveReadied();
  Options options_;
  Battlefield field_;
  DataManager* data_ = nullptr;
  SimPlayer* player_ = nullptr;
  std::unique_ptr<SimSaves> saves_;
  int64_t frames_ = 0;
  bool started_ = false;
  double away_ = 0.0;
  double sessionStart_ = 0.0;
  int64_t spentCoins_ = 0;  // by the player, since the run began
  int64_t spentJewels_ = 0;
  std::vector<int> waveAtMinute_;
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

// Reads and checks a balance document (the packaged one when the path is empty); false, with the
// problems on err, when it cannot be used.
bool LoadSimSpec(const std::string& specPath, std::ostream& err, ServerSpecData& out);

// `velmora sim`: plays `waves` waves on `seed` with the balance at `specPath` (the default
// document when empty) and prints one line per wave and a summary. Answers the exit status: 0
// done, 2 the document cannot be read or has problems.
int RunSim(int waves, uint32_t seed, const std::string& specPath, std::ostream& out, std::ostream& err);
// `velmora sim --screenshot FILE --shot-at SECONDS`: plays until that much game time has passed
// and writes the next frame, drawn off-screen, as PNG. Answers 0, or 2 on failure.
int RunSimScreenshot(double seconds, uint32_t seed, const std::string& specPath, const std::string& png,
                     std::ostream& out, std::ostream& err);
