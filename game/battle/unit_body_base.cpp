/*
 * Forwards a unit's animation calls and moves its body through a knock-back jump. PlayFlyDamage
 * sets the push and calls Jump, which starts a coroutine that rises, falls and finally reports the
 * landing through JumpEnd. The unit's root is the ground, and the body's local y is the height
 * above it. jumpState is shared with UnitBase, which neither picks a target nor is attacked
 * further while it is not None.
 */
#include "game/battle/unit_body_base.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics2d/collider2d.h"
#include "game/app/constants.h"
#include "game/battle/unit_ani_base.h"
#include "game/battle/unit_base.h"
#include "game/data/spec_data_manager.h"

void UnitBodyBase::Awake() { Fetch(); }

void UnitBodyBase::Fetch() {
  if (!trBody) trBody = transform();
  if (!aniContorl) aniContorl = GetComponent<UnitAniBase>();
}

void UnitBodyBase::Init() {
  Fetch();
  // A reused body may still hold a jump from its last life; stopping it here keeps it from moving
  // the body after the reset.
  if (jumpSequence) StopCoroutine(jumpSequence);
  jumpSequence = {};
  trBody->SetLocalPosition(engine::Vector3::zero());
  jumpState = eJumpState::None;
}

void UnitBodyBase::Idle() {
  if (aniContorl) aniContorl->Idle();
}
void UnitBodyBase::Move() {
  if (aniContorl) aniContorl->Move();
}
void UnitBodyBase::Attack() {
  if (aniContorl) aniContorl->Attack();
}
void UnitBodyBase::Damage() {
  if (aniContorl) aniContorl->Damage();
}
void UnitBodyBase::Death() {
  if (aniContorl) aniContorl->Death();
}
void UnitBodyBase::UpdateSortOrder(float posY) {
  if (aniContorl) aniContorl->UpdateSortOrder(posY);
}
void UnitBodyBase::Flip(bool isFlip) {
  if (aniContorl) aniContorl->Flip(isFlip);
}

void UnitBodyBase::Jump(float g, float a) {
  // One jump at a time: a push during a jump updates the power but starts no second routine.
  if (jumpState != eJumpState::None) return;
  gravity = g;
  jumpAcc = a;
  jumpState = eJumpState::JumpUp;
  if (jumpSequence) StopCoroutine(jumpSequence);
  jumpSequence = {};
  // A body that is not in the scene cannot run the sequence; it stays on the ground.
  if (!gameObject()->activeInHierarchy()) {
    jumpState = eJumpState::None;
    return;
  }
  jumpSequence = StartCoroutine(JumpRoutine());
}

engine::Transform* UnitBodyBase::Ground() const {
  return unit ? unit->TrUnit() : nullptr;
}

engine::Coroutine UnitBodyBase::JumpRoutine() {
  // The Damage state keeps the unit from choosing targets until JumpEnd returns it to Idle.
  if (unit) unit->ChangeUnitState(eUnitState::Damage);
  jumpState = eJumpState::JumpUp;
  // Rising lasts while gravity is above 0, so Jump has to set a positive value or the body goes
  // straight to falling.
  while (gravity > 0.0f) {
    Rise(Ground(), trBody, engine::Time::deltaTime());
    co_await engine::WaitForEndOfFrame{};
  }
  jumpState = eJumpState::JumpDown;
  for (;;) {
    // Tested before each fall step, so a body already at ground level lands without another move.
    if (trBody->localPosition().y <= 0.0f) {
      jumpState = eJumpState::None;
      break;
    }
    Fall(Ground(), trBody, engine::Time::deltaTime());
    co_await engine::WaitForEndOfFrame{};
  }
  // The handle is cleared before JumpEnd, so nothing called from there finds a finished routine to
  // stop.
  jumpSequence = {};
  if (unit) unit->JumpEnd();
}

void UnitBodyBase::PlayFlyDamage(engine::Vector2 velocity) {
  SpecDataManager* spec = SpecDataManager::Instance();
  const CommonMetaData* common = spec ? spec->GetCommonData() : nullptr;
  // Without the common data the push is 0. With fly_velocity 5, a direction of (0.6, 0.8) gives a
  // power of (3, 4).
  float fly = common ? common->fly_velocity : 0.0f;
  jumpPowerX = velocity.x * fly;
  jumpPowerY = velocity.y * fly;
  Jump(KNOCK_BACK_GRAVITY, KNOCK_BACK_ACCEL);
}

void UnitBodyBase::PlayFlyDamage(bool isFlip) {
  jumpPowerX = isFlip ? -KNOCK_BACK_POWER : KNOCK_BACK_POWER;
  Jump(KNOCK_BACK_GRAVITY, KNOCK_BACK_ACCEL);
}

void UnitBodyBase::BumpWallX() {
  // Jump refuses to start unless the state is None, so the running jump is ended first. The new
  // one starts at the present height with the push reversed, for example 3 becoming -3.
  jumpState = eJumpState::None;
  if (jumpSequence) StopCoroutine(jumpSequence);
  jumpSequence = {};
  jumpPowerX = -jumpPowerX;
  Jump(KNOCK_BACK_GRAVITY, KNOCK_BACK_ACCEL);
}

// Only the vertical push stops; the jump itself goes on.
void UnitBodyBase::BumpWallY() { jumpPowerY = 0.0f; }

void UnitBodyBase::OnTriggerEnter2D(engine::Collider2D* other) {
  // Walls matter only during a knock-back; a walking unit's body ignores them here.
  if (jumpState == eJumpState::None || !other) return;
  if (other->CompareTag(CommonDefine::TAG.WALL_COLLISION_X))
    BumpWallX();
  else if (other->CompareTag(CommonDefine::TAG.WALL_COLLISION_Y))
    BumpWallY();
}
