#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class PoolObject;

// A stack of idle instances of one template. It makes more when it runs dry, unless it is of
// fixed size. Idle instances are inactive and sit under the pool manager.
class Pool {
 public:
  // Makes `initialCount` instances at once. `home` is where idle instances wait (the pool
  // manager's transform; null: the scene root).
  Pool(std::string name, engine::Template poolTemplate, int initialCount, bool fixedSize,
       engine::Transform* home = nullptr);
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // The most recently returned instance, or a new one when the pool is empty and growable;
  // null when it is empty and of fixed size. The instance is activated and placed.
  engine::GameObject* NextAvailableObject(engine::Vector3 position, engine::Quaternion rotation);
  // Puts an instance of this pool away; a second return of an idle instance is ignored, and an
  // instance of another pool is refused with an error line.
  void ReturnObjectToPool(PoolObject* marker);

  const std::string& name() const { return poolName; }
  int IdleCount() const { return static_cast<int>(availableObjStack.size()); }

  // Idle instances, last returned on top. Held by Ref: an instance destroyed from outside
  // drops out instead of dangling.
  std::vector<engine::Ref<PoolObject>> availableObjStack;
  bool fixedSize = false;
  engine::Template poolTemplate;
  int poolSize = 0;  // instances made so far
  std::string poolName;

 private:
  PoolObject* NewObjectInstance();
  void AddObjectToPool(PoolObject* marker);
  engine::Transform* home_ = nullptr;
};
