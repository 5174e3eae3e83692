/*
 * Flies a pooled arrow from launch to landing. Shot resets what the last flight left behind, then
 * Update calls Fly each frame until the progress in distance reaches 1. From there a timer returns
 * the arrow to the pool, unless Clear returns it earlier because the body hit something. Both the
 * timer and the flight flag are dropped when the object is disabled.
 */
#include "game/battle/projectile_base.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/app/game_util.h"
#include "game/battle/object_pool_manager.h"
#include "game/battle/projectile_body_base.h"

void ProjectileBase::Shot(engine::Vector3 start, engine::Vector3 target, eUnitTeamType team,
                          std::shared_ptr<UnitData> d) {
  data = std::move(d);
  distance = 0.0f;
  targetTeam = team;
  startPos = start;
  isShoot = true;
  engine::Transform* bodyT = body ? body->TrBody() : nullptr;
  if (bodyT) {
    bodyT->SetLocalPosition(engine::Vector3::zero());
    prevPosition = bodyT->position();
  }
  trProjectile = transform();
  trProjectile->SetPosition(start);
  endPos = {target.x, target.y + END_LIFT, target.z};
  if (body) {
    body->projectile = this;
    body->isShot = true;
  }
  // Cancels a return still pending from an earlier landing, which would otherwise pull the arrow
  // out of its new flight.
  GameUtil::ClearRun(runDespawn);
  elapse_time = 0.0f;
  direction = startPos.x < endPos.x ? 1 : -1;
}

void ProjectileBase::Update() {
  if (isShoot) Fly(engine::Time::deltaTime());
  int order = GameUtil::GetSortOrderByPosY(transform()->position().y);
  if (srBody) srBody->SetSortingOrder(order);
  if (renderer) renderer->SetSortingOrder(order);
}

void ProjectileBase::Fly(float dt) {
  // A speed of 2 completes the flight in 0.5 s whatever the distance to the target.
  distance += dt * speed;
  engine::Vector3 along = endPos - startPos;
  // The clamp makes a step that overshoots, say to 1.03, end exactly on endPos.
  float t = engine::Mathf::Clamp(distance, 0.0f, 1.0f);
  transform()->SetPosition({startPos.x + along.x * t, startPos.y + along.y * t, 0.0f});
  engine::Transform* b = body ? body->TrBody() : nullptr;
  if (b) {
    engine::Vector3 bp = b->position();
    float c = std::fabs(bp.x - endPos.x);
    float angle = firingAngle * engine::Mathf::Deg2Rad;
    // Launch speed from the ballistic range formula, using the horizontal distance still left: at
    // 45 degrees, 5 units give sqrt(5 * 9.8 / 1) = 7.
    float v = std::sqrt(c * gravity / std::sin(2.0f * angle));
    elapse_time += dt;
    // Flying left turns the body by about 180 degrees, so its up axis points down; direction = -1
    // makes the lift rise again.
    float lift = dt * (v * std::sin(angle) - elapse_time * gravity) * static_cast<float>(direction);
    // Along the body's own (turned) up axis.
    b->SetPosition(b->position() + b->rotation() * engine::Vector3(0.0f, lift, 0.0f));
    engine::Vector3 now = b->position();
    float deg = std::atan2(now.y - prevPosition.y, now.x - prevPosition.x) * engine::Mathf::Rad2Deg;
    b->SetEulerAngles({0.0f, 0.0f, deg});
    prevPosition = b->position();
  } else {
    elapse_time += dt;
  }
  if (distance >= 1.0f && isShoot) {
    isShoot = false;
    GameUtil::ClearRun(runDespawn);
    if (b) b->SetLocalPosition(engine::Vector3::zero());
    // The callback holds a Ref and tests it, because the arrow may be gone before the second is
    // over.
    runDespawn = Run::After(LANDED_TIME, [self = engine::Ref<ProjectileBase>(this)] {
      if (!self) return;
      if (ObjectPoolManager* pools = ObjectPoolManager::Instance())
        pools->ReturnObjectToPool(self->gameObject());
    });
  }
}

void ProjectileBase::Clear() {
  isShoot = false;
  if (ObjectPoolManager* pools = ObjectPoolManager::Instance()) pools->ReturnObjectToPool(gameObject());
}

void ProjectileBase::OnDisable() {
  isShoot = false;
  GameUtil::ClearRun(runDespawn);
}
