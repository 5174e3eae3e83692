/*
 * Follows the battle by looking at its state and turns the changes into one report entry per wave.
 * A wave opens at Ready and closes at End, but is added only at the next Ready, when its coins can
 * be counted.
 */
#include "client/wave_watcher.h"

#include "engine/core/time.h"
#include "game/battle/battle_controller.h"
#include "game/battle/in_game_manager.h"
#include "game/data/data_manager.h"

WaveWatcher::WaveWatcher(std::ostream& out, int waves) : report_(out), waves_(waves) {}

void WaveWatcher::Observe() {
  BattleController* battle = InGameManager::Battle();
  DataManager* data = DataManager::Instance();
  if (!battle || !data || done()) return;
  eBattleState state = battle->State();
  if (!started_) {
    if (state == eBattleState::None) return;
    started_ = true;
    report_.Header();
  }
  // Ready may last several calls; inWave_ makes only the first open a wave.
  bool readying = state == eBattleState::Ready && !inWave_;
  if (readying) {
    if (pending_) {
      // The net change between two Readys: from 100 to 130 gives 30.
      wave_.coinsPaid = data->Coin() - coinsAtReady_;
      report_.Add(wave_);
      ++reported_;
      pending_ = false;
      if (done()) return;
    }
    wave_ = SimWave{};
    wave_.number = data->Wave();
    coinsAtReady_ = data->Coin();
    readyAt_ = engine::Time::time();
    inWave_ = true;
  } else if (inWave_ && state == eBattleState::End) {
    wave_.seconds = engine::Time::time() - readyAt_;
    wave_.alliesLeft = static_cast<int>(battle->listAlly.size());
    wave_.enemiesLeft = static_cast<int>(battle->listEnemy.size());
    // If both sides are wiped out, it is no victory.
    wave_.victory = wave_.enemiesLeft == 0 && wave_.alliesLeft > 0;
    inWave_ = false;
    pending_ = true;
    ++decided_;
  }
}

void WaveWatcher::Summary(uint32_t seed) {
  DataManager* data = DataManager::Instance();
  report_.Summary(seed, data ? data->Wave() : 0);
}
