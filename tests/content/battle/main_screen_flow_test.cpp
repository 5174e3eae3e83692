#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/battle/battle_controller.h"
#include "game/battle/ig_unit_card.h"
#include "game/battle/unit_base.h"
#include "game/battle/unit_data.h"
#include "game/data/data_manager.h"
#include "game/data/spec/balance_validator.h"
#include "game/screens/game_ui.h"
#include "tests/support/fixtures.h"
#include "tools/sim/battle_sim.h"

namespace {

// The game's battle with its main screen on the default balance, clicked through the screen as
// a player would (1920 x 1080, one reference unit per pixel).
class MainScreenFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetResolution(1920, 1080);
    BalanceReport spec = BalanceValidator::ValidateFile(velmora::test::DefaultBalancePath());
    ASSERT_TRUE(spec.ok());
    sim = std::make_unique<BattleSim>(spec.data, BattleSim::Options{3});
    data = sim->data();
    controller = sim->field().controller;
    ui = sim->field().ui;
  }
  void TearDown() override {
    sim.reset();
    engine::Input::Reset();
    engine::EventSystem::current().Reset();
  }

  static void Frame() { engine::Application::Step(engine::Application::kHeadlessFrameSeconds); }
  // Runs frames until the cards of a wave are up.
  void UntilCardsShown() {
    sim->PlayUntil(0.1);
    for (int i = 0; i < 60 * 20 && ui->listIGCard.empty(); ++i) Frame();
    ASSERT_FALSE(ui->listIGCard.empty());
  }
  void Click(const engine::Transform* t) {
    engine::Vector3 c[4];
    engine::RectTransform::Of(const_cast<engine::Transform*>(t))->GetWorldCorners(c);
    engine::Vector3 mid = (c[0] + c[2]) * 0.5f;
    auto* canvas = t->gameObject()->GetComponentInParent<engine::Canvas>();
    engine::Input::SimulateClick(canvas->WorldToScreen(mid));
    Frame();
  }
  std::vector<UnitBase*> AlliesOf(int type, int index) const {
    std::vector<UnitBase*> out;
    for (UnitBase* u : controller->listAlly)
      if (static_cast<int>(u->Data()->type) == type && u->Data()->index == index) out.push_back(u);
    return out;
  }

  engine::LogCapture quiet;
  std::unique_ptr<BattleSim> sim;
  DataManager* data = nullptr;
  BattleController* controller = nullptr;
  GameUI* ui = nullptr;
};

TEST_F(MainScreenFlowTest, ALevelUpCardSpendsItsPriceAndTheNextWaveBuildsTheGroupAtTheNewLevel) {
  UntilCardsShown();
  IGUnitCard* card = ui->listIGCard.front()->GetComponent<IGUnitCard>();
  ASSERT_NE(card, nullptr);
  UnitCardStatData* group = card->data();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->posIdx, 1) << "the row runs in grid order";
  int type = group->type, index = group->index;
  ASSERT_EQ(group->level, 1);
  EXPECT_EQ(card->textLevel->text(), "LV. 1");
  int64_t price = card->GetLevelUpCost();
  EXPECT_EQ(price, 400);
  data->AddCoin(5000 - data->Coin());
  int strBefore = AlliesOf(type, index).front()->Data()->Str();

  Click(card->goCost->transform());
  EXPECT_EQ(data->Coin(), 5000 - price);
  EXPECT_EQ(group->level, 2);
  EXPECT_EQ(card->textLevel->text(), "LV. 2");
  EXPECT_EQ(card->textCost->text(), "650");
  for (UnitBase* u : AlliesOf(type, index))
    EXPECT_EQ(u->Data()->level, 2) << "the living units take it at once";
  EXPECT_GT(AlliesOf(type, index).front()->Data()->Str(), strBefore);

  // Too few coins: the price turns red and a tap buys nothing.
  data->UseCoin(data->Coin() - 100);
  Frame();
  EXPECT_EQ(card->textCost->color(), IGUnitCard::TOO_DEAR);
  Click(card->goCost->transform());
  EXPECT_EQ(group->level, 2);
  EXPECT_EQ(data->Coin(), 100);

  // The next wave is built from the record at the new level.
  sim->PlayWaves(1);
  for (int i = 0; i < 600 && controller->listAlly.empty(); ++i) Frame();
  std::vector<UnitBase*> next = AlliesOf(type, index);
  ASSERT_FALSE(next.empty());
  for (UnitBase* u : next) EXPECT_EQ(u->Data()->level, 2);
}

}  // namespace
