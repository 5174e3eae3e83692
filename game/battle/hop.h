#pragma once

namespace engine {
class Transform;
}

// A bounce above the ground, as the units' knock-back jump and the dropped coins make it: the
// body rises while its vertical speed lasts and falls back to the ground, and meanwhile the
// ground point slides by the jump powers. The coroutines that run it call one step per frame.
struct Hop {
  float gravity = 0.0f;  // vertical speed: up while rising, down while falling
  float jumpAcc = 0.0f;  // vertical deceleration per second
  // Slide of the ground point while hopping: power × 100 world units per second on each axis.
  float jumpPowerX = 0.0f;
  float jumpPowerY = 0.0f;

  // One rising step of dt seconds: the rise slows, `ground` slides and `body` (whose local y is
  // the height) goes up by the remaining speed. Either transform may be null.
  void Rise(engine::Transform* ground, engine::Transform* body, float dt);
  // One falling step: the fall speeds up, `ground` slides and `body` comes down, never below
  // the ground.
  void Fall(engine::Transform* ground, engine::Transform* body, float dt);

 private:
  void Drift(engine::Transform* ground, float dt) const;
};
