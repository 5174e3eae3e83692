/*
 * Connects the battle and the data to the widgets of the main screen. Static entry points look up
 * the single instance and do nothing or fall back without one, while instance methods forward to
 * the top bar, the ready display, popups and sounds, checking for those that may be absent. A
 * battle's end goes through ShowResult, which animates a banner, schedules the caller's
 * continuation and updates the wave reward or the count of defeats. The wave counter must already
 * have advanced when a victory is shown, because the reward is decided from its new value.
 */
#include "game/screens/game_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/storage/obfuscated_store.h"
#include "engine/tweening/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/app/run.h"
#include "game/battle/ig_unit_card.h"
#include "game/battle/in_game_manager.h"
#include "game/battle/object_pool_manager.h"
#include "game/data/data_manager.h"
#include "game/data/spec_data_manager.h"
#include "game/screens/alert_notice.h"
#include "game/screens/popup_manager.h"
#include "game/screens/popup_reward.h"
#include "game/screens/popup_shop.h"
#include "game/screens/popup_time_reward.h"
#include "game/screens/ready_ui.h"
#include "game/screens/sound_manager.h"
#include "game/screens/top_menu.h"
#include "game/screens/ui_unit_card.h"

TopMenu* GameUI::Top() {
  return Instance() ? Instance()->topMenu : nullptr;
}
ReadyUI* GameUI::Ready() {
  return Instance() ? Instance()->readyUI : nullptr;
}
engine::Transform* GameUI::EffectPanel() {
  return Instance() ? Instance()->rtEffectParent : nullptr;
}

void GameUI::Init() {
  GameUI* ui = Instance();
  if (!ui) return;
  // Passing false only redraws the target and the slider, so starting up on wave 11 does not pay
  // the reward again.
  ui->UpdateWaveReward(false);
  ui->Set2XPlay(engine::ObfuscatedStore::Default().GetBool(FAST_PLAY_KEY, false));
  UpdateLegionNot();
}

void GameUI::ShowResult(bool isVictory, std::function<void()> callBack) {
  if (GameUI* ui = Instance()) {
    ui->Result(isVictory, std::move(callBack));
    return;
  }
  // Without a screen the continuation still runs after the same hold, so the flow of the battle
  // keeps its timing.
  Run::After(RESULT_HOLD, std::move(callBack));
}

void GameUI::Result(bool isVictory, std::function<void()> callBack) {
  // Counts defeats since the last victory or the last hint.
  if (isVictory) defeatCount = 0;
  engine::CanvasGroup* banner = isVictory ? cgResultVictory : cgResultDefeat;
  if (banner) {
    engine::Tweens::Kill(banner->gameObject());
    banner->gameObject()->SetActive(true);
    banner->SetAlpha(0.0f);
    banner->transform()->SetLocalScale(engine::Vector3::zero());
    engine::Tweens::FadeTo(banner, 1.0f, RESULT_POP_TIME).SetEase(engine::Ease::OutBack);
    engine::Tweens::ScaleTo(banner->transform(), 1.0f, RESULT_POP_TIME)
        .SetEase(engine::Ease::OutBack);
  }
  // The continuation runs as the banner starts to shrink, not once it is gone. The Ref covers a
  // banner that is missing or destroyed during the hold; the continuation runs in either case.
  Run::After(RESULT_HOLD,
             [b = engine::Ref<engine::CanvasGroup>(banner), isVictory, cb = std::move(callBack)] {
               if (b) {
                 engine::Ease ease = isVictory ? engine::Ease::OutBack : engine::Ease::InBack;
                 engine::Tweens::FadeTo(b.get(), 0.0f, RESULT_POP_TIME).SetEase(ease);
                 engine::Tweens::ScaleTo(b->transform(), 0.0f, RESULT_POP_TIME).SetEase(ease);
               }
               if (cb) cb();
             });
  if (isVictory) {
    UpdateWaveReward(true);
    return;
  }
  ++defeatCount;
  DataManager* dm = DataManager::Instance();
  // The hint needs strictly more than DEFEAT_HINT_COUNT defeats and appears only in early waves.
  // Resetting the count afterwards means a new run of defeats is needed before it shows again.
  if (defeatCount > DEFEAT_HINT_COUNT && dm && dm->Wave() < DEFEAT_HINT_LAST_WAVE) {
    AlertNotice::Show(DEFEAT_HINT);
    defeatCount = 0;
  }
}

int GameUI::WaveRewardTarget(int wave) {
  // Rounds up to a multiple of ten: waves 1 and 10 give 10, and wave 11 gives 20.
  return static_cast<int>(std::ceil(static_cast<float>(wave) / 10.0f)) * 10;
}

float GameUI::WaveRewardProgress(int wave) {
  // Multiples of ten show a full bar. They also have to leave here, since for wave 20 both tens
  // and the target are 20 and the division below would be 0 / 0.
  if (wave % 10 == 0) return 1.0f;
  float tens = std::floor(static_cast<float>(wave) / 10.0f) * 10.0f;
  // For wave 13, tens is 10 and the target is 20, so the result is 3 / 10 = 0.3.
  return (static_cast<float>(wave) - tens) / (static_cast<float>(WaveRewardTarget(wave)) - tens);
}

void GameUI::UpdateWaveReward(bool isReward) {
  DataManager* dm = DataManager::Instance();
  // Falls back to wave 1 without data. Wave 1 also leaves the remainder 1 but follows no cleared
  // wave, hence its exclusion below.
  int w = dm ? dm->Wave() : 1;
  // Right after waves 10, 20, 30 … were cleared the counter reads 11, 21, 31 …
  if (isReward && w % WAVE_REWARD_EVERY == 1 && w != 1) {
    InGameManager::RewardProductShop(CLEAR_REWARD_PRODUCT);
    ShowClearRewardTitle();
  }
  if (textWaveRewardTarget) textWaveRewardTarget->SetText(fmt::format("D+{}", WaveRewardTarget(w)));
  if (sliderWaveReward) sliderWaveReward->SetValue(WaveRewardProgress(w));
}

void GameUI::Set2XPlay(bool isEnabled) {
  // The time scale itself holds the current speed: the label and the toggle both read it back. A
  // scale of exactly 1 means normal speed, and any other value is labelled X2.
  engine::Time::SetTimeScale(isEnabled ? FAST_PLAY_SCALE : 1.0f);
  if (textFastPlay)
    textFastPlay->SetText(fmt::format("X{}", engine::Time::timeScale() == 1.0f ? 1 : 2));
  engine::ObfuscatedStore& store = engine::ObfuscatedStore::Default();
  // Saved at once, so the choice is there for Init at the next start.
  store.SetBool(FAST_PLAY_KEY, isEnabled);
  store.Save();
}

void GameUI::OnClickFastPlay() {
  // At normal speed the comparison is true and switches fast play on; at any other speed it
  // switches it off.
  Set2XPlay(engine::Time::timeScale() == 1.0f);
  PlayClick();
}

void GameUI::PlayClick() {
  if (SoundManager* s = SoundManager::Instance()) s->PlaySFX(SoundFX::sfx_click);
}

bool GameUI::CanShowLegionNoti() const {
  DataManager* dm = DataManager::Instance();
  UnitCardData* legion = dm ? dm->UnitCard() : nullptr;
  // No data or no unit cards means no badge; otherwise one card worth a notice is enough.
  if (!legion) return false;
  for (const UnitCardTypeData& t : legion->listOwnUnit)
    if (UIUnitCard::CanShowNoti(t)) return true;
  return false;
}

void GameUI::OnClickLegionUI() {
  // The badge goes out as soon as the popup is opened, whatever the cards say, until
  // UpdateLegionNot evaluates them again.
  if (goLegionNoti) goLegionNoti->SetActive(false);
  PopupManager::Show(ePopupType::Legion);
  PlayClick();
}

void GameUI::OnClickAdTest() {
  PopupManager::Show(ePopupType::Shop);
  PlayClick();
}

void GameUI::UpdateLegionNot() {
  GameUI* ui = Instance();
  if (ui && ui->goLegionNoti) ui->goLegionNoti->SetActive(ui->CanShowLegionNoti());
}

void GameUI::ShowHideIGCard(bool isShow) {
  GameUI* ui = Instance();
  if (!ui) return;
  if (isShow)
    ui->ShowIGCard();
  else
    ui->ClearIGCard();
}

void GameUI::ShowIGCard() {
  // Cards of an earlier row go back to the pool first; otherwise they would stay on screen and be
  // laid out again with the new ones.
  ClearIGCard();
  DataManager* dm = DataManager::Instance();
  ObjectPoolManager* pools = ObjectPoolManager::Instance();
  if (!dm || !dm->UnitCard() || !pools) return;
  std::vector<UnitCardStatData*> groups = dm->UnitCard()->GetUseUnit();
  // The stable sort keeps the order of GetUseUnit for units that share a posIdx.
  std::stable_sort(
      groups.begin(), groups.end(),
      [](const UnitCardStatData* a, const UnitCardStatData* b) { return a->posIdx < b->posIdx; });
  for (UnitCardStatData* g : groups) {
    engine::GameObject* card =
        pools->GetUIFromPool(UIPoolObjectType::UI_IG_UNIT_CARD, trIGCard, -1.0f);
    // A pool that yields no card leaves that unit out, and the row closes up without a gap.
    if (!card) continue;
    if (IGUnitCard* c = card->GetComponent<IGUnitCard>()) c->Show(*g);
    // Named by grid position, so a card can be found by its path (scripts, tests).
    card->SetName(fmt::format("Card{}", g->posIdx));
    listIGCard.push_back(card);
  }
  // A centred row, in grid order.
  float x = 0.0f;
  // Centres measured from the row's left edge. Two cards 100 wide with a spacing of 10 would give
  // 50 and 160, and leave x at 220.
  std::vector<float> at;
  for (engine::GameObject* card : listIGCard) {
    auto* rt = engine::RectTransform::Of(card->transform());
    float w = rt ? rt->sizeDelta().x : 0.0f;
    at.push_back(x + w * 0.5f);
    x += w + IG_CARD_SPACING;
  }
  // x includes one spacing after the last card, which is taken off before halving. In the same
  // example half is (220 - 10) / 2 = 105, so the cards land at -55 and 55.
  float half = (x - IG_CARD_SPACING) * 0.5f;
  for (size_t i = 0; i < listIGCard.size(); ++i)
    if (auto* rt = engine::RectTransform::Of(listIGCard[i]->transform()))
      rt->SetAnchoredPosition({at[i] - half, 0.0f});
}

void GameUI::ClearIGCard() {
  ObjectPoolManager* pools = ObjectPoolManager::Instance();
  for (engine::GameObject* card : listIGCard)
    if (pools) pools->ReturnObjectToPool(card);
  // The list is emptied even when there is no pool manager, so no pointers to old cards are kept.
  listIGCard.clear();
}

void GameUI::Update() {
  if (!goShopNoti) return;
  DataManager* dm = DataManager::Instance();
  // Checked each frame: the badge is lit while either IsAdChest or IsAdJewel is false, and stays
  // dark without data.
  goShopNoti->SetActive(dm && (!dm->IsAdChest() || !dm->IsAdJewel()));
}

void GameUI::ShowDayBanner() {
  if (readyUI) readyUI->ShowDay();
}

bool GameUI::DayShown() const {
  // With no ready display the answer is true, so a caller waiting for the day banner is not held
  // up.
  return !readyUI || readyUI->ReadyComplete();
}

void GameUI::ShowGauges(float ally, float allyMax, float enemy, float enemyMax) {
  if (!readyUI) return;
  readyUI->ShowAllyGague(ally, allyMax);
  readyUI->ShowEnemyGague(enemy, enemyMax);
}

engine::Transform* GameUI::CoinTarget() const {
  return topMenu ? topMenu->CoinIcon() : nullptr;
}

bool GameUI::PayCoin(int64_t amount) {
  // False tells the caller that nothing was added; unlike SpendCoin, this method does not fall
  // back to the data manager.
  if (!topMenu) return false;
  topMenu->AddCoin(amount);
  return true;
}

void GameUI::SpendCoin(int64_t amount) {
  // The top bar handles the spending when it exists. Otherwise the amount is taken from the data
  // directly, so the coins are still charged without a bar.
  if (topMenu)
    topMenu->UseCoin(amount);
  else if (DataManager* dm = DataManager::Instance())
    dm->UseCoin(amount, CurrencyLocation::NONE);
}

void GameUI::RefreshCurrencies() {
  if (topMenu) topMenu->Refresh();
}

engine::Transform* GameUI::EffectLayer() const {
  return rtEffectParent;
}

void GameUI::PlayBattleSound(SoundFX sfx) {
  if (SoundManager* s = SoundManager::Instance()) s->PlaySFX(sfx);
}

void GameUI::PlayAttackSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayAttack();
}

void GameUI::PlayDamageSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayDamage();
}

void GameUI::ShowClearRewardTitle() {
  // Title and duration are set only if the popup manager can supply the reward popup; without it
  // the wave's reward is unaffected.
  if (PopupReward* reward = PopupManager::GetPopup<PopupReward>()) {
    reward->SetTitle(CLEAR_REWARD_TITLE);
    reward->SetDuration(CLEAR_REWARD_DURATION);
  }
}

void GameUI::ShowTimeReward(int jewel, int coin) {
  PopupTimeReward::Offer(jewel, coin);
}

void GameUI::ShowReward(const std::vector<RewardGameData>& list) {
  PopupReward::ShowRewards(list);
}

void GameUI::RefreshShop() {
  PopupShop::RefreshIfOpen();
}
