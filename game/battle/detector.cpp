#include "game/battle/detector.h"

#include "engine/core/game_object.h"
#include "engine/physics2d/capsule_collider2d.h"
#include "engine/physics2d/layer_mask.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/shape2d.h"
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

bool Detector::RangeShape(engine::Shape2D& out) {
  if (!colliderCheck) colliderCheck = GetComponent<engine::CapsuleCollider2D>();
  if (!colliderCheck) return false;
  // The range as the collider stands in the world (it is disabled: only its shape is read).
  out = colliderCheck->WorldShape();
  return true;
}

namespace {
bool IsSideTag(const engine::Collider2D* c) {
  return c->CompareTag(CommonDefine::TAG.ALLY) || c->CompareTag(CommonDefine::TAG.ENEMY);
}
}  // namespace

void Detector::Query() {
  listTarget.clear();
  engine::Shape2D range;
  if (!RangeShape(range)) return;
  const char* wanted = GameUtil::GetTeamTag(targetTeam);
  engine::Physics2D::OverlapShapeAll(range, BattleLayers::UnitMask(), hits_);
  for (engine::Collider2D* c : hits_) {
    if (!IsSideTag(c)) continue;
    UnitBase* u = c->GetComponentInParent<UnitBase>();
    if (!u || u == unit) continue;
    if (u->CompareTag(wanted)) listTarget.push_back(u);
  }
}

const std::vector<UnitBase*>& Detector::ListTarget() {
  Query();
  return listTarget;
}

UnitBase* Detector::GetAttackTarget(UnitBase* t) {
  if (!t || t == unit || !t->CompareTag(GameUtil::GetTeamTag(targetTeam))) return nullptr;
  engine::Shape2D range;
  if (!RangeShape(range)) return nullptr;
  int mask = BattleLayers::UnitMask();
  for (engine::Collider2D* c : t->PartColliders()) {
    if (!IsSideTag(c) || !engine::LayerMask::Contains(mask, c->layer()) || !c->IsSimulated()) continue;
    if (engine::Overlap(range, c->WorldShape())) return t;
  }
  return nullptr;
}
