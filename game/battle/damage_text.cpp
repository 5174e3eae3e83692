/*
 * Shows one damage number and returns it to the pool when it has faded. Show resets the pooled
 * object, places it and starts the pop; a delayed callback then starts the rise and fade, and a
 * second one hands the object back. Both callbacks are held in runDamage, so a new Show can cancel
 * whichever is pending.
 */
#include "game/battle/damage_text.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/tweening/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/app/game_util.h"
#include "game/battle/object_pool_manager.h"

engine::RectTransform* DamageText::Rect() {
  if (!rtDamage) rtDamage = dynamic_cast<engine::RectTransform*>(transform());
  return rtDamage;
}

void DamageText::EndTweens() {
  // The pop and the rise tween this object's transform; the fades tween the canvas group,
  // normally on this object too. A group elsewhere is not this object's: the kill by object
  // would leave its fade running, so that case keeps the kill.
  if (cgDamage && cgDamage->gameObject() != gameObject()) {
    if (tweens_.AnyRunning()) engine::Tweens::Kill(gameObject());
  } else {
    tweens_.EndAll();
  }
}

void DamageText::Show(engine::Vector3 pos, int damage, eUnitTeamType team) {
  // Comes first because a callback left from the last showing could return the object to the pool
  // in the middle of this one.
  GameUtil::ClearRun(runDamage);
  if (cgDamage) cgDamage->SetAlpha(0.0f);
  if (textDamage) {
    textDamage->SetText(std::to_string(damage));
    textDamage->SetColor(team == eUnitTeamType::Enemy ? engine::Color::red() : engine::Color::white());
  }
  if (textShadow) textShadow->SetText(std::to_string(damage));
  engine::Transform* t = transform();
  t->SetLocalScale(engine::Vector3::zero());
  engine::Vector3 e = t->localEulerAngles();
  t->SetLocalEulerAngles({e.x, e.y, engine::Random::Range(-TILT, TILT)});
  t->SetPosition(pos + engine::Vector3(0.0f, LIFT, 0.0f));
  engine::RectTransform* rt = Rect();
  float jx = engine::Random::Range(-JITTER, JITTER);
  float jy = engine::Random::Range(-JITTER, JITTER);
  // The jitter is added to the anchored position that results from SetPosition, so it must follow
  // that call.
  if (rt) rt->SetAnchoredPosition(rt->anchoredPosition() + engine::Vector2(jx, jy));

  // Must run before the slots are refilled, while they still hold the last showing's tweens.
  EndTweens();
  tweens_[0] = engine::Tweens::ScaleTo(t, 1.0f, POP_TIME).SetEase(engine::Ease::OutElastic);
  if (cgDamage) tweens_[1] = engine::Tweens::FadeTo(cgDamage, 1.0f, POP_TIME).SetEase(engine::Ease::OutElastic);

  // The number may be destroyed during the wait, so each callback checks its reference before use.
  runDamage = Run::After(POP_TIME, [self = engine::Ref<DamageText>(this)] {
    if (!self) return;
    engine::RectTransform* r = self->Rect();
    if (r)
      self->tweens_[2] = engine::Tweens::AnchoredMoveYTo(r, r->anchoredPosition().y + RISE, RISE_TIME)
                             .SetEase(engine::Ease::OutCubic);
    if (self->cgDamage) self->tweens_[3] = engine::Tweens::FadeTo(self->cgDamage, 0.0f, RISE_TIME);
    self->runDamage = Run::After(RISE_TIME, [self] {
      if (!self) return;
      if (ObjectPoolManager* pools = ObjectPoolManager::Instance())
        pools->ReturnObjectToPool(self->gameObject());
    });
  });
}
