/*
 * Sends a pooled object back through the pool manager; without a manager the call does nothing.
 */
#include "game/battle/pool_object.h"

#include "engine/core/game_object.h"
#include "game/battle/object_pool_manager.h"

void PoolObject::ReturnObject() {
  if (ObjectPoolManager* m = ObjectPoolManager::Instance()) m->ReturnObjectToPool(gameObject());
}

void PoolObject::OnParticleSystemStopped() { ReturnObject(); }
