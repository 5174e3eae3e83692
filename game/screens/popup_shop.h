#pragma once

#include <cstdint>
#include <string>

#include "game/screens/popup_base.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The shop: three coin offers and two chests bought with jewels, and free jewels and a free
// chest for watching a rewarded advertisement, each then locked for a while. The granting
// itself is the in-game manager's.
class PopupShop : public PopupBase {
 public:
  static constexpr int PRODUCT_SUPER_CHEST = 8;
  static constexpr int PRODUCT_CHEST = 9;
  static constexpr int PRODUCT_AD_JEWEL = 10;
  static constexpr int BOX_SUPER_CHEST = 2;
  static constexpr int BOX_CHEST = 1;
  static constexpr int BOX_AD_CHEST = 4;
  static constexpr const char* NOT_ENOUGH_JEWEL = "쥬얼이 부족합니다.";
  static constexpr const char* AD_FAILED = "광고가 정상적으로 시청되지 않았습니다.";

  engine::Text* textSuperChestPrice = nullptr;
  engine::Text* textChestPrice = nullptr;
  engine::Text* textCoin1Price = nullptr;
  engine::Text* textCoin2Price = nullptr;
  engine::Text* textCoin3Price = nullptr;
  engine::Text* textCoin1Amount = nullptr;
  engine::Text* textCoin2Amount = nullptr;
  engine::Text* textCoin3Amount = nullptr;
  engine::Text* textSuperChestCardAmount = nullptr;
  engine::Text* textChestCardAmount = nullptr;
  engine::Text* textAdsJewelAmount = nullptr;
  engine::Text* textAdsJewelTime = nullptr;
  engine::Text* textAdsChestTime = nullptr;
  engine::GameObject* goAdsJewelTimeDimmed = nullptr;
  engine::GameObject* goAdsChestTimeDimmed = nullptr;

  // Refreshes the shop when it is open (after a grant).
  static void RefreshIfOpen();

  void Show() override;
  // Fills every price, amount and cover again (after each grant).
  void Refresh() { Init(); }
  void Init();
  void UpdateAdJewel();
  void UpdateAdChest();

  void OnClickSuperChest();
  void OnClickChest();
  // type 1, 2 or 3.
  void OnClickCoin(int type);
  void OnClickAdJewel();
  void OnClickAdChest();

  // "hh:mm:ss" of the whole seconds from now to `endTime` on the game clock.
  static std::string CooldownText(int64_t endTime, double now);

 protected:
  void Update() override;

 private:
  void Buy(int productType);
};
