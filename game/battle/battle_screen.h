#pragma once

#include <cstdint>
#include <functional>

#include "game/app/sound_enums.h"

namespace engine {
class Transform;
}  // namespace engine

// What the battle asks of the screen laid over it: the day banner and the two gauges, the row of
// in-battle cards, the result banner, where coins fly and who is paid, the layer effects are
// placed on, and the sounds. The main screen implements it and registers itself while it is the
// main screen; the battle reaches it through Current() and plays on without one.
class BattleScreen {
 public:
  // The registered screen, or null while there is none.
  static BattleScreen* Current() { return current_; }

  // The "{0} DAY" banner before a wave; DayShown turns true once it has been seen.
  virtual void ShowDayBanner() = 0;
  virtual bool DayShown() const = 0;
  // The team-strength gauges: the hit points left and the hit points the wave started with.
  virtual void ShowGauges(float ally, float allyMax, float enemy, float enemyMax) = 0;
  // Shows or clears the row of in-battle unit cards.
  virtual void ShowCardRow(bool isShow) = 0;
  // The victory or defeat banner; calls back once it has been held.
  virtual void ShowWaveResult(bool isVictory, std::function<void()> callBack) = 0;
  // Where a flying coin ends (null: it lands where it is), and paying it into the coin counter;
  // false when there is no counter, and the battle pays the player directly.
  virtual engine::Transform* CoinTarget() const = 0;
  virtual bool PayCoin(int64_t amount) = 0;
  // Spends coins the player chose to spend in battle (a level-up), so the counter follows.
  virtual void SpendCoin(int64_t amount) = 0;
  // The layer damage numbers are placed on (null: the scene root).
  virtual engine::Transform* EffectLayer() const = 0;
  // Sounds: one effect, and an attack or a hit drawn at random.
  virtual void PlayBattleSound(SoundFX sfx) = 0;
  virtual void PlayAttackSound() = 0;
  virtual void PlayDamageSound() = 0;

 protected:
  BattleScreen() = default;
  BattleScreen(const BattleScreen&) = delete;
  BattleScreen& operator=(const BattleScreen&) = delete;
  ~BattleScreen() { UnregisterScreen(); }

  void RegisterScreen() { current_ = this; }
  void UnregisterScreen() {
    if (current_ == this) current_ = nullptr;
  }

 private:
  static inline BattleScreen* current_ = nullptr;
};
