/*
 * Carries a dropped coin from its burst to its payment, then hands the object back to the pool.
 * Show resets what the last use left behind and starts Drop, which steps the hop frame by frame,
 * rests, and runs two tweens on the coin's own transform. Drop ends in PayOut, which credits the
 * amount.
 */
#include "game/battle/coin_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tweening/tweens.h"
#include "game/app/game_util.h"
#include "game/battle/battle_screen.h"
#include "game/battle/object_pool_manager.h"
#include "game/data/data_manager.h"
#include "game/data/spec_data_manager.h"

void CoinEffect::Awake() {
  if (trBody) picture_ = trBody->GetComponent<engine::SpriteRenderer>();
}

void CoinEffect::LateUpdate() {
  // Sorts by the coin's ground position, not the picture's height, so bouncing does not change its
  // depth order.
  if (picture_) picture_->SetSortingOrder(GameUtil::GetSortOrderByPosY(transform()->position().y));
}

int64_t CoinEffect::CoinValue() {
  SpecDataManager* spec = SpecDataManager::Instance();
  const CommonMetaData* c = spec ? spec->GetCommonData() : nullptr;
  DataManager* dm = DataManager::Instance();
  float wave = static_cast<float>(dm ? dm->Wave() : 1);
  float rate = c ? c->add_wave_coin_rate : 0.0f;
  float per = c ? c->wave_per_coin : 0.0f;
  // Without a positive step every coin pays the base.
  float steps = per > 0.0f ? std::floor(wave / per) : 0.0f;
  // With a rate of 10 and a step of 5 waves, wave 12 makes floor(2.4) = 2 steps and pays 120; wave
  // 4 pays 100.
  return static_cast<int64_t>(rate * steps + 100.0f);
}

void CoinEffect::Show(engine::Vector3 pos) {
  // An earlier Drop left running would keep moving this coin and could pay it twice.
  StopAllCoroutines();
  tweens_.EndAll();  // what killing the coin's tweens by object does
  if (trBody) {
    trBody->SetLocalPosition(engine::Vector3::zero());
    trBody->SetLocalRotation(engine::Quaternion::identity());
  }
  transform()->SetLocalScale({COIN_SCALE, COIN_SCALE, COIN_SCALE});
  transform()->SetPosition(pos);
  // Drop rises only while this is above zero, so a reused coin needs it refilled.
  gravity = 0.5f;
  if (trShadow) {
    trShadow->SetLocalScale(engine::Vector3::one());
    trShadow->gameObject()->SetActive(true);
  }
  jumpPowerX = engine::Random::Range(-JUMP_POWER_X_RANDOM_VALUE, JUMP_POWER_X_RANDOM_VALUE);
  jumpPowerY = engine::Random::Range(-JUMP_POWER_Y_RANDOM_VALUE, JUMP_POWER_Y_RANDOM_VALUE);
  if (gameObject()->activeInHierarchy()) StartCoroutine(Drop());
}

void CoinEffect::UpdateShadow() {
  if (!trShadow || !trBody) return;
  // A height of 0.25 gives scale 0.75; from 1 upward the clamp holds it at 0.
  float s = std::max(0.0f, 1.0f - trBody->localPosition().y);
  engine::Vector3 scale = trShadow->localScale();
  trShadow->SetLocalScale({s, s, scale.z});
}

engine::Coroutine CoinEffect::Drop() {
  while (gravity > 0.0f) {
    Rise(transform(), trBody, engine::Time::deltaTime());
    UpdateShadow();
    co_await engine::WaitForEndOfFrame{};
  }
  while (trBody && trBody->localPosition().y > 0.0f) {
    Fall(transform(), trBody, engine::Time::deltaTime());
    UpdateShadow();
    co_await engine::WaitForEndOfFrame{};
  }
  if (trBody) trBody->SetLocalRotation(engine::Quaternion::identity());
  co_await engine::WaitForSeconds{engine::Random::Range(0.1f, 0.4f)};

  if (trShadow) trShadow->gameObject()->SetActive(false);
  tweens_[0] = engine::Tweens::MoveYTo(transform(), transform()->position().y + FLY_UP, FLY_UP_TIME);
  co_await engine::WaitForSeconds{FLY_UP_TIME};
  BattleScreen* screen = BattleScreen::Current();
  engine::Transform* icon = screen ? screen->CoinTarget() : nullptr;
  // Read once, at take-off; without a target the coin stays in place for the flight time and is
  // still paid.
  engine::Vector3 to = icon ? icon->position() : transform()->position();
  tweens_[1] = engine::Tweens::MoveTo(transform(), to, FLY_TO_COUNTER_TIME).SetEase(engine::Ease::InCubic);
  co_await engine::WaitForSeconds{FLY_TO_COUNTER_TIME};
  PayOut();
}

void CoinEffect::PayOut() {
  int64_t amount = CoinValue();
  BattleScreen* screen = BattleScreen::Current();
  // The player data is credited directly only when there is no screen or it declines, so the two
  // routes never both pay.
  if (!(screen && screen->PayCoin(amount)))
    if (DataManager* dm = DataManager::Instance()) dm->AddCoin(amount);
  if (screen) screen->PlayBattleSound(SoundFX::sfx_get_coin);
  if (ObjectPoolManager* pools = ObjectPoolManager::Instance()) pools->ReturnObjectToPool(gameObject());
}
