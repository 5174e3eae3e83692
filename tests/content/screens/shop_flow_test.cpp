/*
 * Plays the shop and the reward popups as a player would, through clicks on named buttons, and
 * checks what changes: jewels, coins, cards, the number of saves, and which popups are open. Tests
 * read the balances first, click, and compare differences, so the starting amounts don't matter.
 * Two clocks are involved: Seconds and Settle run frames for videos, timers and animations, while
 * cooldowns and time away are tested by changing `now` or the time stamps in the user's time data.
 * Popups stay in the popup manager after hiding, so a test hides a reward list and settles before
 * it looks for the next one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.h"
#include "game/app/game_util.h"
#include "game/battle/in_game_manager.h"
#include "game/data/records/time_data.h"
#include "game/screens/alert_notice.h"
#include "tests/content/screens/game_screens_fixture.h"

namespace {

using velmora::test::GameScreensTest;

// Adds up counts instead of counting entries, because one entry can stand for several units of its
// type. Gives 0 when no entry matches. `r` is read unchecked, so callers assert that the list is
// shown first.
int RewardTotal(const PopupReward* r, eCurrencyType type) {
  int n = 0;
  for (const RewardGameData& e : r->listRewardData) n += e.type == type ? e.count : 0;
  return n;
}

// Needs the notice to exist, be active and carry exactly this text, so a message left in a hidden
// notice does not count.
bool NoticeShows(const char* text) {
  AlertNotice* n = AlertNotice::Instance();
  return n && n->gameObject()->activeSelf() && n->textMsg->text() == text;
}

class ShopFlowTest : public GameScreensTest {};

TEST_F(ShopFlowTest, OpeningFillsPricesAndAmountsFromTheBalance) {
  PopupShop* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->textCoin1Price->text(), "50");
  EXPECT_EQ(shop->textCoin2Amount->text(), "60K");
  EXPECT_EQ(shop->textCoin3Price->text(), "350");
  EXPECT_EQ(shop->textChestPrice->text(), "100");
  EXPECT_EQ(shop->textChestCardAmount->text(), "X5");
  EXPECT_EQ(shop->textSuperChestPrice->text(), "300");
  EXPECT_EQ(shop->textSuperChestCardAmount->text(), "X18");
  EXPECT_EQ(shop->textAdsJewelAmount->text(), "25");
  EXPECT_FALSE(shop->goAdsJewelTimeDimmed->activeSelf());
  EXPECT_FALSE(shop->goAdsChestTimeDimmed->activeSelf());
}

// The balance, cards and saves are checked before Settle: the purchase has to be complete and
// saved right after the click, without waiting for the reward list to finish opening.
TEST_F(ShopFlowTest, AChestBoughtWithJewelsSpendsThemAddsTheDrawnCardsAndSavesOnce) {
  PopupShop* shop = OpenShop();
  const int64_t jewels = data->Jewel();
  const int cards = CardCount();
  const int saves = Saves();
  Click(shop, "Window/Chest/Buy");
  EXPECT_EQ(data->Jewel(), jewels - 100);
  EXPECT_EQ(CardCount(), cards + 5);
  EXPECT_EQ(Saves(), saves + 1);
  Settle();
  PopupReward* rewards = ShownRewards();
  ASSERT_NE(rewards, nullptr);
  EXPECT_EQ(RewardTotal(rewards, eCurrencyType::Unit), 5);
  // One item on screen for each entry of data, whatever count the entry carries.
  EXPECT_EQ(rewards->listRewardItem.size(), rewards->listRewardData.size());
  EXPECT_EQ(GameUI::Top()->textJewel->text(), GameUtil::GetThousandCommaText(jewels - 100));
  // The list lies over the shop; the back key closes it, then the shop.
  EXPECT_EQ(PopupManager::TopPopup(), rewards);
  PressBack();
  Settle();
  EXPECT_EQ(PopupManager::TopPopup(), shop);
  PressBack();
  Settle();
  EXPECT_EQ(PopupManager::StackCount(), 0);
}

TEST_F(ShopFlowTest, TooFewJewelsShowTheNoticeAndChangeNothing) {
  // Written as a difference, so 299 jewels remain whatever the balance was before.
  data->UseJewel(data->Jewel() - 299);  // one short of the super chest
  PopupShop* shop = OpenShop();
  const int cards = CardCount();
  const int saves = Saves();
  Click(shop, "Window/SuperChest/Buy");
  Settle();
  EXPECT_TRUE(NoticeShows(PopupShop::NOT_ENOUGH_JEWEL));
  EXPECT_EQ(data->Jewel(), 299);
  EXPECT_EQ(CardCount(), cards);
  EXPECT_EQ(Saves(), saves);
  EXPECT_EQ(ShownRewards(), nullptr);
}

TEST_F(ShopFlowTest, ACoinOfferBoughtWithExactlyItsPriceLeavesNoJewels) {
  // Brings the balance to exactly the price of 120; the difference may be negative. This is the
  // boundary case: a balance equal to the price must be enough, and must end at 0 jewels.
  data->AddJewel(120 - data->Jewel());
  const int64_t coins = data->Coin();
  PopupShop* shop = OpenShop();
  Click(shop, "Window/Coin2/Buy");
  EXPECT_EQ(data->Jewel(), 0);
  EXPECT_EQ(data->Coin(), coins + 60000);
  Settle();
  ASSERT_NE(ShownRewards(), nullptr);
  EXPECT_EQ(RewardTotal(ShownRewards(), eCurrencyType::Coin), 60000);
}

TEST_F(ShopFlowTest, TheFreeChestAfterAnAdvertisementThenItsCooldownThenFreeAgain) {
  PopupShop* shop = OpenShop();
  const int saves = Saves();
  Click(shop, "Window/FreeChest/Watch");
  Seconds(2.5);  // the video and the tenth of a second after it
  EXPECT_EQ(Saves(), saves + 1);
  ASSERT_NE(ShownRewards(), nullptr);
  EXPECT_EQ(ShownRewards()->listRewardData.size(), 1u);
  EXPECT_TRUE(data->IsAdChest());
  // The stamp holds the moment the cooldown ends, in whole seconds, not the moment the video was
  // watched.
  EXPECT_EQ(data->UserTimeData()->adChestT, static_cast<int64_t>(now) + 3600);
  EXPECT_TRUE(shop->goAdsChestTimeDimmed->activeSelf());
  // The two free offers cool down separately: watching for the chest leaves the jewels available.
  EXPECT_FALSE(shop->goAdsJewelTimeDimmed->activeSelf());
  PopupManager::Hide(ePopupType::Reward);
  Settle();

  // The cover counts down each frame; pressing under it does nothing.
  Frame();
  EXPECT_EQ(shop->textAdsChestTime->text(), "01:00:00");
  now += 1.0;
  Frame();
  EXPECT_EQ(shop->textAdsChestTime->text(), "00:59:59");
  Click(shop, "Window/FreeChest/Watch");
  Seconds(2.5);
  EXPECT_EQ(Saves(), saves + 1);

  // An hour later the offer is free again once the shop is opened anew.
  now += 3600.0;
  // With the one second added earlier, the clock stands 3,601 s past the grant, just beyond the
  // 3,600 s cooldown.
  PopupManager::Hide(ePopupType::Shop);
  Settle();
  shop = OpenShop();
  EXPECT_FALSE(shop->goAdsChestTimeDimmed->activeSelf());
  Click(shop, "Window/FreeChest/Watch");
  Seconds(2.5);
  EXPECT_EQ(Saves(), saves + 2);
  EXPECT_EQ(data->UserTimeData()->adChestT, static_cast<int64_t>(now) + 3600);
}

// A skipped video must not start the cooldown, so the same open shop can play another one at once.
// The finished one pays 25 jewels and sets a cooldown of 1,800 s, half that of the chest.
TEST_F(ShopFlowTest, FreeJewelsGrantProductTenAndAnUnfinishedVideoGrantsNothing) {
  PopupShop* shop = OpenShop();
  const int64_t jewels = data->Jewel();
  engine::Settings::Override("ad_outcome", "skip");
  Click(shop, "Window/FreeJewels/Watch");
  Seconds(2.5);
  EXPECT_TRUE(NoticeShows(PopupShop::AD_FAILED));
  EXPECT_FALSE(data->IsAdJewel());
  EXPECT_EQ(data->Jewel(), jewels);

  engine::Settings::Override("ad_outcome", "reward");
  Click(shop, "Window/FreeJewels/Watch");
  Seconds(2.5);
  EXPECT_EQ(data->Jewel(), jewels + 25);
  EXPECT_TRUE(shop->goAdsJewelTimeDimmed->activeSelf());
  EXPECT_EQ(data->UserTimeData()->adJewelT, static_cast<int64_t>(now) + 1800);
}

// The arguments are the end of the cooldown and the current time. 3725 s is 1 h (3600) + 2 min
// (120) + 5 s, and the fraction in 3725.9 is dropped rather than rounded up. A cooldown already
// over reads as zero, and the hours grow to three digits at 360,000 s instead of wrapping into
// days.
TEST(ShopCooldownText, HoursMinutesAndSecondsOfTheWholeSecondsLeft) {
  struct Case {
    double left;
    const char* text;
  };
  for (const Case& c :
       {Case{3725.0, "01:02:05"}, Case{3725.9, "01:02:05"}, Case{59.0, "00:00:59"},
        Case{0.0, "00:00:00"}, Case{-5.0, "00:00:00"}, Case{360000.0, "100:00:00"}}) {
    SCOPED_TRACE(c.left);
    EXPECT_EQ(PopupShop::CooldownText(1000000, 1000000.0 - c.left), c.text);
  }
}

class RewardFlowTest : public GameScreensTest {
 protected:
  // A time reward offered after `away` seconds away (one step is 60 s, 0.2 jewels and 150
  // coins; at most 28,800 s count).
  PopupTimeReward* OfferAfter(double away) {
    // Moves the stamp back instead of the clock forward, so `now` and the other cooldowns stay as
    // they were.
    data->UserTimeData()->timeRewardT = static_cast<int64_t>(now - away);
    InGameManager::Instance()->CheckTimeReward();
    Settle();
    // The popup may still exist from an earlier offer while hidden, so only IsShown tells whether
    // this check made an offer. Null means it made none.
    PopupTimeReward* popup = PopupManager::GetPopup<PopupTimeReward>();
    return popup && popup->IsShown() ? popup : nullptr;
  }
};

// Both cases run in one fixture, so the second starts with the first one's payment in the balance
// and reads its balances anew.
TEST_F(RewardFlowTest, TheTimeRewardTakenPlainOrTripledByAnAdvertisement) {
  struct Case {
    const char* button;
    int jewels;
    int coins;
  };
  // 3,000 s away: 50 steps, 10 jewels and 7,500 coins.
  for (const Case& c : {Case{"Window/Confirm", 10, 7500}, Case{"Window/Ads", 30, 22500}}) {
    SCOPED_TRACE(c.button);
    PopupTimeReward* popup = OfferAfter(3000.0);
    ASSERT_NE(popup, nullptr);
    // The popup shows the plain amounts in both cases; tripling appears only in what is paid and
    // in the reward list.
    EXPECT_EQ(popup->textJewel->text(), "10");
    EXPECT_EQ(popup->textCoin->text(), "7.5K");
    const int64_t jewels = data->Jewel(), coins = data->Coin();
    const int saves = Saves();
    Click(popup, c.button);
    Seconds(2.5);
    EXPECT_EQ(data->Jewel(), jewels + c.jewels);
    EXPECT_EQ(data->Coin(), coins + c.coins);
    EXPECT_EQ(Saves(), saves + 1);
    EXPECT_FALSE(popup->IsShown());
    ASSERT_NE(ShownRewards(), nullptr);
    EXPECT_EQ(RewardTotal(ShownRewards(), eCurrencyType::Jewel), c.jewels);
    EXPECT_EQ(RewardTotal(ShownRewards(), eCurrencyType::Coin), c.coins);
    // Closed so that the next case cannot mistake this list for its own.
    PopupManager::Hide(ePopupType::Reward);
    Settle();
  }
}

TEST_F(RewardFlowTest, AnUnfinishedAdvertisementKeepsTheOfferAndItPaysOnlyOnce) {
  PopupTimeReward* popup = OfferAfter(3000.0);
  ASSERT_NE(popup, nullptr);
  const int64_t coins = data->Coin();
  engine::Settings::Override("ad_outcome", "skip");
  Click(popup, "Window/Ads");
  Seconds(2.5);
  EXPECT_TRUE(NoticeShows(PopupTimeReward::AD_FAILED));
  EXPECT_TRUE(popup->IsShown());
  EXPECT_EQ(data->Coin(), coins);

  // Taking it plain while a second advertisement plays: the advertisement pays nothing more.
  engine::Settings::Override("ad_outcome", "reward");
  Click(popup, "Window/Ads");
  Click(popup, "Window/Confirm");
  Seconds(2.5);
  // Only the plain 7,500 arrives. Had the video paid as well, the gain would be 7,500 + 22,500 =
  // 30,000.
  EXPECT_EQ(data->Coin(), coins + 7500);
}

TEST_F(RewardFlowTest, ARewardListClosesByItselfUnlessClosedFirst) {
  PopupReward* list = PopupReward::ShowRewards({{eCurrencyType::Coin, 0, 100}});
  list->SetDuration(3.0f);
  Seconds(2.9);
  EXPECT_TRUE(list->IsShown());
  Seconds(0.2);
  EXPECT_FALSE(list->IsShown());
  Settle();
  // The items are checked only after the hide animation has run.
  EXPECT_TRUE(list->listRewardItem.empty());

  // Closed by hand after 1 s and shown again: the old timer does not close the new list.
  PopupReward::ShowRewards({{eCurrencyType::Jewel, 0, 5}})->SetDuration(3.0f);
  Seconds(1.0);
  Click(list, "Window/Confirm");
  Settle();
  PopupReward::ShowRewards({{eCurrencyType::Jewel, 0, 5}});
  // The first timer had less than 2 s left when the list was shown again, so it would run out
  // within these 3 s. The new list was given no duration, and `list` still points to it because
  // the same popup is shown again.
  Seconds(3.0);
  EXPECT_TRUE(list->IsShown());
}

}  // namespace
