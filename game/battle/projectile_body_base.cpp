/*
 * Turns a trigger contact of the arrow's body into damage on a unit. The projectile supplies the
 * target team and the shooter's statistics; a valid hit disarms the body, sends the projectile
 * back to its pool and then damages the unit. Update keeps the body's drawing order in step with
 * the root.
 */
#include "game/battle/projectile_body_base.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/app/constants.h"
#include "game/app/game_util.h"
#include "game/battle/game_data.h"
#include "game/battle/projectile_base.h"
#include "game/battle/unit_base.h"

void ProjectileBodyBase::Awake() {
  TrBody();
  sprite_ = GetComponent<engine::SpriteRenderer>();
  mesh_ = GetComponent<engine::MeshRenderer>();
}

engine::Transform* ProjectileBodyBase::TrBody() {
  if (!trBody) trBody = transform();
  return trBody;
}

void ProjectileBodyBase::SetProjectile(ProjectileBase* p) {
  isShot = true;
  projectile = p;
}

void ProjectileBodyBase::Update() {
  // Sorts by the root's height, not the body's, so the arc does not change the drawing order.
  engine::Transform* root = projectile ? projectile->transform() : transform()->root();
  int order = GameUtil::GetSortOrderByPosY(root->position().y);
  if (sprite_) sprite_->SetSortingOrder(order);
  if (mesh_) mesh_->SetSortingOrder(order);
}

void ProjectileBodyBase::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!isShot || !projectile || !other) return;
  if (GameUtil::HasTag(*other, CommonDefine::TAG.DETECTOR) || GameUtil::HasTag(*other, CommonDefine::TAG.UNIT_COLLISION))
    return;
  if (!GameUtil::HasTeamTag(*other, projectile->TargetTeam())) return;
  UnitBase* unit = other->GetComponentInParent<UnitBase>();
  if (!unit || unit->Dead()) return;  // the arrow flies on through the fallen
  // Disarmed before anything else, so further contacts of the same flight cannot deal a second
  // hit.
  isShot = false;
  // This copy keeps the statistics alive for the damage below, whatever happens to the projectile
  // once Clear has returned it.
  std::shared_ptr<UnitData> shooter = projectile->data;
  projectile->Clear();
  GameData* g = GameData::Instance();
  int damage = (g && shooter) ? g->GetDamage(*shooter, *unit->Data()) : 0;
  unit->Damage(damage, false, false);
}
