#pragma once

#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "game/app/run.h"

namespace engine {
class MeshRenderer;
class SkeletonAnimation;
}  // namespace engine
class UnitBase;

// Drives a unit's skeletal animation: one animation per state, the attack's hit and end
// moments reported back to the unit, the white hit flash and the drawing order by height.
class UnitAniBase : public engine::Behaviour {
 public:
  // Names of the skeleton's animations and attack events (per unit type configuration).
  std::string keyIdle = "idle";
  std::string keyAttack = "attack";
  std::string keyMove = "move";
  std::string keyDamage = "damage";
  std::string keyStun = "stun";
  std::string keyDeath = "death";
  std::string eventAttack = "attack";
  std::string eventAttackEnd = "attack_end";

  float aniDuration = 0.0f;  // length of the animation last set
  UnitBase* unit = nullptr;
  engine::SkeletonAnimation* saUnit = nullptr;  // on the same object
  engine::MeshRenderer* meshRenderer = nullptr;  // on the same object
  RunRef runAniState;
  RunRef runFlashDamage;

  virtual void Idle();
  virtual void Attack();
  virtual void Move();
  virtual void Damage();
  virtual void Stun();
  virtual void Death();

  // False while the attack animation is the one set on the skeleton.
  bool AttackPlayEnd() const;
  float Duration() const { return aniDuration; }
  // Sorting order 2000 − trunc(posY × 100): lower units are drawn in front.
  void UpdateSortOrder(float posY);
  void Flip(bool isFlip);
  // Turns the figure white for 0.1 s.
  void FlashDamage();
  void Pause();
  void Resume();

  static constexpr float FLASH_DURATION = 0.1f;
  static constexpr const char* FILL_PHASE = "_FillPhase";

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Fetch();
  void Play(const std::string& name, bool loop);
  void SetFill(float value);
  int eventHandler_ = 0;
};
