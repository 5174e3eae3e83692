#include "game/battle/detector.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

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
  const std::string& tag = c->tag();
  return tag == std::string_view(CommonDefine::TAG.ALLY) || tag == std::string_view(CommonDefine::TAG.ENEMY);
}

// Bit for bit the same shape (an overlap test is a function of its two shapes alone).
bool SameShape(const engine::Shape2D& a, const engine::Shape2D& b) {
  static_assert(std::is_standard_layout_v<engine::Shape2D>);
  constexpr size_t kFloats = offsetof(engine::Shape2D, p0);
  return a.kind == b.kind && a.valid == b.valid &&
         std::memcmp(reinterpret_cast<const char*>(&a) + kFloats, reinterpret_cast<const char*>(&b) + kFloats,
                     sizeof(engine::Shape2D) - kFloats) == 0;
}
}  // namespace

bool Detector::Overlaps(const engine::Shape2D& range, const engine::Shape2D& shape) {
  if (lastTest_.known && SameShape(lastTest_.range, range) && SameShape(lastTest_.shape, shape))
    return lastTest_.overlap;
  lastTest_ = {true, engine::Overlap(range, shape), range, shape};
  return lastTest_.overlap;
}

void Detector::Query() {
  listTarget.clear();
  engine::Shape2D range;
  if (!RangeShape(range)) return;
  const std::string_view wanted = GameUtil::TeamTag(targetTeam);
  // Only the colliders tagged as the wanted side: a unit's body carries its unit's tag (both
  // are set together when the unit is readied), so a body of the other side never leads to a
  // unit of the wanted one.
  engine::Physics2D::OverlapShapeAll(range, BattleLayers::UnitMask(), wanted, hits_);
  for (engine::Collider2D* c : hits_) {
    UnitBase* u = c->GetComponentInParent<UnitBase>();
    if (!u || u == unit) continue;
    if (GameUtil::HasTag(*u, wanted)) listTarget.push_back(u);
  }
}

const std::vector<UnitBase*>& Detector::ListTarget() {
  Query();
  return listTarget;
}

UnitBase* Detector::GetAttackTarget(UnitBase* t) {
  if (!t || t == unit || !GameUtil::HasTeamTag(*t, targetTeam)) return nullptr;
  engine::Shape2D range;
  if (!RangeShape(range)) return nullptr;
  int mask = BattleLayers::UnitMask();
  for (engine::Collider2D* c : t->PartColliders()) {
    if (!IsSideTag(c) || !engine::LayerMask::Contains(mask, c->layer()) || !c->IsSimulated()) continue;
    if (Overlaps(range, c->WorldShape())) return t;
  }
  return nullptr;
}
