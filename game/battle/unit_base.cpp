/*
 * Runs a fighter from spawn to death. Each frame Update first lets CheckTarget choose an enemy and
 * a state, then lets UpdateUnitState walk or start an attack in that state. Damage is not dealt
 * when the attack starts but when the animation's event calls StartAttack; EndAttack then frees
 * the unit to choose again. Damage, knock-back and death come in from other units and projectiles,
 * and ChangeUnitState refuses every change once isDead is set, until Init revives the unit.
 */
#include "game/battle/unit_base.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics2d/collider2d.h"
#include "game/app/game_util.h"
#include "game/battle/battle_controller.h"
#include "game/battle/battle_screen.h"
#include "game/battle/coin_effect.h"
#include "game/battle/damage_text.h"
#include "game/battle/detector.h"
#include "game/battle/game_data.h"
#include "game/battle/in_game_manager.h"
#include "game/battle/object_pool_manager.h"
#include "game/battle/projectile_base.h"
#include "game/battle/unit_ani_base.h"
#include "game/battle/unit_body_base.h"
#include "game/battle/unit_collision.h"

void UnitEvent::Subscribe(const void* owner, Handler handler) {
  // A repeated owner replaces its handler and keeps its place in the calling order.
  for (auto& h : handlers_)
    if (h.first == owner) {
      h.second = std::move(handler);
      return;
    }
  handlers_.emplace_back(owner, std::move(handler));
}

void UnitEvent::Unsubscribe(const void* owner) {
  handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                 [owner](const auto& h) { return h.first == owner; }),
                  handlers_.end());
}

void UnitEvent::Invoke(UnitBase* unit) const {
  // Iterates over a copy, since a handler that unsubscribes would invalidate the iterators of
  // handlers_. A handler removed during the round is still called in that round.
  auto copy = handlers_;
  for (auto& h : copy) h.second(unit);
}

namespace {

int HitDamage(const UnitData& attacker, const UnitData& defender) {
  GameData* g = GameData::Instance();
  return g ? g->GetDamage(attacker, defender) : 0;
}

engine::GameObject* FromPool(PoolObjectType type, engine::Transform* parent) {
  ObjectPoolManager* pools = ObjectPoolManager::Instance();
  return pools ? pools->GetObjectFromPool(type, parent, -1.0f) : nullptr;
}

}  // namespace

void UnitBase::Awake() {
  trUnit = transform();
  partColliders_ = GetComponentsInChildren<engine::Collider2D>(true);
  // The parts call back into the unit through these pointers, for example the animation's attack
  // events.
  if (body) body->unit = this;
  if (ani) ani->unit = this;
  if (collision) collision->unit = this;
}

// Needs a non-null d, which is used at once. Awake must have run before, as it sets trUnit and
// links the parts.
void UnitBase::Init(std::shared_ptr<UnitData> d, eUnitTeamType team) {
  teamType = team;
  data = std::move(d);
  data->Init();
  if (detector) detector->SetType(this);
  const char* tag = GameUtil::GetTeamTag(team);
  gameObject()->SetTag(tag);
  if (body) {
    // Projectiles look for the team tag on the collider they touch, so the body needs it as well
    // as the root.
    body->gameObject()->SetTag(tag);
    body->Flip(team == eUnitTeamType::Enemy);
    body->Init();
  }
  target = nullptr;
  // Must come before ChangeUnitState, which ignores a dead unit.
  isDead = false;
  // Starts with a full timer, so the first blow in range does not wait out the attack interval.
  activeAtkSpdTime = data->atkSpd;
  ChangeUnitState(eUnitState::Idle);
}

void UnitBase::FaceTarget() {
  // A flipped figure faces left, towards smaller x.
  if (target && body) body->Flip(target->trUnit->position().x < trUnit->position().x);
}

void UnitBase::ChangeUnitState(eUnitState s) {
  // Asking for the current state again is ignored, so a looping animation is not restarted every
  // frame.
  if (s == state || isDead) return;
  state = s;
  switch (s) {
    case eUnitState::Idle:
      if (body) body->Idle();
      break;
    case eUnitState::Attack:
      FaceTarget();
      // Being in the Attack state only means standing ready; UpdateUnitState plays the blow itself
      // when the timer allows it.
      if (ani) ani->Idle();
      break;
    case eUnitState::Move:
      FaceTarget();
      if (body) body->Move();
      break;
    case eUnitState::Damage:
      if (body) body->Damage();
      break;
    case eUnitState::Death: {
      // Set before the effects, and the check at the top then keeps the coins from dropping twice.
      isDead = true;
      if (body) body->Death();
      int coins = teamType == eUnitTeamType::Enemy ? ENEMY_DEATH_COINS : ALLY_DEATH_COINS;
      engine::Vector3 at = trUnit->position();
      for (int i = 0; i < coins; ++i)
        if (engine::GameObject* go = FromPool(PoolObjectType::FX_COIN_EFFECT, nullptr))
          if (CoinEffect* coin = go->GetComponent<CoinEffect>()) coin->Show(at);
      break;
    }
    case eUnitState::None:
    case eUnitState::Fly:
      break;
  }
}

void UnitBase::Update() {
  if (body) body->UpdateSortOrder(trUnit->position().y);
  CheckTarget();
  UpdateUnitState();
}

UnitBase* UnitBase::FindEnemy() const {
  BattleController* battle = InGameManager::Battle();
  if (!battle) return nullptr;
  engine::Vector3 p = trUnit->position();
  return battle->FindUnit(GameUtil::GetTargetTeam(teamType), p.x, p.y);
}

bool UnitBase::TargetInRange() const {
  return target && detector && detector->GetAttackTarget(target) != nullptr;
}

void UnitBase::CheckTarget() {
  BattleController* battle = InGameManager::Battle();
  eBattleState bs = battle ? battle->State() : eBattleState::None;
  // Units act during Play and still during End; in other battle states they only lose their
  // target.
  if (bs != eBattleState::Play && bs != eBattleState::End) {
    target = nullptr;
    return;
  }
  // These states end elsewhere: Attack through UpdateUnitState or EndAttack, Damage through
  // JumpEnd. Choosing here would cut them short.
  if (state == eUnitState::Attack || state == eUnitState::Damage || isDead) return;
  if (body && body->JumpState() != eJumpState::None) return;
  target = FindEnemy();
  eUnitState next = eUnitState::Idle;
  if (target) {
    FaceTarget();
    next = TargetInRange() ? eUnitState::Attack : eUnitState::Move;
  }
  ChangeUnitState(next);
}

void UnitBase::UpdateUnitState() {
  bool attackPlaying = ani && !ani->AttackPlayEnd();
  float dt = engine::Time::deltaTime();
  // The interval counts only while no attack animation is set. With atkSpd 1.0 and an attack that
  // ends after 0.4 s, blows start about 1.4 s apart.
  if (!attackPlaying) activeAtkSpdTime += dt;
  if (state == eUnitState::Attack) {
    // The cheap tests first: the range query only runs when it can still decide.
    if (!attackPlaying &&
        (!target || target->isDead ||
         (target->body && target->body->JumpState() != eJumpState::None) || !TargetInRange())) {
      // The target died, is in the air or left the range. Going back to Idle lets CheckTarget look
      // for another one next frame.
      target = nullptr;
      ChangeUnitState(eUnitState::Idle);
    } else if (activeAtkSpdTime >= data->atkSpd && target) {
      // While the blow plays the timer stays at 0, so a positive atkSpd keeps this branch from
      // restarting the animation.
      FaceTarget();
      if (body) body->Attack();
      activeAtkSpdTime = 0.0f;
    }
  } else if (state == eUnitState::Move && target) {
    engine::Vector3 own = trUnit->position();
    engine::Vector3 dir = (target->trUnit->position() - own).normalized();
    // The direction has length 1, so moveSpd is in units per second: 2 at a step of 0.02 s moves
    // 0.04.
    trUnit->SetPosition(own + dir * (data->moveSpd * dt));
  }
}

void UnitBase::StartAttack() {
  if (attackType == eAttackType::Melee) {
    if (targetType == eAttackTargetType::Signle) {
      if (target) {
        // An attacker on the right pushes its target to the left, which Damage receives as isFlip.
        bool fromRight = trUnit->position().x > target->trUnit->position().x;
        target->Damage(HitDamage(*data, *target->data), fromRight, isFlyDamage);
      }
    } else if (detector) {
      const std::vector<UnitBase*>& list = detector->ListTarget();
      size_t n = list.size();
      // Damage can change the detector's list during the sweep. The size taken beforehand leaves
      // out units added meanwhile, and the second test stops the index if the list shrinks.
      for (size_t i = 0; i < n && i < list.size(); ++i) {
        UnitBase* t = list[i];
        engine::Vector3 d = (t->trUnit->position() - trUnit->position()).normalized();
        // Passes isFly as false because the sweep's knock-back follows through FlyDamage, directed
        // away from the attacker.
        t->Damage(HitDamage(*data, *t->data), false, false);
        t->FlyDamage({d.x, d.y});
      }
    }
  } else {
    Shot();
  }
  if (BattleScreen* screen = BattleScreen::Current()) screen->PlayAttackSound();
}

void UnitBase::Launch(int poolType, engine::Vector3 aim) {
  engine::GameObject* go = FromPool(static_cast<PoolObjectType>(poolType), nullptr);
  ProjectileBase* p = go ? go->GetComponent<ProjectileBase>() : nullptr;
  if (!p) return;
  engine::Vector3 from = trProjectileAnchor ? trProjectileAnchor->position() : trUnit->position();
  // The arrow shares ownership of the statistics, so they outlive a shooter that dies or is
  // initialised again before impact.
  p->Shot(from, aim, GameUtil::GetTargetTeam(teamType), data);
}

void UnitBase::Shot() {
  if (!target) target = FindEnemy();
  if (!target) return;
  // Aims at where the target stands now; the arrow does not follow it afterwards.
  Launch(static_cast<int>(PoolObjectType::PROJECTILE_ARROW), target->trUnit->position());
}

void UnitBase::Damage(int amount, bool isFlip, bool isFly) {
  if (isDead) return;
  // A true result means the blow was fatal, so a killing hit brings no knock-back but still gets
  // its flash, number and sound.
  if (data->Damage(static_cast<float>(amount))) {
    Death();
  } else if (isFly && !isFlyDamage && body) {
    body->PlayFlyDamage(isFlip);
    // Switched off for the time in the air; JumpEnd switches it on again.
    if (detector) detector->ShowHideDetect(false);
  }
  if (ani) ani->FlashDamage();
  BattleScreen* screen = BattleScreen::Current();
  engine::Transform* layer = screen ? screen->EffectLayer() : nullptr;
  if (engine::GameObject* go = FromPool(PoolObjectType::FX_DAMAGE_TEXT, layer))
    if (DamageText* text = go->GetComponent<DamageText>()) text->Show(trUnit->position(), amount, teamType);
  if (screen) screen->PlayDamageSound();
}

void UnitBase::FlyDamage(engine::Vector2 velocity) {
  if (isFlyDamage) return;
  if (body) body->PlayFlyDamage(velocity);
  if (detector) detector->ShowHideDetect(false);
}

void UnitBase::Death() {
  // The state changes first, so subscribers already see Dead() return true.
  ChangeUnitState(eUnitState::Death);
  if (!DeadEvent.empty()) DeadEvent.Invoke(this);
}

void UnitBase::JumpEnd() {
  if (detector) detector->ShowHideDetect(true);
  ChangeUnitState(eUnitState::Idle);
}

void UnitBase::EndAttack() {
  // Leaving Attack has to come first, since CheckTarget returns early in that state. A target
  // still in range puts the unit straight back into Attack.
  ChangeUnitState(eUnitState::Idle);
  CheckTarget();
}

void UnitBase::Pause() {
  if (ani) ani->Pause();
}

void UnitBase::Resume() {
  if (ani) ani->Resume();
}
