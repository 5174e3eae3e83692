/*
 * Builds a small battle screen by hand and drives it through GameUI's static calls, then reads
 * labels, opacity, gauges and pool counts back from the objects. The data manager holds the wave,
 * coins and cards, so a test sets that data first and then asks the screen to show something.
 * Results that take time are checked by stepping frames, 60 to a second, with a margin on either
 * side of the expected moment. GameUI and BattleScreen are reached through a current instance,
 * which the fixture creates anew for each test.
 */
#include "game/screens/game_ui.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tweening/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/battle/object_pool_manager.h"
#include "game/data/data_manager.h"
#include "game/screens/coin_icon.h"
#include "game/screens/ready_ui.h"
#include "game/screens/top_menu.h"
#include "tests/support/fixtures.h"

namespace {

// The RectTransform is added before anyone asks for transform(), because it becomes the object's
// transform. Parents passed in later calls and the casts in SetUp both count on that.
engine::GameObject* Ui(const char* name, engine::Transform* parent = nullptr) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->AddComponent<engine::RectTransform>();
  return go;
}

// The main screen's battle parts, wired by hand: the top bar, the day banner with its gauges and
// the two result banners.
class GameUITest : public velmora::test::WorldTest {
 protected:
  // The data manager is filled with blank records and marked as loaded before the screen exists.
  // SetWave later dereferences the user record, so the record has to be set here.
  void SetUp() override {
    WorldTest::SetUp();
    data = engine::GameObject::Create("Data")->AddComponent<DataManager>();
    data->SetUserData(::UserData{});
    data->SetUnitCardData(UnitCardData{});
    data->SetUserTimeData(TimeData{});
    data->isDataLoaded = true;
    engine::GameObject* root = Ui("GameUI");
    ui = root->AddComponent<GameUI>();
    engine::GameObject* top = Ui("Top", root->transform());
    ui->topMenu = top->AddComponent<TopMenu>();
    ui->topMenu->textCoin = Ui("Coin", top->transform())->AddComponent<engine::Text>();
    ui->topMenu->textJewel = Ui("Jewel", top->transform())->AddComponent<engine::Text>();
    engine::GameObject* icon = Ui("CoinIcon", top->transform());
    ui->topMenu->trCoinIconUI = icon->transform();
    ui->topMenu->coinIcon = icon->AddComponent<CoinIcon>();
    engine::GameObject* ready = Ui("Ready", root->transform());
    ui->readyUI = ready->AddComponent<ReadyUI>();
    engine::GameObject* day = Ui("Day", ready->transform());
    ui->readyUI->cgDay = day->AddComponent<engine::CanvasGroup>();
    ui->readyUI->textDay = Ui("DayText", day->transform())->AddComponent<engine::Text>();
    // transform() is typed as the base class, so the field needs a cast. It would give null if Ui
    // had not added a RectTransform.
    ui->readyUI->rtLine =
        dynamic_cast<engine::RectTransform*>(Ui("Line", ready->transform())->transform());
    ui->readyUI->goAllyGauge = Ui("AllyGauge", ready->transform());
    ui->readyUI->imageAllyGauge = ui->readyUI->goAllyGauge->AddComponent<engine::Image>();
    ui->readyUI->goEnemyGauge = Ui("EnemyGauge", ready->transform());
    ui->readyUI->imageEnemyGauge = ui->readyUI->goEnemyGauge->AddComponent<engine::Image>();
    ui->cgResultVictory = Ui("Victory", root->transform())->AddComponent<engine::CanvasGroup>();
    ui->cgResultDefeat = Ui("Defeat", root->transform())->AddComponent<engine::CanvasGroup>();
    ui->textWaveRewardTarget = Ui("Target", root->transform())->AddComponent<engine::Text>();
    ui->rtEffectParent =
        dynamic_cast<engine::RectTransform*>(Ui("Effects", root->transform())->transform());
  }
  // Copies the whole user record, changes the wave and stores it back, so the other values in the
  // record survive.
  void SetWave(int wave) {
    ::UserData u = *data->UserData();
    u.wave = wave;
    data->SetUserData(u);
  }
  DataManager* data = nullptr;
  GameUI* ui = nullptr;
};

TEST_F(GameUITest, ResultBannerCallsBackTwoSecondsLater) {
  int calls = 0;
  GameUI::ShowResult(true, [&] { ++calls; });
  EXPECT_FLOAT_EQ(ui->cgResultVictory->alpha(), 0.0f);
  // Half a second is enough for the banner to reach full opacity and normal size.
  Frames(30);
  EXPECT_NEAR(ui->cgResultVictory->alpha(), 1.0f, 0.05f);
  EXPECT_NEAR(ui->cgResultVictory->transform()->localScale().x, 1.0f, 0.05f);
  // 30 + 89 = 119 frames, one short of the 120 that make two seconds, so the callback must not
  // have run. Two more frames make 121 and it must have.
  Frames(89);
  EXPECT_EQ(calls, 0);
  Frames(2);
  EXPECT_EQ(calls, 1);
  // Waits through the fade-out and also shows that the callback is not repeated.
  Frames(40);
  EXPECT_NEAR(ui->cgResultVictory->alpha(), 0.0f, 0.01f);
  EXPECT_EQ(calls, 1);
}

TEST_F(GameUITest, IsTheBattlesScreenOnlyWhileItIsTheInstance) {
  EXPECT_EQ(BattleScreen::Current(), static_cast<BattleScreen*>(ui));
  // Attaching a second screen must leave the first as both the instance and the current battle
  // screen.
  GameUI* second = Ui("SecondGameUI")->AddComponent<GameUI>();  // refused as the instance
  EXPECT_EQ(BattleScreen::Current(), static_cast<BattleScreen*>(ui));
  engine::DestroyImmediate(ui->gameObject());
  EXPECT_EQ(GameUI::Instance(), nullptr);
  EXPECT_EQ(BattleScreen::Current(), nullptr);
  // Destroying the refused screen must not disturb the current pointer, which is already null
  // here.
  engine::DestroyImmediate(second->gameObject());
  EXPECT_EQ(BattleScreen::Current(), nullptr);
}

TEST_F(GameUITest, DefeatHintAfterMoreThanThreeDefeatsBelowWaveOneHundred) {
  // Counts matching lines in the whole log so far, so the result is a running total and not the
  // number since the last call.
  auto hints = [&] {
    int n = 0;
    // Without a notice toast in the scene the notice goes to the log.
    for (const auto& line : log().Lines(engine::LogLevel::Info))
      n += line == std::string("AlertNotice: ") + GameUI::DEFEAT_HINT;
    return n;
  };
  SetWave(42);
  // Three defeats only raise the count. The fourth is the first that is more than three, so it
  // shows the hint and resets the count to 0. The null callback is accepted.
  for (int i = 0; i < 3; ++i) GameUI::ShowResult(false, nullptr);
  EXPECT_EQ(ui->defeatCount, 3);
  EXPECT_EQ(hints(), 0);
  GameUI::ShowResult(false, nullptr);
  EXPECT_EQ(hints(), 1);
  EXPECT_EQ(ui->defeatCount, 0);  // shown and started again
  GameUI::ShowResult(false, nullptr);
  GameUI::ShowResult(true, nullptr);
  EXPECT_EQ(ui->defeatCount, 0);  // a victory starts the count again
  // Wave 100 is the first wave without the hint. Five defeats pass the limit, yet the count keeps
  // climbing to 5 and the running total of hints stays at 1.
  SetWave(100);
  for (int i = 0; i < 5; ++i) GameUI::ShowResult(false, nullptr);
  EXPECT_EQ(ui->defeatCount, 5);  // never shown from wave 100 on
  EXPECT_EQ(hints(), 1);
}

// The target is the wave rounded up to a multiple of ten, and the progress is the wave's place
// within its ten. A wave that is itself a multiple of ten is the end of its group and not the
// start of the next.
TEST_F(GameUITest, WaveRewardTargetAndProgress) {
  struct Case {
    int wave;
    int target;
    float progress;
  };
  // Wave 9 gives target 10 and 9/10 = 0.9. Wave 10 keeps target 10 with progress 1.0, not 0. Wave
  // 11 moves on to target 20 and starts again at 0.1.
  for (Case c : {Case{1, 10, 0.1f}, Case{9, 10, 0.9f}, Case{10, 10, 1.0f}, Case{11, 20, 0.1f},
                 Case{100, 100, 1.0f}}) {
    EXPECT_EQ(GameUI::WaveRewardTarget(c.wave), c.target) << c.wave;
    EXPECT_FLOAT_EQ(GameUI::WaveRewardProgress(c.wave), c.progress) << c.wave;
  }
  // Wave 11 is stored first because ShowResult takes the target for its label from the user data.
  SetWave(11);
  GameUI::ShowResult(true, nullptr);
  EXPECT_EQ(ui->textWaveRewardTarget->text(), "D+20");
}

TEST_F(GameUITest, DayBannerReadiesAboutTwoAndAHalfSecondsLater) {
  SetWave(12);
  ui->readyUI->ShowDay();
  EXPECT_EQ(ui->readyUI->textDay->text(), "12 DAY");
  EXPECT_FALSE(ui->readyUI->ReadyComplete());
  EXPECT_FALSE(ui->readyUI->goAllyGauge->activeSelf());
  EXPECT_FLOAT_EQ(ui->readyUI->imageAllyGauge->fillAmount(), 1.0f);
  // 150 frames are 2.5 s and the banner is not ready yet. Eight more make about 2.63 s, when it is
  // ready but the enemy gauge is still hidden. The gauge appears within the next 20 frames, so
  // readiness must not be taken to mean that the gauges are visible.
  Frames(60 * 2 + 30);
  EXPECT_FALSE(ui->readyUI->ReadyComplete());
  Frames(8);
  EXPECT_TRUE(ui->readyUI->ReadyComplete());
  EXPECT_FALSE(ui->readyUI->goEnemyGauge->activeSelf());
  Frames(20);
  EXPECT_TRUE(ui->readyUI->goEnemyGauge->activeSelf());
  // 30 of 120 fills a quarter of the ally gauge.
  ui->readyUI->ShowAllyGague(30.0f, 120.0f);
  ui->readyUI->ShowEnemyGague(5.0f, 0.0f);  // no maximum: empty, not a division by zero
  EXPECT_FLOAT_EQ(ui->readyUI->imageAllyGauge->fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(ui->readyUI->imageEnemyGauge->fillAmount(), 0.0f);
}

TEST_F(GameUITest, TopBarLabelsFollowTheCoins) {
  TopMenu* top = GameUI::Top();
  top->AddCoin(12530);
  EXPECT_EQ(data->Coin(), 12530);
  EXPECT_EQ(top->textCoin->text(), "12,530");
  // 12530 - 30 = 12500. Spending writes the short form, while AddCoin and Refresh write the full
  // number with separators.
  top->UseCoin(30);
  EXPECT_EQ(top->textCoin->text(), "12.5K");
  top->AddJewel(1500);
  EXPECT_EQ(top->textJewel->text(), "1,500");
  top->Refresh();
  EXPECT_EQ(top->textCoin->text(), "12,500");
  EXPECT_EQ(top->CoinIcon(), top->trCoinIconUI);
  // SetSpeed switches between 1.0 and 1.5 according to the current scale, so the test starts from
  // a known one.
  engine::Time::SetTimeScale(1.0f);
  top->SetSpeed();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.5f);
  top->SetSpeed();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// Every coin that pays bumps the icon; a bump during the last one starts it over, so one
// bump runs at a time and the icon settles at its size.
TEST_F(GameUITest, TheCoinIconBumpsForEveryCoinOneBumpAtATime) {
  TopMenu* top = GameUI::Top();
  engine::Transform* icon = top->trCoinIconUI;
  // Three frames are 0.05 s, less than a bump lasts, so the second coin arrives while the first
  // bump is running. The scale must jump back to the full bump size, and an active count of 1
  // shows that the old tween was replaced and not joined by another.
  for (int coin = 0; coin < 2; ++coin) {
    top->AddCoin(10);
    EXPECT_FLOAT_EQ(icon->localScale().x, CoinIcon::BUMP_SCALE) << coin;
    EXPECT_EQ(engine::Tweens::ActiveCount(icon), 1) << coin;
    Frames(3);
    EXPECT_LT(icon->localScale().x, CoinIcon::BUMP_SCALE) << coin;
  }
  Frames(20);  // 0.15 s
  EXPECT_FLOAT_EQ(icon->localScale().x, 1.0f);
  EXPECT_EQ(engine::Tweens::ActiveCount(icon), 0);
}

TEST_F(GameUITest, BattleCardsComeFromThePoolOnePerPlacedGroup) {
  auto* pools = engine::GameObject::Create("Pools")->AddComponent<ObjectPoolManager>();
  // The pool's entry has to be in the list before CreatePools runs, since the pools are built from
  // it. The size of 2 matches the two cards needed below.
  pools->uiPoolInfo.push_back(
      {UIPoolObjectType::UI_IG_UNIT_CARD, {"card", [] { return Ui("Card"); }}, 2, false});
  pools->CreatePools();
  ui->trIGCard = Ui("Cards", ui->transform())->transform();
  UnitCardData legion;
  legion.AddUnitCard(20001, 0);
  // Three groups of one unit type, of which the first two have the last flag set. Those two get a
  // card and the third does not.
  legion.GetUnitType(20001)->list = {{1, 1, 1, 5, true}, {2, 1, 1, 2, true}, {3, 1, 1, 9, false}};
  data->SetUnitCardData(legion);
  GameUI::ShowHideIGCard(true);
  EXPECT_EQ(ui->listIGCard.size(), 2u);
  for (auto* card : ui->listIGCard) EXPECT_EQ(card->transform()->parent(), ui->trIGCard);
  // If the old row were not returned first, the pool would have to grow past 2 or run out of
  // cards. Its unchanged size shows that the same two were used again.
  GameUI::ShowHideIGCard(true);  // shown again: the old row goes back first
  EXPECT_EQ(ui->listIGCard.size(), 2u);
  EXPECT_EQ(pools->FindPool("UI_IG_UNIT_CARD")->poolSize, 2);
  // Hiding empties the list and hands both cards back, so the whole pool is idle.
  GameUI::ShowHideIGCard(false);
  EXPECT_TRUE(ui->listIGCard.empty());
  EXPECT_EQ(pools->FindPool("UI_IG_UNIT_CARD")->IdleCount(), 2);
}

}  // namespace
