/*
 * Steps a bounce frame by frame: each step changes the vertical speed first and moves by the new
 * speed, while Drift slides the ground point whichever way the body is going.
 */
#include "game/battle/hop.h"

#include <algorithm>

#include "engine/core/transform.h"

void Hop::Drift(engine::Transform* ground, float dt) const {
  if (!ground) return;
  engine::Vector3 p = ground->position();
  if (jumpPowerX != 0.0f) p.x += jumpPowerX * dt * 100.0f;
  if (jumpPowerY != 0.0f) p.y += jumpPowerY * dt * 100.0f;
  ground->SetPosition(p);
}

void Hop::Rise(engine::Transform* ground, engine::Transform* body, float dt) {
  gravity -= jumpAcc * dt;
  Drift(ground, dt);
  if (!body) return;
  engine::Vector3 lp = body->localPosition();
  lp.y += gravity * dt * 100.0f;
  body->SetLocalPosition(lp);
}

void Hop::Fall(engine::Transform* ground, engine::Transform* body, float dt) {
  gravity += jumpAcc * dt;
  Drift(ground, dt);
  if (!body) return;
  engine::Vector3 lp = body->localPosition();
  // Landing clamps the height: at 0.5 with gravity 2 and dt 0.5 the drop is 100, so y becomes 0.
  lp.y = std::max(0.0f, lp.y - gravity * dt * 100.0f);
  body->SetLocalPosition(lp);
}
