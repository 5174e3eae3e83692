#pragma once

#include <functional>
#include <vector>

#include "game/app/game_object_singleton.h"
#include "game/battle/battle_screen.h"
#include "game/battle/in_game_screen.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Slider;
class Text;
class Transform;
}  // namespace engine
class ReadyUI;
class TopMenu;

// The main screen laid over the battle: the top bar, the day banner and gauges, the row of
// in-battle unit cards, the victory and defeat banners, the wave-reward bar, the speed button,
// the badges and the layer the battle's effects are placed on. It is the battle's screen while it
// is the instance.
class GameUI : public GameObjectSingleton<GameUI>, public BattleScreen, public InGameScreen {
 public:
  static constexpr float RESULT_POP_TIME = 0.5f;
  static constexpr float RESULT_HOLD = 2.0f;
  static constexpr int DEFEAT_HINT_COUNT = 3;  // the hint comes after more defeats than this
  static constexpr int DEFEAT_HINT_LAST_WAVE = 100;
  static constexpr float FAST_PLAY_SCALE = 1.6f;
  static constexpr const char* FAST_PLAY_KEY = "FastPlayState";
  static constexpr float IG_CARD_SPACING = 8.0f;
  static constexpr int WAVE_REWARD_EVERY = 10;
  static constexpr int CLEAR_REWARD_PRODUCT = 9;
  static constexpr const char* CLEAR_REWARD_TITLE = "클리어 보상";
  static constexpr float CLEAR_REWARD_DURATION = 3.0f;
  static constexpr const char* DEFEAT_HINT =
      "캐릭터를 강화하거나 상점에서 군단 카드를 통해 군단을 강화시키세요";

  TopMenu* topMenu = nullptr;
  ReadyUI* readyUI = nullptr;
  engine::RectTransform* rtEffectParent = nullptr;
  engine::CanvasGroup* cgResultVictory = nullptr;
  engine::CanvasGroup* cgResultDefeat = nullptr;
  engine::Transform* trIGCard = nullptr;
  engine::Text* textFastPlay = nullptr;
  engine::Text* textWaveRewardTarget = nullptr;
  engine::Slider* sliderWaveReward = nullptr;
  engine::GameObject* goLegionNoti = nullptr;
  engine::GameObject* goShopNoti = nullptr;
  int defeatCount = 0;
  std::vector<engine::GameObject*> listIGCard;  // borrowed from the interface pool

  static TopMenu* Top();
  static ReadyUI* Ready();
  static engine::Transform* EffectPanel();
  static void Init();
  // Shows the victory or defeat banner and calls back 2 s later (also without a main screen).
  static void ShowResult(bool isVictory, std::function<void()> callBack);
  static void ShowHideIGCard(bool isShow);
  static void UpdateLegionNot();

  void UpdateWaveReward(bool isReward);
  void Set2XPlay(bool isEnabled);
  bool CanShowLegionNoti() const;
  void ShowIGCard();
  void ClearIGCard();
  void OnClickFastPlay();
  void OnClickLegionUI();
  void OnClickAdTest();

  // The reward target and progress for a wave: ceil(w / 10) × 10 and (w mod 10) / 10, or 1 on a
  // tenth wave.
  static int WaveRewardTarget(int wave);
  static float WaveRewardProgress(int wave);

 protected:
  void Update() override;
  void OnAttached() override {
    RegisterScreen();
    RegisterInGameScreen();
  }
  void OnDetached() override {
    UnregisterScreen();
    UnregisterInGameScreen();
  }

  // BattleScreen
  void ShowDayBanner() override;
  bool DayShown() const override;
  void ShowGauges(float ally, float allyMax, float enemy, float enemyMax) override;
  void ShowCardRow(bool isShow) override { ShowHideIGCard(isShow); }
  void ShowWaveResult(bool isVictory, std::function<void()> callBack) override {
    Result(isVictory, std::move(callBack));
  }
  engine::Transform* CoinTarget() const override;
  bool PayCoin(int64_t amount) override;
  void SpendCoin(int64_t amount) override;
  engine::Transform* EffectLayer() const override;
  void PlayBattleSound(SoundFX sfx) override;
  void PlayAttackSound() override;
  void PlayDamageSound() override;

  // InGameScreen
  void InitScreen() override { Init(); }
  void ShowTimeReward(int jewel, int coin) override;
  void ShowReward(const std::vector<RewardGameData>& list) override;
  void RefreshShop() override;
  void RefreshCurrencies() override;
  void RefreshLegionBadge() override { UpdateLegionNot(); }

 private:
  static void PlayClick();
  // The clear reward's list is titled and closes by itself.
  void ShowClearRewardTitle();
  void Result(bool isVictory, std::function<void()> callBack);
};
