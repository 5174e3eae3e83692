#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/resources.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "game/app/game_object_singleton.h"
#include "game/battle/pool.h"
#include "game/battle/pool_object_type.h"

// One configured pool: the kind, the template its instances are copied from, how many are made
// at start and whether the pool may grow. (`template` is a keyword here, hence objectTemplate.)
struct PoolInfo {
  PoolObjectType type = PoolObjectType::NONE;
  engine::Template objectTemplate;
  int poolSize = 0;
  bool fixedSize = false;
};
struct UnitPoolInfo : PoolInfo {};
struct ProjectilePoolInfo : PoolInfo {};
struct FXPoolInfo : PoolInfo {};
struct UIPoolInfo {
  UIPoolObjectType type = UIPoolObjectType::NONE;
  engine::Template objectTemplate;
  int poolSize = 0;
  bool fixedSize = false;
};

// Builds one pool per configured kind when it starts and hands out and takes back instances
// by kind. Nothing the battle shows is created or destroyed during play: it moves between a
// pool and its user.
class ObjectPoolManager : public GameObjectSingleton<ObjectPoolManager> {
 public:
  // The configured pools by category (set by the scene before the manager starts).
  std::vector<PoolInfo> poolInfo;
  std::vector<UnitPoolInfo> unitPoolInfo;
  std::vector<ProjectilePoolInfo> projectilePoolInfo;
  std::vector<FXPoolInfo> fxPoolInfo;
  std::vector<UIPoolInfo> uiPoolInfo;

  // An instance of that kind under `parent` (null: the scene root) at local (0, 0, 0) with
  // scale 1, or null. A removeDelay above −1 returns it by itself after that many seconds.
  engine::GameObject* GetObjectFromPool(PoolObjectType type, engine::Transform* parent,
                                        float removeDelay);
  engine::GameObject* GetUIFromPool(UIPoolObjectType type, engine::Transform* parent,
                                    float removeDelay);
  // The basic lookup by pool name; an unknown name writes an error line and answers null.
  engine::GameObject* GetObjectFromPool(std::string_view name, engine::Vector3 position,
                                        std::optional<engine::Quaternion> rotation = std::nullopt);
  // Gives an instance back now; objects that come from no pool are ignored.
  void ReturnObjectToPool(engine::GameObject* object);
  // Gives it back after t seconds of game time.
  void ReturnObjectToPool(engine::GameObject* object, float t);
  // One more pool at run time, replacing a pool of the same name.
  void AddCustomPool(const PoolInfo& info);
  void AddCustomPool(const UIPoolInfo& info);

  bool IsPoolReady() const { return isPoolReady; }
  engine::Transform* TrPool() const { return transform(); }
  // Creates the configured pools (once); the manager does it when it starts.
  void CreatePools();
  // The pool stored under that name, or null.
  Pool* FindPool(std::string_view name) const;

  std::map<std::string, std::unique_ptr<Pool>, std::less<>> poolDictionary;
  bool isPoolReady = false;

 protected:
  void Start() override;

 private:
  engine::GameObject* Place(engine::GameObject* go, engine::Transform* parent, float removeDelay);
  void AddPool(const std::string& name, const engine::Template& t, int size, bool fixed);
  engine::Coroutine ReturnAfter(engine::Ref<engine::GameObject> object, float t);
  bool created_ = false;
};
