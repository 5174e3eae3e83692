/*
 * Plays the real battle code without a window, one fixed step at a time, and reports how each wave
 * went. The constructor resets the engine and builds a new player and battlefield; Begin readies
 * the first wave, and the play methods then advance through Frame, calling the optional player
 * after each step and whenever a wave is readied. RunSim and RunSimScreenshot wrap this for
 * command use. Engine time, random state and the clock source are global, so only one BattleSim
 * should be alive at a time.
 */
#include "tools/sim/battle_sim.h"

#include <fmt/format.h>

#include <ostream>

#include "content/screens/popup_layer.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/services/ad_service.h"
#include "engine/render/game_window.h"
#include "game/app/game_util.h"
#include "game/battle/battle_controller.h"
#include "game/battle/game_data.h"
#include "game/battle/in_game_manager.h"
#include "game/data/data_manager.h"
#include "game/data/spec/balance_validator.h"
#include "game/data/spec_data_manager.h"
#include "game/online/services/ad_mediation_manager.h"
#include "game/screens/sound_manager.h"
#include "tools/sim/sim_player.h"
#include "tools/sim/sim_saves.h"

namespace {
// The game clock of a simulated run: a fixed moment plus the game time played.
constexpr double kSimEpochSeconds = 63900000000.0;
}  // namespace

BattleSim::BattleSim(ServerSpecData spec, Options options) : options_(options) {
  engine::Application::Reset();
  // Seeded before anything is built, so that random draws made during setup follow the seed too.
  engine::Random::InitState(options.seed);
  engine::Time::SetTimeScale(1.0f);
  // The game's clock runs on game time and time away, not on the machine's clock: after 120 s of
  // play and 3600 s away it reads the fixed moment plus 3720. The lambda holds this object, so the
  // destructor has to remove it.
  DataManager::SetNowSource([this] { return kSimEpochSeconds + away_ + engine::Time::time(); });
  // A save client installed by the caller is kept; the simulator supplies its own only when there
  // is none.
  if (!PlayerDataClient::Current()) saves_ = std::make_unique<SimSaves>();

  engine::GameObject* root = engine::GameObject::Create("DontDestroyObject");
  auto* specData = root->AddComponent<SpecDataManager>();
  // Given before the DataManager is added, so the balance data is in place when the new player is
  // made.
  specData->SetServerSpecData(std::move(spec));
  data_ = root->AddComponent<DataManager>();
  data_->CreateAllData();  // a new player, as the game makes one
  // Nothing is loaded in a simulated run, so the flag is raised by hand.
  data_->isDataLoaded = true;
  root->AddComponent<GameData>()->Init();
  root->AddComponent<SoundManager>();

  BattlefieldOptions fo;
  fo.poolScale = options.poolScale;
  fo.hud = options.hud;
  fo.startSequence = false;  // the simulator readies the first wave itself
  field_ = BuildBattlefield(fo);
  if (options.popups) {
    content::RegisterPopupResources();
    content::BuildPopupLayer(root->transform());
    engine::AdService::Reset();
    root->AddComponent<AdMediationManager>();
  }
}

BattleSim::~BattleSim() {
  // The objects go first, while the clock source can still answer them; the source is cleared last
  // because it points into this object.
  engine::Application::Reset();
  if (options_.popups) engine::AdService::Reset();
  DataManager::SetNowSource(nullptr);
}

void BattleSim::Frame() {
  engine::Application::Step(engine::Application::kHeadlessFrameSeconds);
  ++frames_;
  // Entry k is the wave at minute k. Begin stores entry 0, so with one entry stored the next is
  // due at 60 s, then at 120 s.
  if (options_.keepTimeline && engine::Time::time() >= 60.0 * static_cast<double>(waveAtMinute_.size()))
    waveAtMinute_.push_back(data_->Wave());
  if (player_) player_->OnFrame(*this);
}

void BattleSim::Begin() {
  // The play methods each call this, so repeated calls must do nothing. The first Frame comes
  // before ReadyGame, which means a player gets one OnFrame before its first OnWaveReadied.
  if (started_) return;
  started_ = true;
  if (options_.keepTimeline) waveAtMinute_.push_back(data_->Wave());
  Frame();  // the pools are made when the managers start
  field_.controller->ReadyGame();
  WaveReadied();
}

void BattleSim::WaveReadied() {
  // Session length is checked only when a wave has been readied, so a session never breaks off in
  // mid-fight. With a limit of 600 s and a wave ending at 640 s, the restart comes at 640. A limit
  // of 0 turns sessions off. The player is told afterwards and so sees the restarted field.
  if (options_.sessionSeconds > 0.0 && engine::Time::time() - sessionStart_ >= options_.sessionSeconds)
    Restart(options_.awaySeconds);
  if (player_) player_->OnWaveReadied(*this);
}

void BattleSim::Restart(double awaySeconds) {
  // Time away moves only the clock the DataManager reads; engine time, and with it every time
  // limit here, does not jump. The player's data is not recreated, so progress carries over.
  away_ += awaySeconds;
  sessionStart_ = engine::Time::time();
  field_.controller->Clear();
  field_.inGame->Init();
}

// Spending has to be reported here, once per purchase: Play adds these totals back to the change
// in balance to find what a wave paid.
void BattleSim::NoteSpent(int64_t coins, int64_t jewels) {
  spentCoins_ += coins;
  spentJewels_ += jewels;
}

// The limit is a point on the engine's clock, not a duration, so a second call with the same value
// runs no further frames.
void BattleSim::PlayUntil(double seconds) {
  Begin();
  while (engine::Time::time() < seconds) Frame();
}

bool BattleSim::SaveScreenshot(const std::string& path, int width, int height) {
  Begin();
  // The renderer runs one frame itself. It is counted below, but it bypasses Frame, so neither the
  // player nor the timeline sees it.
  bool ok = engine::GameWindow::RenderOffscreen(1, path, width, height);
  ++frames_;
  return ok;
}

std::vector<SimWave> BattleSim::Play(StopAt stop) {
  std::vector<SimWave> done;
  Play(stop, [&](const SimWave& w) { done.push_back(w); });
  return done;
}

void BattleSim::Play(StopAt stop, const std::function<void(const SimWave&)>& onWave) {
  Begin();
  BattleController* c = field_.controller;
  // A negative limit means none, for seconds as for waves. With both negative the loop has no end
  // of its own.
  auto timeUp = [&] { return stop.seconds >= 0.0 && engine::Time::time() >= stop.seconds; };
  for (int played = 0; (stop.waves < 0 || played < stop.waves) && !timeUp(); ++played) {
    SimWave w;
    w.number = data_->Wave();
    w.startedAt = engine::Time::time();
    // Balances and spending totals are taken together, after the player's OnWaveReadied, so
    // purchases made there fall outside this wave's figures.
    int64_t coinsAtReady = data_->Coin();
    int64_t jewelsAtReady = data_->Jewel();
    int64_t spentCoinsAtReady = spentCoins_;
    int64_t spentJewelsAtReady = spentJewels_;
    double readyAt = engine::Time::time();
    // Fight until the result.
    while (c->State() != eBattleState::End) {
      // Bounds a fight that neither side can finish; the wave is then reported as stalled and not
      // as a defeat.
      if (engine::Time::time() - readyAt > options_.waveTimeLimit) {
        w.stalled = true;
        break;
      }
      // A wave cut off by the overall time limit is dropped: onWave is not called for it.
      if (timeUp()) return;
      Frame();
    }
    // Result, duration and survivors are read now, before the field is cleared or the next wave is
    // readied.
    w.seconds = engine::Time::time() - readyAt;
    w.alliesLeft = static_cast<int>(c->listAlly.size());
    w.enemiesLeft = static_cast<int>(c->listEnemy.size());
    w.victory = !w.stalled && c->IsVictory();
    if (w.stalled) {
      // Start the same wave again, as a defeat would.
      c->Clear();
      c->ReadyGame();
    } else {
      // Until the next wave is readied; coins of this one land meanwhile.
      while (c->State() == eBattleState::End) {
        if (timeUp()) return;
        Frame();
      }
    }
    w.coinsSpent = spentCoins_ - spentCoinsAtReady;
    w.jewelsSpent = spentJewels_ - spentJewelsAtReady;
    // A balance going from 500 to 620 with 80 spent in between means 200 was paid.
    w.coinsPaid = data_->Coin() - coinsAtReady + w.coinsSpent;
    w.jewelsEarned = data_->Jewel() - jewelsAtReady + w.jewelsSpent;
    if (onWave) onWave(w);
    // Comes after the report, since it may restart the session or let the player spend.
    WaveReadied();
  }
}

// An empty path selects the balance file among the assets. On failure the findings go to err and
// out is left untouched.
bool LoadSimSpec(const std::string& specPath, std::ostream& err, ServerSpecData& out) {
  std::string path = specPath.empty() ? engine::Resources::AssetsPath() + "/spec/balance.json" : specPath;
  BalanceReport report = BalanceValidator::ValidateFile(path);
  if (!report.ok()) {
    err << path << ": " << report.ToText();
    return false;
  }
  out = std::move(report.data);
  return true;
}

int RunSimScreenshot(double seconds, uint32_t seed, const std::string& specPath, const std::string& png,
                     std::ostream& out, std::ostream& err) {
  ServerSpecData spec;
  if (!LoadSimSpec(specPath, err, spec)) return 2;
  engine::Log::SetConsoleEnabled(false);
  bool ok = false;
  int wave = 0;
  {
    // The block ends the simulator's life before console logging returns, so its teardown stays
    // quiet too. The values needed later are copied out first.
    BattleSim sim(std::move(spec), BattleSim::Options{seed});
    sim.PlayUntil(seconds);
    ok = sim.SaveScreenshot(png);
    wave = sim.data()->Wave();
  }
  engine::Log::SetConsoleEnabled(true);
  if (!ok) {
    err << "could not write " << png << "\n";
    return 2;
  }
  out << fmt::format("{}: wave {} after {:.1f} s of game time\n", png, wave, seconds);
  return 0;
}

WaveReport::WaveReport(std::ostream& out) : out_(out) {}

void WaveReport::Header() {
  out_ << fmt::format("{:>5}  {:<7}  {:>8}  {:>6}  {:>7}  {:>10}\n", "wave", "result", "time", "allies",
                      "enemies", "coins");
}

void WaveReport::Add(const SimWave& w) {
  const char* result = w.stalled ? "stalled" : (w.victory ? "victory" : "defeat");
  // The time takes 7 characters plus the "s", matching the 8-wide heading.
  out_ << fmt::format("{:>5}  {:<7}  {:>7.1f}s  {:>6}  {:>7}  {:>10}\n", w.number, result, w.seconds,
                      w.alliesLeft, w.enemiesLeft, GameUtil::GetThousandCommaText(w.coinsPaid));
  // Stalled is tested first, so each wave adds to exactly one of the three counts and together
  // they equal waves_.
  if (w.stalled)
    ++stalls_;
  else if (w.victory)
    ++victories_;
  else
    ++defeats_;
  ++waves_;
  highest_ = std::max(highest_, w.number);
  coins_ += w.coinsPaid;
  seconds_ += w.seconds;
}

void WaveReport::Summary(uint32_t seed, int finalWave) {
  out_ << fmt::format("\n{} waves on seed {}: {} victories, {} defeats{}\n", waves_, seed, victories_, defeats_,
                      stalls_ ? fmt::format(", {} stalled", stalls_) : std::string());
  out_ << fmt::format("highest wave fought {}, wave counter now {}\n", highest_, finalWave);
  // With no waves played the average is given as 0 instead of dividing by zero.
  out_ << fmt::format("coins paid {}, {:.1f} s of game time per wave on average\n",
                      GameUtil::GetThousandCommaText(coins_), waves_ > 0 ? seconds_ / waves_ : 0.0);
}

// Returns 2 when the balance data is rejected and 0 otherwise, however the battles went. Rows are
// printed as waves finish; the summary waits until the simulator is gone, so the wave counter is
// copied out beforehand.
int RunSim(int waves, uint32_t seed, const std::string& specPath, std::ostream& out, std::ostream& err) {
  ServerSpecData spec;
  if (!LoadSimSpec(specPath, err, spec)) return 2;
  // The battle's log lines (saves without a server, sounds without clips) are not the output.
  engine::Log::SetConsoleEnabled(false);
  WaveReport report(out);
  int finalWave = 1;
  {
    BattleSim::Options options{seed};
    options.keepTimeline = false;  // the report goes out wave by wave
    BattleSim sim(std::move(spec), options);
    report.Header();
    sim.PlayWaves(waves, [&](const SimWave& w) { report.Add(w); });
    finalWave = sim.data()->Wave();
  }
  engine::Log::SetConsoleEnabled(true);
  report.Summary(seed, finalWave);
  return 0;
}
