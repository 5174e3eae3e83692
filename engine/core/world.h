#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/construction_scope.h"
#include "engine/core/scene.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Transform;

// The owner of every game object and the registry the frame loop walks. Engine-internal: game
// code uses GameObject, Destroy, SceneManager and Application.
class World {
 public:
  static World& Get();

  // --- objects
  GameObject* NewObject(std::string name);
  void QueueDestroy(GameObject* go);
  void QueueDestroy(Component* c);
  void DestroyNow(GameObject* go);
  void FlushDestroyed();  // end of frame: destroys what was queued, frees what was destroyed
  void MoveToScene(GameObject* root, Scene* scene);
  void RemoveRoot(GameObject* go);
  void AddRoot(GameObject* go, Scene* scene, int index = -1);

  // --- lifecycle
  // No object is being switched on or off or destroyed right now, and none waits for the end
  // of the frame to be destroyed. Then every object's activeInHierarchy agrees with its
  // parents' and no object is on its way out, so per-frame code may skip walking parent chains
  // to find that out.
  bool LifecycleSettled() const { return destroyQueue_.empty() && lifecycleDepth_ == 0; }
  void OnAttached(Behaviour* b);  // a behaviour was added to an object
  void Activate(GameObject* go);    // the object became active in the hierarchy
  void Deactivate(GameObject* go);  // the object stopped being active in the hierarchy
  void EnableBehaviour(Behaviour* b);
  void DisableBehaviour(Behaviour* b);

  // While a scope is open, Awake and OnEnable of new components wait until the outermost
  // scope closes, so a builder can wire references before anything wakes.
  void OpenConstruction();
  void CloseConstruction();
  bool InConstruction() const { return constructionDepth_ > 0; }

  // --- frame phases
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  // Behaviour::SetUpdateIdle: whether the Update walk passes `b`'s place by.
  void SetUpdateIdle(Behaviour* b, bool idle);

  // --- scenes
  Scene* ActiveScene();
  Scene* PersistentScene();
  Scene* CreateScene(std::string name, int buildIndex);
  void UnloadScene(Scene* scene);
  void SetActiveScene(Scene* scene) { active_ = scene; }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }

  // Destroys everything and starts over (tests, restarts of the whole program).
  void Reset();
  size_t ObjectCount() const;
  uint64_t NextId() { return nextId_++; }

 private:
  World() = default;
  void WakeOrEnable(Behaviour* b);
  void AddActive(Behaviour* b);
  void RemoveActive(Behaviour* b);
  void DestroyComponentNow(Component* c);
  void CompactActive();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  // The enabled behaviours to call in each frame phase (FixedUpdate, Update, LateUpdate), in
  // the order they were enabled (one switched off and on again while a phase is being walked
  // keeps its places, so that walk still calls it once). A behaviour is listed only for the
  // phases whose callback its class defines (or for all, where that cannot be seen); calling
  // the others would do nothing. Entries of behaviours switched off are null until the list is
  // compacted.
  struct PhaseList {
    std::vector<Behaviour*> items;
    std::vector<uint8_t> idle;  // parallel to items: 1 where the walk passes the place by
    size_t holes = 0;
  };
  static constexpr int kFixedPhase = 0, kUpdatePhase = 1, kLatePhase = 2, kPhaseCount = 3;
  static uint8_t OwnCallbacks(Behaviour* b);
  template <class Call>
  void RunPhase(int phase, Call call);
  PhaseList phases_[kPhaseCount];
  bool activeDirty_ = false;
  std::vector<Behaviour*> pendingStart_;
  std::vector<Behaviour*> constructionPending_;
  int constructionDepth_ = 0;
  int lifecycleDepth_ = 0;  // Activate, Deactivate and the destroy calls under way
  int iterating_ = 0;
  std::vector<Transform*> childrenScratch_;  // copies of children lists being walked (Activate)
  uint32_t walk_ = 0;  // numbers the outermost walks of the phase lists
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* persistent_ = nullptr;
  uint64_t nextId_ = 1;
};

}  // namespace engine
