/*
 * Makes, lends and takes back copies of one template. A stack holds the idle instances, and each
 * marker's isPooled flag mirrors whether its instance is on that stack, so the two must change
 * together.
 */
#include "game/battle/pool.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/battle/pool_object.h"

Pool::Pool(std::string name, engine::Template t, int initialCount, bool fixed, engine::Transform* home)
    : fixedSize(fixed), poolTemplate(std::move(t)), poolSize(initialCount), poolName(std::move(name)),
      home_(home) {
  for (int i = 0; i < initialCount; ++i)
    if (PoolObject* po = NewObjectInstance()) AddObjectToPool(po);
}

PoolObject* Pool::NewObjectInstance() {
  engine::GameObject* go = engine::Instantiate(poolTemplate);
  if (!go) {
    engine::Log::Error("Pool {}: the template made no object", poolName);
    return nullptr;
  }
  PoolObject* po = go->GetComponent<PoolObject>();
  if (!po) po = go->AddComponent<PoolObject>();
  // The stamped name is what leads an instance back: the manager finds the pool by it, and
  // ReturnObjectToPool checks it.
  po->poolName = poolName;
  return po;
}

void Pool::AddObjectToPool(PoolObject* po) {
  engine::GameObject* go = po->gameObject();
  go->SetActive(false);
  go->transform()->SetParent(nullptr);
  availableObjStack.emplace_back(po);
  po->isPooled = true;
  go->transform()->SetParent(home_);
}

engine::GameObject* Pool::NextAvailableObject(engine::Vector3 position, engine::Quaternion rotation) {
  PoolObject* po = nullptr;
  // A Ref whose instance was destroyed yields null, so the loop discards such entries until it
  // meets a live one or the stack is empty.
  while (!po && !availableObjStack.empty()) {
    po = availableObjStack.back().get();
    availableObjStack.pop_back();
  }
  if (!po) {
    if (fixedSize) return nullptr;
    ++poolSize;
    po = NewObjectInstance();
    if (!po) return nullptr;
  }
  po->isPooled = false;
  engine::GameObject* go = po->gameObject();
  go->SetActive(true);
  go->transform()->SetPosition(position);
  go->transform()->SetRotation(rotation);
  return go;
}

void Pool::ReturnObjectToPool(PoolObject* po) {
  if (po->poolName != poolName) {
    engine::Log::Error("Trying to add object to incorrect pool {} {}", po->poolName, poolName);
    return;
  }
  // Pushing an idle instance again would put it on the stack twice and later lend it to two users
  // at once.
  if (po->isPooled) return;
  AddObjectToPool(po);
}
