/*
 * Keeps a dictionary of pools by name and routes instances out of and back into them. CreatePools
 * turns each configured entry into a pool. The typed getters translate the kind into its name,
 * take an instance and let Place put it under its new parent, with a timed return if one is asked
 * for. The way back needs no kind, because each instance carries a marker with its pool's name.
 */
#include "game/battle/object_pool_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/battle/pool_object.h"

namespace {

// Reports every pair of entries of one category that configure the same kind.
template <class Info>
void CheckDuplicates(const std::vector<Info>& infos) {
  // Starting j after i reports each pair once and never compares an entry with itself. It only
  // reports: the pools are still built, and the later entry replaces the earlier one.
  for (size_t i = 0; i < infos.size(); ++i)
    for (size_t j = i + 1; j < infos.size(); ++j)
      if (infos[i].type == infos[j].type)
        engine::Log::Error("Pool {} & {} have the same name. Assign different names.", i, j);
}

}  // namespace

void ObjectPoolManager::Start() { CreatePools(); }

void ObjectPoolManager::CreatePools() {
  // A second run would replace every pool and lose track of the idle instances in the first ones.
  if (created_) return;
  created_ = true;
  CheckDuplicates(poolInfo);
  CheckDuplicates(unitPoolInfo);
  CheckDuplicates(projectilePoolInfo);
  CheckDuplicates(fxPoolInfo);
  CheckDuplicates(uiPoolInfo);
  for (const auto& p : poolInfo) AddCustomPool(p);
  for (const auto& p : unitPoolInfo) AddCustomPool(p);
  for (const auto& p : projectilePoolInfo) AddCustomPool(p);
  for (const auto& p : fxPoolInfo) AddCustomPool(p);
  for (const auto& p : uiPoolInfo) AddCustomPool(p);
  // Set last, so IsPoolReady answers true only once every configured pool is in the dictionary.
  isPoolReady = true;
}

// Replacing a name destroys the Pool stored there, so a pointer from FindPool must not be kept
// across this call. Instances handed out by the old pool bear the same name and go into the new
// one when they are returned.
void ObjectPoolManager::AddPool(const std::string& name, const engine::Template& t, int size,
                                bool fixed) {
  // The old pool's instances stay where they are; only the name now leads to the new pool.
  poolDictionary[name] = std::make_unique<Pool>(name, t, size, fixed, transform());
}

void ObjectPoolManager::AddCustomPool(const PoolInfo& info) {
  AddPool(PoolObjectTypeName(info.type), info.objectTemplate, info.poolSize, info.fixedSize);
}

void ObjectPoolManager::AddCustomPool(const UIPoolInfo& info) {
  AddPool(UIPoolObjectTypeName(info.type), info.objectTemplate, info.poolSize, info.fixedSize);
}

Pool* ObjectPoolManager::FindPool(std::string_view name) const {
  // The map's transparent comparator lets a string_view be looked up without building a string.
  auto it = poolDictionary.find(name);
  return it == poolDictionary.end() ? nullptr : it->second.get();
}

engine::GameObject* ObjectPoolManager::GetObjectFromPool(std::string_view name,
                                                         engine::Vector3 position,
                                                         std::optional<engine::Quaternion> rotation) {
  Pool* pool = FindPool(name);
  if (!pool) {
    engine::Log::Error("Invalid pool name specified: {}", name);
    return nullptr;
  }
  return pool->NextAvailableObject(position, rotation.value_or(engine::Quaternion::identity()));
}

engine::GameObject* ObjectPoolManager::GetObjectFromPool(PoolObjectType type,
                                                         engine::Transform* parent,
                                                         float removeDelay) {
  engine::GameObject* go = GetObjectFromPool(PoolObjectTypeName(type), engine::Vector3::zero(),
                                             engine::Quaternion::identity());
  return Place(go, parent, removeDelay);
}

engine::GameObject* ObjectPoolManager::GetUIFromPool(UIPoolObjectType type,
                                                     engine::Transform* parent, float removeDelay) {
  std::string name = UIPoolObjectTypeName(type);
  Pool* pool = FindPool(name);
  if (!pool) {
    engine::Log::Error("Invalid pool name specified: {}", name);
    return nullptr;
  }
  return Place(pool->NextAvailableObject(engine::Vector3::zero(), engine::Quaternion::identity()),
               parent, removeDelay);
}

engine::GameObject* ObjectPoolManager::Place(engine::GameObject* go, engine::Transform* parent,
                                             float removeDelay) {
  if (!go) return nullptr;
  engine::Transform* t = go->transform();
  // The parent is set first because the local position and scale below are relative to it.
  t->SetParent(parent, true);
  t->SetLocalPosition(engine::Vector3::zero());
  t->SetLocalScale(engine::Vector3::one());
  // A delay of −1 keeps the object out until someone returns it; 0 is above the limit and still
  // schedules a return.
  if (removeDelay > -1.0f) ReturnObjectToPool(go, removeDelay);
  return go;
}

void ObjectPoolManager::ReturnObjectToPool(engine::GameObject* object) {
  if (!object) return;
  PoolObject* marker = object->GetComponent<PoolObject>();
  if (!marker) return;
  // The lookup goes by name at the time of return, so it finds whichever pool holds that name now.
  Pool* pool = FindPool(marker->poolName);
  if (!pool) return;
  pool->ReturnObjectToPool(marker);
  object->transform()->SetParent(transform());
}

void ObjectPoolManager::ReturnObjectToPool(engine::GameObject* object, float t) {
  if (!object) return;
  // The coroutine holds a Ref rather than a bare pointer: if the object is destroyed during the
  // wait, the check after it fails and nothing is returned.
  StartCoroutine(ReturnAfter(engine::Ref<engine::GameObject>(object), t));
}

engine::Coroutine ObjectPoolManager::ReturnAfter(engine::Ref<engine::GameObject> object, float t) {
  co_await engine::WaitForSeconds{t};
  if (object) ReturnObjectToPool(object.get());
}
