/*
 * Plays a unit's skeletal animations and passes the attack's timing back to it. Each state method
 * goes through Play, which sets the animation and records its length; events raised by the
 * skeleton while the component is enabled call StartAttack and EndAttack on the unit. The unit in
 * turn polls AttackPlayEnd to time its next blow.
 */
#include "game/battle/unit_ani_base.h"

#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/app/game_util.h"
#include "game/battle/unit_base.h"

void UnitAniBase::Awake() { Fetch(); }

void UnitAniBase::Fetch() {
  if (!saUnit) saUnit = GetComponent<engine::SkeletonAnimation>();
  if (!meshRenderer) meshRenderer = GetComponent<engine::MeshRenderer>();
}

void UnitAniBase::OnEnable() {
  Fetch();
  // A nonzero eventHandler_ means already registered; a second handler would make each attack
  // event strike twice.
  if (!saUnit || eventHandler_) return;
  eventHandler_ = saUnit->state().AddEventHandler(
      [this](const engine::TrackEntry&, const engine::AnimationEvent& e) {
        if (!unit) return;
        if (e.name == eventAttack)
          unit->StartAttack();
        else if (e.name == eventAttackEnd)
          unit->EndAttack();
      });
}

void UnitAniBase::OnDisable() {
  // The handler captures a raw this, so it must not stay registered past the component's active
  // time. Zeroing the id lets the next OnEnable register again.
  if (saUnit && eventHandler_) saUnit->state().RemoveEventHandler(eventHandler_);
  eventHandler_ = 0;
}

void UnitAniBase::Play(const std::string& name, bool loop) {
  GameUtil::ClearRun(runAniState);
  Fetch();
  if (!saUnit) return;
  saUnit->SetAnimation(name, loop);
  const auto& data = saUnit->skeletonData();
  // Without skeleton data the length reads as 0.
  aniDuration = data ? data->Duration(name) : 0.0f;
}

void UnitAniBase::Idle() { Play(keyIdle, true); }
void UnitAniBase::Move() { Play(keyMove, true); }
void UnitAniBase::Damage() { Play(keyDamage, true); }
void UnitAniBase::Stun() { Play(keyStun, true); }
void UnitAniBase::Attack() { Play(keyAttack, false); }
void UnitAniBase::Death() { Play(keyDeath, false); }

bool UnitAniBase::AttackPlayEnd() const {
  if (!saUnit) return true;
  // The current entry's name, read in place (asked for every unit every frame).
  const engine::TrackEntry* current = saUnit->state().current();
  // With no current entry the name counts as empty, so the attack has ended unless keyAttack is
  // itself empty.
  return current ? current->animationName() != keyAttack : !keyAttack.empty();
}

void UnitAniBase::UpdateSortOrder(float posY) {
  if (meshRenderer) meshRenderer->SetSortingOrder(GameUtil::GetSortOrderByPosY(posY));
}

void UnitAniBase::Flip(bool isFlip) {
  if (saUnit) saUnit->SetFlipX(isFlip);
}

void UnitAniBase::SetFill(float value) {
  if (meshRenderer) meshRenderer->material()->SetFloat(FILL_PHASE, value);
}

void UnitAniBase::FlashDamage() {
  // A new hit restarts the flash: one at 0 s and another at 0.06 s keep the figure white until
  // 0.16 s, because the first timer is cancelled here.
  GameUtil::ClearRun(runFlashDamage);
  SetFill(1.0f);
  runFlashDamage = Run::After(FLASH_DURATION, [self = engine::Ref<UnitAniBase>(this)] {
    if (self) self->SetFill(0.0f);
  });
}

// Freezes the skeleton through its time scale, so Resume continues from the same pose.
void UnitAniBase::Pause() {
  if (saUnit) saUnit->SetTimeScale(0.0f);
}

void UnitAniBase::Resume() {
  if (saUnit) saUnit->SetTimeScale(1.0f);
}
