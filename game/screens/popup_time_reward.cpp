/*
 * Pays out one offer of jewels and coins, at most once. Offer opens the popup and SetData fills
 * the labels, stores the amounts and makes the offer claimable. The confirm button and a finished
 * advertisement both end in RewardComplete, which hands the amounts to the in-game manager and
 * hides the popup.
 */
#include "game/screens/popup_time_reward.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/ui/text.h"
#include "game/app/game_util.h"
#include "game/battle/in_game_manager.h"
#include "game/online/services/ad_mediation_manager.h"
#include "game/screens/alert_notice.h"
#include "game/screens/popup_manager.h"
#include "game/screens/sound_manager.h"

namespace {

// Fits a 64-bit amount into an int: 3 x 1,000,000,000 becomes 2,147,483,647 instead of wrapping,
// and a negative amount becomes 0.
int ClampCount(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, 0, std::numeric_limits<int>::max()));
}

void PlayClick() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClick();
}

}  // namespace

PopupTimeReward* PopupTimeReward::Offer(int32_t jewel, int32_t coin) {
  PopupManager::Show(ePopupType::TimeReward);
  // The popup is looked up only after Show; when the manager has none to give, the caller gets
  // null and no amounts are set.
  PopupTimeReward* popup = PopupManager::GetPopup<PopupTimeReward>();
  if (popup) popup->SetData(jewel, coin);
  return popup;
}

void PopupTimeReward::SetData(int32_t jewel, int32_t coin) {
  if (textJewel) textJewel->SetText(GameUtil::GetThousandCommaText(jewel));
  if (textCoin) textCoin->SetText(GameUtil::GetConvertUnit(coin));
  getJewel = jewel;
  getCoin = coin;
  claimed_ = false;
}

void PopupTimeReward::RewardComplete(int64_t jewel, int64_t coin) {
  // One offer pays once: a plain claim while the advertisement plays, and then the
  // advertisement's own claim, would pay twice.
  if (claimed_) return;
  // Set before the grant, so a second claim arriving during it is already turned away.
  claimed_ = true;
  InGameManager::SetRewardUserData(
      {{eCurrencyType::Jewel, 0, ClampCount(jewel)}, {eCurrencyType::Coin, 0, ClampCount(coin)}});
  PopupManager::Hide(ePopupType::TimeReward);
}

void PopupTimeReward::OnClickConfirm() {
  RewardComplete(getJewel, getCoin);
  PlayClick();
}

void PopupTimeReward::OnClickAds() {
  if (AdMediationManager* ads = AdMediationManager::Instance()) {
    // The advertisement can outlast the popup, so the callback holds a Ref and tests it before
    // touching any member.
    engine::Ref<PopupTimeReward> self = this;
    ads->PlayReward([self](bool rewarded) {
      if (!self) return;
      if (rewarded)
        self->RewardComplete(int64_t{AD_MULTIPLIER} * self->getJewel,
                             int64_t{AD_MULTIPLIER} * self->getCoin);
      else
        AlertNotice::Show(AD_FAILED);
    });
  }
  PlayClick();
}
