#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/math/vector.h"
#include "engine/physics2d/trigger_receiver2d.h"
#include "game/battle/battle_enums.h"
#include "game/battle/hop.h"

namespace engine {
class Transform;
}
class UnitAniBase;
class UnitBase;

// A unit's body: it passes the unit's state changes on to the animation and performs the
// knock-back jump, in which the body rises and falls above the unit's ground position while the
// whole unit slides sideways, bouncing off the field's side walls. The hop's ground point is the
// unit's root; its jump powers are never reset: a sideways knock-back leaves jumpPowerY as the
// last sweep or wall left it.
class UnitBodyBase : public engine::Behaviour, public engine::ITriggerReceiver2D, public Hop {
 public:
  UnitAniBase* aniContorl = nullptr;  // on the same object
  eJumpState jumpState = eJumpState::None;
  engine::Transform* trBody = nullptr;  // its local y is the height above the ground
  UnitBase* unit = nullptr;
  engine::CoroutineHandle jumpSequence;

  // Ends any jump and puts the body back on the ground.
  void Init();
  virtual void Idle();
  virtual void Move();
  virtual void Attack();
  virtual void Damage();
  virtual void Death();
  virtual void UpdateSortOrder(float posY);
  virtual void Flip(bool isFlip);
  // Starts a knock-back jump with that initial vertical speed and deceleration; ignored while
  // a jump runs.
  virtual void Jump(float gravity, float accel);
  // Knock-back from a sweep: the jump powers follow the velocity times fly_velocity.
  void PlayFlyDamage(engine::Vector2 velocity);
  // Knock-back straight away from an attacker on the right (isFlip) or on the left.
  void PlayFlyDamage(bool isFlip);
  // A side wall: the jump starts again from the current height in the other direction.
  void BumpWallX();
  // A top or bottom bound: the vertical slide stops, the jump goes on.
  void BumpWallY();

  eJumpState JumpState() const { return jumpState; }

  void OnTriggerEnter2D(engine::Collider2D* other) override;

  // The standard knock-back jump.
  static constexpr float KNOCK_BACK_GRAVITY = 0.3f;
  static constexpr float KNOCK_BACK_ACCEL = 1.0f;
  static constexpr float KNOCK_BACK_POWER = 0.05f;

 protected:
  void Awake() override;

 private:
  void Fetch();
  engine::Coroutine JumpRoutine();
  engine::Transform* Ground() const;  // the unit's root, or null
};
