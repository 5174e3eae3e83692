#pragma once

#include <cstdint>

#include "game/screens/popup_base.h"

namespace engine {
class Text;
}

// The reward for the time spent away: taken as it is, or tripled by watching an advertisement.
// The in-game manager opens it and hands it the amounts through SetData.
class PopupTimeReward : public PopupBase {
 public:
  static constexpr int AD_MULTIPLIER = 3;
  static constexpr const char* AD_FAILED = "광고가 정상적으로 재생되지 않았습니다.";

  engine::Text* textJewel = nullptr;
  engine::Text* textCoin = nullptr;
  int32_t getJewel = 0;
  int32_t getCoin = 0;

  // Opens the popup with the amounts offered: what the main screen does for the in-game manager.
  static PopupTimeReward* Offer(int32_t jewel, int32_t coin);

  void SetData(int32_t jewel, int32_t coin);
  // Grants the amounts (once per offer) and closes the popup.
  void RewardComplete(int64_t jewel, int64_t coin);
  void OnClickConfirm();
  void OnClickAds();
  // The back key takes the plain reward: the offer is not thrown away.
  void OnBackKey() override { OnClickConfirm(); }

 private:
  bool claimed_ = false;
};
