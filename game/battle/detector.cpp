#include "game/battle/detector.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics2d/capsule_collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "game/app/constants.h"
#include "game/app/game_util.h"
#include "game/battle/battle_layers.h"
#include "game/battle/unit_base.h"

void Detector::SetType(UnitBase* owner) {
  unit = owner;
  ShowHideDetect(true);
  targetTeam = GameUtil::GetTargetTeam(owner->Team());
  listTarget.clear();
}

void Detector::ShowHideDetect(bool show) { gameObject()->SetActive(show); }

void Detector::Query() {
  listTarget.clear();
  if (!colliderCheck) colliderCheck = GetComponent<engine::CapsuleCollider2D>();
  if (!colliderCheck) return;
  engine::Vector3 p = transform()->position();
  // The range as the collider stands in the world (the unit's figure may be scaled).
  engine::Vector3 scale = transform()->lossyScale();
  engine::Vector2 size = colliderCheck->size();
  size = {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
  const char* wanted = GameUtil::GetTeamTag(targetTeam);
  for (engine::Collider2D* c : engine::Physics2D::OverlapCapsuleAll(
           {p.x, p.y}, size, colliderCheck->direction(), 0.0f, BattleLayers::UnitMask())) {
    if (!c->CompareTag(CommonDefine::TAG.ALLY) && !c->CompareTag(CommonDefine::TAG.ENEMY)) continue;
    engine::Transform* parent = c->transform()->parent();
    UnitBase* u = parent ? parent->GetComponent<UnitBase>() : nullptr;
    if (!u || u == unit) continue;
    if (u->CompareTag(wanted)) listTarget.push_back(u);
  }
}

const std::vector<UnitBase*>& Detector::ListTarget() {
  Query();
  return listTarget;
}

UnitBase* Detector::GetAttackTarget(UnitBase* t) {
  Query();
  for (UnitBase* u : listTarget)
    if (u == t) return u;
  return nullptr;
}
