#pragma once

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {
namespace detail {

// For the colliders and the physics world: whether the object and every one above it are active
// and none of them is on its way out (the parents matter while a deactivation walks down a
// tree); with `checkAlive`, also that none of them has been destroyed.
inline bool ChainLive(const GameObject* go, bool checkAlive) {
  for (const GameObject* g = go; g;) {
    if ((checkAlive && !g->IsAlive()) || g->IsDestroying() || !g->activeInHierarchy()) return false;
    const Transform* p = g->transform()->parent();
    g = p ? p->gameObject() : nullptr;
  }
  return true;
}

}  // namespace detail
}  // namespace engine
