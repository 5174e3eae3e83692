#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tweening/tweens.h"
#include "engine/ui/text.h"
#include "game/app/game_util.h"
#include "game/battle/background_control.h"
#include "game/battle/coin_effect.h"
#include "game/battle/damage_text.h"
#include "game/battle/object_pool_manager.h"
#include "game/battle/pool_object.h"
#include "game/battle/unit_base.h"
#include "game/data/data_manager.h"
#include "game/screens/game_ui.h"
#include "game/screens/top_menu.h"
#include "game/battle/detector.h"
#include "game/battle/object_pool_manager.h"
#include "game/battle/unit_body_base.h"
#include "tests/game/battle/battlefield_fixture.h"

using battle_test::BattlefieldTest;
using battle_test::SmallSpec;

namespace {

class EffectsTest : public BattlefieldTest {};

TEST_F(EffectsTest, CoinValueGrowsEveryFewWaves) {
  // add_wave_coin_rate 20, wave_per_coin 5: 20 × floor(w / 5) + 100.
  struct Case {
    int wave;
    int64_t value;
  };
  for (Case c : {Case{1, 100}, Case{4, 100}, Case{5, 120}, Case{23, 180}, Case{100, 500}}) {
    SetWave(c.wave);
    EXPECT_EQ(CoinEffect::CoinValue(), c.value) << "wave " << c.wave;
  }
  ServerSpecData s = SmallSpec();
  s.Common[0].wave_per_coin = 0;  // a broken step pays the base, not a crash
  SetSpec(s);
  EXPECT_EQ(CoinEffect::CoinValue(), 100);
}

TEST_F(EffectsTest, ACoinBouncesRestsThenFliesInAndPays) {
  SetWave(23);
  int64_t before = data->Coin();
  engine::GameObject* go = field.pools->GetObjectFromPool(PoolObjectType::FX_COIN_EFFECT, nullptr, -1);
  CoinEffect* coin = go->GetComponent<CoinEffect>();
  coin->Show({1.0f, -1.0f, 0.0f});
  EXPECT_EQ(go->transform()->localScale(), engine::Vector3(0.2f, 0.2f, 0.2f));
  EXPECT_LE(std::fabs(coin->jumpPowerX), CoinEffect::JUMP_POWER_X_RANDOM_VALUE);
  EXPECT_LE(std::fabs(coin->jumpPowerY), CoinEffect::JUMP_POWER_Y_RANDOM_VALUE);
  Frames(15);
  EXPECT_GT(coin->trBody->localPosition().y, 1.0f);
  EXPECT_LT(coin->trShadow->localScale().x, 1.0f);
  // About 1 s of bounce, 0.1–0.4 s of rest and 0.9 s of flight.
  Frames(100);
  EXPECT_EQ(data->Coin(), before);
  ASSERT_TRUE(RunUntil([&] { return data->Coin() != before; }, 60));
  EXPECT_EQ(data->Coin(), before + 180);
  EXPECT_TRUE(go->GetComponent<PoolObject>()->isPooled);
  EXPECT_EQ(GameUI::Top()->textCoin->text(), GameUtil::GetThousandCommaText(data->Coin()));
}

TEST_F(EffectsTest, WithoutAScreenACoinPaysThePlayerWhereItIs) {
  engine::DestroyImmediate(field.ui->gameObject());
  field.ui = nullptr;
  SetWave(23);
  int64_t before = data->Coin();
  engine::GameObject* go = field.pools->GetObjectFromPool(PoolObjectType::FX_COIN_EFFECT, nullptr, -1);
  go->GetComponent<CoinEffect>()->Show({1.0f, -1.0f, 0.0f});
  ASSERT_TRUE(RunUntil([&] { return data->Coin() != before; }, 200));
  EXPECT_EQ(data->Coin(), before + 180);
  EXPECT_TRUE(go->GetComponent<PoolObject>()->isPooled);
}

// A coin shown again while it flies starts over: its flights end and none runs until it has
// bounced again.
TEST_F(EffectsTest, ACoinShownAgainInFlightEndsItsFlight) {
  engine::GameObject* go = field.pools->GetObjectFromPool(PoolObjectType::FX_COIN_EFFECT, nullptr, -1);
  CoinEffect* coin = go->GetComponent<CoinEffect>();
  for (int flight = 1; flight <= 2; ++flight) {  // the flight up, then the one to the counter
    coin->Show({1.0f, -1.0f, 0.0f});
    ASSERT_TRUE(RunUntil([&] { return engine::Tweens::ActiveCount(go) > 0; }, 300)) << flight;
    // The flight to the counter starts when the flight up (0.6 s) ends and lasts 0.3 s.
    if (flight == 2) Frames(40);
    ASSERT_GT(engine::Tweens::ActiveCount(go), 0) << flight;
    coin->Show({-1.0f, -1.0f, 0.0f});
    EXPECT_EQ(engine::Tweens::ActiveCount(go), 0) << flight;
    Frames(1);
    EXPECT_EQ(engine::Tweens::ActiveCount(go), 0) << flight;
  }
}

TEST_F(EffectsTest, DamageNumbersAreRedOverEnemiesAndWhiteOverAllies) {
  UnitBase* enemy = Place(eUnitType::Guard, eUnitTeamType::Enemy, {1.0f, -1.0f, 0.0f});
  UnitBase* ally = Place(eUnitType::Guard, eUnitTeamType::Ally, {-1.0f, -1.0f, 0.0f});
  enemy->Damage(37, false, false);
  ally->Damage(12, false, false);
  std::vector<DamageText*> shown;
  for (auto* t : GameUI::EffectPanel()->gameObject()->GetComponentsInChildren<DamageText>()) shown.push_back(t);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->textDamage->text(), "37");
  EXPECT_EQ(shown[0]->textDamage->color(), engine::Color::red());
  EXPECT_EQ(shown[1]->textDamage->text(), "12");
  EXPECT_EQ(shown[1]->textDamage->color(), engine::Color::white());
  // Popped, risen and gone after 1.5 s.
  Frames(89);
  EXPECT_FALSE(shown[0]->GetComponent<PoolObject>()->isPooled);
  Frames(3);
  EXPECT_TRUE(shown[0]->GetComponent<PoolObject>()->isPooled);
}

// A number taken from the pool starts afresh: the tweens of its last showing are ended first
// when any still runs (taken back early, or in the frame its last fade ends), and only its own
// pop and fade-in run after Show.
TEST_F(EffectsTest, ADamageNumberShownAgainRunsOnlyItsNewTweens) {
  struct Case {
    const char* when;
    int framesBeforeReturn;  // -1: it goes back by itself at the end of its life
  };
  const Case cases[] = {{"during the pop", 10}, {"during the rise", 45}, {"after its life", -1}};
  engine::Transform* layer = GameUI::EffectPanel();
  for (const Case& c : cases) {
    engine::GameObject* go = field.pools->GetObjectFromPool(PoolObjectType::FX_DAMAGE_TEXT, layer, -1);
    ASSERT_NE(go, nullptr) << c.when;
    DamageText* text = go->GetComponent<DamageText>();
    text->Show({0.0f, 0.0f, 0.0f}, 5, eUnitTeamType::Enemy);
    if (c.framesBeforeReturn < 0) {
      ASSERT_TRUE(RunUntil([&] { return go->GetComponent<PoolObject>()->isPooled; }, 200)) << c.when;
    } else {
      Frames(c.framesBeforeReturn);
      EXPECT_GT(engine::Tweens::ActiveCount(go), 0) << c.when;
      field.pools->ReturnObjectToPool(go);
    }
    engine::GameObject* again = field.pools->GetObjectFromPool(PoolObjectType::FX_DAMAGE_TEXT, layer, -1);
    ASSERT_EQ(again, go) << c.when;  // the last one returned comes out first
    text->Show({0.0f, 0.0f, 0.0f}, 7, eUnitTeamType::Ally);
    EXPECT_EQ(engine::Tweens::ActiveCount(go), 2) << c.when;
    Frames(1);
    EXPECT_EQ(engine::Tweens::ActiveCount(go), 2) << c.when;
    field.pools->ReturnObjectToPool(go);
  }
}

TEST_F(EffectsTest, BackgroundTilesLeapfrogOneMovePerFrame) {
  BackgroundControl* bg = field.background;
  engine::Transform* t0 = bg->listBgTile[0];
  engine::Transform* t1 = bg->listBgTile[1];
  const float w = BackgroundControl::BG_CHAGE_VALUE;
  bg->Step(10.0f);
  EXPECT_EQ(bg->activeBgIdx, 0);
  bg->Step(w + 0.1f);  // the camera enters the second stretch: tile 0 jumps ahead
  EXPECT_EQ(bg->activeBgIdx, 1);
  EXPECT_FLOAT_EQ(t0->position().x, 2 * w);
  EXPECT_FLOAT_EQ(t1->position().x, w);
  bg->Step(w + 5.0f);
  EXPECT_EQ(bg->activeBgIdx, 1);
  // Two stretches at once: one move per frame until caught up.
  bg->Step(3 * w + 1.0f);
  EXPECT_EQ(bg->activeBgIdx, 2);
  EXPECT_FLOAT_EQ(t1->position().x, 4 * w);
  bg->Step(3 * w + 1.0f);
  EXPECT_EQ(bg->activeBgIdx, 3);
  EXPECT_FLOAT_EQ(t0->position().x, 4 * w);
  bg->Step(3 * w + 1.0f);
  EXPECT_EQ(bg->activeBgIdx, 3);
}

}  // namespace
