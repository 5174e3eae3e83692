#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/vector.h"
#include "game/battle/battle_enums.h"
#include "game/battle/unit_data.h"
#include "game/data/spec/spec_enums.h"

namespace engine {
class Collider2D;
class Transform;
}  // namespace engine
class Detector;
class UnitAniBase;
class UnitBodyBase;
class UnitCollision;
class UnitBase;

// A multicast action on a unit: subscribers are keyed by their owner, so an owner subscribes
// once and unsubscribes by itself.
class UnitEvent {
 public:
  using Handler = std::function<void(UnitBase*)>;
  void Subscribe(const void* owner, Handler handler);
  void Unsubscribe(const void* owner);
  bool empty() const { return handlers_.empty(); }
  // Calls every subscriber; a subscriber may unsubscribe while it is being called.
  void Invoke(UnitBase* unit) const;

 private:
  std::vector<std::pair<const void*, Handler>> handlers_;
};

// One fighter on the field. Every frame a unit that is free to act picks the nearest living
// enemy, walks to it until it is in range and then attacks at its own pace. Melee units hit one
// target or sweep everything in range; ranged units shoot. At 0 hit points it dies, drops coins
// and tells its group.
class UnitBase : public engine::Behaviour {
 public:
  // Raised once, when the unit dies.
  UnitEvent DeadEvent;

  // The unit's parts (wired by its template).
  UnitBodyBase* body = nullptr;
  UnitAniBase* ani = nullptr;
  UnitCollision* collision = nullptr;
  Detector* detector = nullptr;
  // Per unit type configuration.
  eAttackType attackType = eAttackType::Melee;
  eAttackTargetType targetType = eAttackTargetType::Signle;
  // Its single-target hits knock the target back, and it is never knocked back itself.
  bool isFlyDamage = false;
  engine::Transform* trProjectileAnchor = nullptr;

  // Prepares a pooled unit for a new wave.
  virtual void Init(std::shared_ptr<UnitData> data, eUnitTeamType team);
  // The attack animation's end: back to Idle and choose again.
  virtual void EndAttack();
  // Fires the unit's projectile(s).
  virtual void Shot();

  void ChangeUnitState(eUnitState s);
  // The hit moment of an attack (the attack animation's event).
  void StartAttack();
  void Damage(int amount, bool isFlip, bool isFly);
  // Knock-back from a sweep along `velocity`.
  void FlyDamage(engine::Vector2 velocity);
  // The body has landed from a knock-back jump.
  void JumpEnd();
  void Pause();
  void Resume();
  void Clear() {}
  void SetTarget(UnitBase* t) { target = t; }

  bool Dead() const { return isDead; }
  UnitBodyBase* Body() const { return body; }
  engine::Transform* TrUnit() const { return trUnit; }
  eUnitTeamType Team() const { return teamType; }
  eUnitState State() const { return state; }
  UnitData* Data() const { return data.get(); }
  const std::shared_ptr<UnitData>& DataShared() const { return data; }
  UnitBase* Target() const { return target; }
  // The colliders of the unit's parts (its body's trigger, its push capsule), found when the
  // unit wakes.
  const std::vector<engine::Collider2D*>& PartColliders() const { return partColliders_; }
  float ActiveAtkSpdTime() const { return activeAtkSpdTime; }

  // Coins dropped at death.
  static constexpr int ENEMY_DEATH_COINS = 5;
  static constexpr int ALLY_DEATH_COINS = 10;

 protected:
  void Awake() override;
  void Update() override;

  // The nearest living, grounded unit of the other side, or null.
  UnitBase* FindEnemy() const;
  // Takes a projectile of that kind and launches it at `aim`.
  void Launch(int poolType, engine::Vector3 aim);

  bool isDead = false;
  float activeAtkSpdTime = 0.0f;
  eUnitState state = eUnitState::None;
  eUnitTeamType teamType = eUnitTeamType::Ally;
  engine::Transform* trUnit = nullptr;
  std::shared_ptr<UnitData> data;
  UnitBase* target = nullptr;

 private:
  std::vector<engine::Collider2D*> partColliders_;
  void CheckTarget();
  void UpdateUnitState();
  void Death();
  void FaceTarget();
  bool TargetInRange() const;
};
