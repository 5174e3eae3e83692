/*
 * Fills the shop's price and amount labels from the balance data and handles its two kinds of
 * offer. Buy checks the jewels, takes the price and grants the product. WatchAd plays an
 * advertisement and, once it is watched, locks the offer for its cool-down before granting it. The
 * lock lives in DataManager, so the covers and countdowns are drawn from there and not from state
 * kept in the popup.
 */
#include "game/screens/popup_shop.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/app/game_util.h"
#include "game/battle/in_game_manager.h"
#include "game/data/data_manager.h"
#include "game/data/records/time_data.h"
#include "game/data/spec_data_manager.h"
#include "game/online/services/ad_mediation_manager.h"
#include "game/screens/alert_notice.h"
#include "game/screens/game_ui.h"
#include "game/screens/popup_manager.h"
#include "game/screens/sound_manager.h"
#include "game/screens/top_menu.h"

namespace {

const ShopMetaData* Product(int productType) {
  SpecDataManager* spec = SpecDataManager::Instance();
  return spec ? spec->GetShopMetaData(productType) : nullptr;
}

void SetPrice(engine::Text* label, int productType) {
  if (!label) return;
  const ShopMetaData* p = Product(productType);
  label->SetText(GameUtil::GetThousandCommaText(p ? p->price : 0));
}

void SetCardAmount(engine::Text* label, int boxType) {
  if (!label) return;
  SpecDataManager* spec = SpecDataManager::Instance();
  const CardChestMetaData* chest = spec ? spec->GetChestMetaData(boxType) : nullptr;
  label->SetText(fmt::format("X{}", chest ? chest->appear_count : 0));
}

engine::Text* CoinPrice(PopupShop& s, int type) {
  // Types other than 1 and 2 fall to the third label, so callers keep to 1 to 3.
  return type == 1 ? s.textCoin1Price : type == 2 ? s.textCoin2Price : s.textCoin3Price;
}
engine::Text* CoinAmount(PopupShop& s, int type) {
  return type == 1 ? s.textCoin1Amount : type == 2 ? s.textCoin2Amount : s.textCoin3Amount;
}

// The cool-down seconds of the balance's common row, or 0 without one.
int64_t CooldownSeconds(float CommonMetaData::*field) {
  SpecDataManager* spec = SpecDataManager::Instance();
  const CommonMetaData* common = spec ? spec->GetCommonData() : nullptr;
  // The cast drops any fraction: 90.5 gives 90 whole seconds.
  return common ? static_cast<int64_t>(common->*field) : 0;
}

// A free offer behind a rewarded advertisement, locked for its cool-down once watched.
struct AdOffer {
  // Member pointers let one WatchAd serve both offers. The grant is a plain function pointer, so
  // its lambda cannot capture anything, least of all the shop, which may be gone by then.
  bool (DataManager::*locked)() const;
  void (DataManager::*lock)(int64_t endTime);
  float CommonMetaData::*cooldown;
  void (PopupShop::*cover)();
  void (*grant)();
};

// Plays the advertisement unless the offer is locked; watched to the end, it locks the offer,
// covers it in the shop (when the shop still stands) and grants it.
void WatchAd(PopupShop* shop, const AdOffer& offer) {
  DataManager* dm = DataManager::Instance();
  AdMediationManager* ads = AdMediationManager::Instance();
  if (!dm || !ads || (dm->*offer.locked)()) return;
  // The advertisement can outlast the shop, so the callback holds a reference that can turn empty,
  // and its own copy of the offer, since the caller's is a temporary.
  engine::Ref<PopupShop> self = shop;
  ads->PlayReward([self, offer](bool rewarded) {
    if (!rewarded) {
      AlertNotice::Show(PopupShop::AD_FAILED);
      return;
    }
    // The lock comes before the cover because the cover function reads the lock to decide whether
    // to appear. The grant does not depend on the shop still standing.
    if (DataManager* data = DataManager::Instance())
      (data->*offer.lock)(static_cast<int64_t>(DataManager::NowSeconds()) +
                          CooldownSeconds(offer.cooldown));
    if (PopupShop* live = self.get()) (live->*offer.cover)();
    offer.grant();
  });
}

}  // namespace

void PopupShop::RefreshIfOpen() {
  PopupShop* shop = PopupManager::GetPopup<PopupShop>();
  // A closed shop stays live but inactive, so finding an instance does not mean it is open.
  if (shop && shop->IsShown() && shop->gameObject()->activeInHierarchy()) shop->Refresh();
}

void PopupShop::Show() {
  PopupBase::Show();
  Init();
}

void PopupShop::Init() {
  // The coin types 1 to 3 are also their product numbers, so one number picks both the label and
  // the balance row. A missing row shows as 0.
  for (int type = 1; type <= 3; ++type) {
    SetPrice(CoinPrice(*this, type), type);
    if (engine::Text* amount = CoinAmount(*this, type)) {
      const ShopMetaData* p = Product(type);
      amount->SetText(GameUtil::GetConvertUnit(p ? p->currency_count : 0));
    }
  }
  SetPrice(textSuperChestPrice, PRODUCT_SUPER_CHEST);
  SetCardAmount(textSuperChestCardAmount, BOX_SUPER_CHEST);
  SetPrice(textChestPrice, PRODUCT_CHEST);
  SetCardAmount(textChestCardAmount, BOX_CHEST);
  if (textAdsJewelAmount) {
    const ShopMetaData* p = Product(PRODUCT_AD_JEWEL);
    textAdsJewelAmount->SetText(GameUtil::GetThousandCommaText(p ? p->currency_count : 0));
  }
  UpdateAdJewel();
  UpdateAdChest();
}

void PopupShop::UpdateAdJewel() {
  DataManager* dm = DataManager::Instance();
  if (goAdsJewelTimeDimmed) goAdsJewelTimeDimmed->SetActive(dm && dm->IsAdJewel());
}

void PopupShop::UpdateAdChest() {
  DataManager* dm = DataManager::Instance();
  if (goAdsChestTimeDimmed) goAdsChestTimeDimmed->SetActive(dm && dm->IsAdChest());
}

void PopupShop::Buy(int productType) {
  const ShopMetaData* p = Product(productType);
  DataManager* dm = DataManager::Instance();
  if (!p || !dm) {
    engine::Log::Error("PopupShop: the balance has no shop product {}", productType);
    return;
  }
  // Having exactly the price is enough. This check and the one for the product come before any
  // jewels are taken, so a refused purchase costs nothing.
  if (dm->Jewel() < p->price) {
    AlertNotice::Show(NOT_ENOUGH_JEWEL);
    return;
  }
  // The price is taken through the top menu when there is one, otherwise straight from the data;
  // just one of the two runs.
  if (TopMenu* top = GameUI::Top())
    top->UseJewel(p->price);
  else
    dm->UseJewel(p->price);
  InGameManager::RewardProductShop(productType);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundFX::sfx_click);
}

void PopupShop::OnClickSuperChest() {
  Buy(PRODUCT_SUPER_CHEST);
}
void PopupShop::OnClickChest() {
  Buy(PRODUCT_CHEST);
}
void PopupShop::OnClickCoin(int type) {
  Buy(type);
}

void PopupShop::OnClickAdJewel() {
  WatchAd(this,
          {&DataManager::IsAdJewel, &DataManager::AddAdJewel, &CommonMetaData::ad_jewel_time,
           &PopupShop::UpdateAdJewel, [] { InGameManager::RewardProductShop(PRODUCT_AD_JEWEL); }});
}

void PopupShop::OnClickAdChest() {
  WatchAd(this, {&DataManager::IsAdChest, &DataManager::AddAdChest, &CommonMetaData::ad_chest_time,
                 &PopupShop::UpdateAdChest, [] { InGameManager::OpenRateChest(BOX_AD_CHEST); }});
}

std::string PopupShop::CooldownText(int64_t endTime, double now) {
  // The fraction is cut off and a passed end time counts as 0. With 3725 seconds left, 3725 / 3600
  // is 1, 62 % 60 is 2 and 3725 % 60 is 5, giving 01:02:05. Hours are not wrapped into days:
  // 360000 seconds give 100:00:00.
  int64_t left = static_cast<int64_t>(static_cast<double>(endTime) - now);
  if (left < 0) left = 0;
  return fmt::format("{:02}:{:02}:{:02}", left / 3600, left / 60 % 60, left % 60);
}

void PopupShop::Update() {
  DataManager* dm = DataManager::Instance();
  TimeData* time = dm ? dm->UserTimeData() : nullptr;
  if (!time) return;
  // The time is read once so that both countdowns use the same moment. A label is written only
  // while its offer is locked.
  const double now = DataManager::NowSeconds();
  if (textAdsJewelTime && dm->IsAdJewel())
    textAdsJewelTime->SetText(CooldownText(time->adJewelT, now));
  if (textAdsChestTime && dm->IsAdChest())
    textAdsChestTime->SetText(CooldownText(time->adChestT, now));
}
