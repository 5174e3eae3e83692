#include "engine/core/world.h"

#include <algorithm>
#include <array>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/unique_list.h"

namespace engine {

namespace {
// A copy of a transform's children at the end of a shared stack, for a walk that callbacks may
// change the hierarchy under; nested walks stack their copies above it. Read it by index: the
// stack may move as it grows.
struct ChildrenCopy {
  ChildrenCopy(std::vector<Transform*>& stack, const std::vector<Transform*>& children)
      : stack(stack), from(stack.size()) {
    stack.insert(stack.end(), children.begin(), children.end());
    to = stack.size();
  }
  ~ChildrenCopy() { stack.resize(from); }
  ChildrenCopy(const ChildrenCopy&) = delete;
  ChildrenCopy& operator=(const ChildrenCopy&) = delete;
  std::vector<Transform*>& stack;
  size_t from;
  size_t to;
};

struct DepthGuard {
  explicit DepthGuard(int& d) : depth(d) { ++depth; }
  ~DepthGuard() { --depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  int& depth;
};
}  // namespace

World& World::Get() {
  static World* w = new World();  // lives for the process; Reset empties it
  return *w;
}

// ---------------------------------------------------------------- objects

GameObject* World::NewObject(std::string name) {
  std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
  auto t = std::make_unique<Transform>();
  t->gameObject_ = go.get();
  go->transform_ = t.get();
  go->components_.push_back(std::move(t));
  go->ComponentsChanged();
  go->worldIndex_ = objects_.size();
  GameObject* raw = go.get();
  objects_.push_back(std::move(go));
  AddRoot(raw, ActiveScene());
  return raw;
}

void World::AddRoot(GameObject* go, Scene* scene, int index) {
  go->scene_ = scene;
  auto& roots = scene->roots_;
  if (index < 0 || index >= static_cast<int>(roots.size()))
    roots.push_back(go);
  else
    roots.insert(roots.begin() + index, go);
}

void World::RemoveRoot(GameObject* go) {
  if (!go->scene_) return;
  EraseUnique(go->scene_->roots_, go);
}

static void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* c : go->transform()->children()) CollectSubtree(c->gameObject(), out);
}

void World::MoveToScene(GameObject* root, Scene* scene) {
  if (root->transform_->parent_) {
    Log::Error("Only root objects can move to another scene: {}", root->name());
    return;
  }
  if (root->scene_ == scene) return;
  RemoveRoot(root);
  AddRoot(root, scene);
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  for (GameObject* g : subtree) g->scene_ = scene;
}

void World::QueueDestroy(GameObject* go) {
  if (!go || !go->IsAlive() || go->destroying_) return;
  go->destroying_ = true;
  destroyQueue_.push_back(go);
}

void World::QueueDestroy(Component* c) {
  if (!c || !c->IsAlive() || c->destroying_) return;
  if (c == c->gameObject()->transform()) {
    Log::Error("Destroying the transform of {} is not allowed; destroy the game object instead",
               c->gameObject()->name());
    return;
  }
  c->destroying_ = true;
  componentDestroyQueue_.push_back(c);
}

void World::DestroyNow(GameObject* go) {
  DepthGuard busy(lifecycleDepth_);
  if (!go || !go->IsAlive()) return;
  go->destroying_ = true;
  if (go->activeInHierarchy_) Deactivate(go);
  std::vector<GameObject*> subtree;
  CollectSubtree(go, subtree);
  for (GameObject* g : subtree) {
    g->destroying_ = true;
    for (size_t i = 0; i < g->components_.size(); ++i) {
      if (auto* b = ComponentCast<Behaviour>(g->components_[i].get())) {
        CoroutineScheduler::Get().StopAll(b);
        if (b->awoken_ && b->IsAlive()) b->OnDestroy();
      }
    }
  }
  // Detach from the hierarchy.
  Transform* t = go->transform_;
  if (t->parent_) {
    EraseUnique(t->parent_->children_, t);
    t->parent_ = nullptr;
    t->ParentChanged();
  } else {
    RemoveRoot(go);
  }
  for (GameObject* g : subtree) {
    g->MarkDead();
    for (auto& c : g->components_) c->MarkDead();
    size_t idx = g->worldIndex_;
    if (idx < objects_.size() && objects_[idx].get() == g) {
      graveyard_.push_back(std::move(objects_[idx]));
      if (idx != objects_.size() - 1) {
        objects_[idx] = std::move(objects_.back());
        objects_[idx]->worldIndex_ = idx;
      }
      objects_.pop_back();
    }
  }
}

void World::DestroyComponentNow(Component* c) {
  DepthGuard busy(lifecycleDepth_);
  if (!c->IsAlive()) return;
  GameObject* go = c->gameObject_;
  if (auto* b = ComponentCast<Behaviour>(c)) {
    if (b->inActiveList_) {
      RemoveActive(b);
      b->OnDisable();
    }
    CoroutineScheduler::Get().StopAll(b);
    if (b->awoken_) b->OnDestroy();
  }
  c->MarkDead();
  go->ComponentsChanged();
  auto& list = go->components_;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == c) {
      componentGraveyard_.push_back(std::move(list[i]));
      list.erase(list.begin() + static_cast<long>(i));
      break;
    }
  }
}

void World::FlushDestroyed() {
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Component* c : comps)
      if (c->IsAlive() && c->gameObject_->IsAlive()) DestroyComponentNow(c);
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (GameObject* g : objs)
      if (g->IsAlive()) DestroyNow(g);
  }
  if (graveyard_.empty() && componentGraveyard_.empty()) return;
  auto dead = [](Behaviour* b) { return !b->IsAlive(); };
  std::erase_if(pendingStart_, dead);
  std::erase_if(constructionPending_, dead);
  CompactActive();
  graveyard_.clear();
  componentGraveyard_.clear();
}

// ---------------------------------------------------------------- lifecycle

namespace {
// A behaviour whose class defines none of the callbacks: where they lead is where a class
// without its own goes.
class NoCallbacks final : public Behaviour {};
}  // namespace

uint8_t World::OwnCallbacks(Behaviour* b) {
#if defined(__GNUC__) && !defined(__clang__)
  // GNU C++ tells where a virtual call on an object would go (a bound member function
  // converted to a plain function pointer). A callback that leads where Behaviour's own goes
  // is not defined by the class. Anything else, a thunk included, counts as defined.
  using Target = void (*)(Behaviour*);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
  auto targets = [](Behaviour* x) {
    return std::array<Target, kPhaseCount>{(Target)(x->*(&Behaviour::FixedUpdate)),
                                           (Target)(x->*(&Behaviour::Update)),
                                           (Target)(x->*(&Behaviour::LateUpdate))};
  };
#pragma GCC diagnostic pop
  static NoCallbacks* const plain = new NoCallbacks();  // lives for the process, like the world
  static const std::array<Target, kPhaseCount> base = targets(plain);
  static std::unordered_map<const std::type_info*, uint8_t> known;
  auto [it, fresh] = known.try_emplace(&typeid(*b), uint8_t{0});
  if (fresh) {
    const auto own = targets(b);
    for (int p = 0; p < kPhaseCount; ++p)
      if (own[static_cast<size_t>(p)] != base[static_cast<size_t>(p)]) it->second |= static_cast<uint8_t>(1u << p);
  }
  return it->second;
#else
  (void)b;
  return (1u << kPhaseCount) - 1;
#endif
}

void World::AddActive(Behaviour* b) {
  b->inActiveList_ = true;
  b->runs_ = b->started_;
  if (!b->ownCallbacks_) b->ownCallbacks_ = static_cast<uint8_t>(OwnCallbacks(b) | 0x80u);  // 0x80: looked up
  // Switched off and on again within one walk (a pooled object taken back at once): it goes
  // back to the places it left, which the walk cannot have closed. The walk then reaches it
  // once if its turn has not come yet, and not again if it has, and the order stays as if it
  // had never been off.
  const bool back = iterating_ > 0 && b->offInWalk_ == walk_;
  b->offInWalk_ = 0;
  for (int p = 0; p < kPhaseCount; ++p) {
    if (!(b->ownCallbacks_ & (1u << p))) continue;
    PhaseList& phase = phases_[p];
    const size_t at = b->phaseIndex_[p];
    const uint8_t idle = p == kUpdatePhase && b->updateIdle_;
    if (back && at < phase.items.size() && phase.items[at] == nullptr) {
      phase.items[at] = b;
      phase.idle[at] = idle;
      --phase.holes;
      continue;
    }
    b->phaseIndex_[p] = phase.items.size();
    phase.items.push_back(b);
    phase.idle.push_back(idle);
  }
}

void World::SetUpdateIdle(Behaviour* b, bool idle) {
  b->updateIdle_ = idle;
  if (!b->inActiveList_ || !(b->ownCallbacks_ & (1u << kUpdatePhase))) return;
  PhaseList& phase = phases_[kUpdatePhase];
  const size_t at = b->phaseIndex_[kUpdatePhase];
  if (at < phase.items.size() && phase.items[at] == b) phase.idle[at] = idle;
}

void World::RemoveActive(Behaviour* b) {
  if (!b->inActiveList_) return;
  b->inActiveList_ = false;
  b->runs_ = false;
  b->offInWalk_ = iterating_ > 0 ? walk_ : 0;
  for (int p = 0; p < kPhaseCount; ++p) {
    if (!(b->ownCallbacks_ & (1u << p))) continue;
    PhaseList& phase = phases_[p];
    const size_t at = b->phaseIndex_[p];
    if (at < phase.items.size() && phase.items[at] == b) {
      phase.items[at] = nullptr;
      ++phase.holes;
    }
  }
  activeDirty_ = true;
}

void World::CompactActive() {
  if (!activeDirty_ || iterating_ > 0) return;
  bool holesLeft = false;
  for (int p = 0; p < kPhaseCount; ++p) {
    PhaseList& phase = phases_[p];
    // The phases skip the holes; closing them is only worth it once they are a fair share.
    if (phase.holes * 8 < phase.items.size()) {
      holesLeft = holesLeft || phase.holes > 0;
      continue;
    }
    size_t w = 0;
    for (size_t r = 0; r < phase.items.size(); ++r) {
      Behaviour* b = phase.items[r];
      if (!b) continue;
      b->phaseIndex_[p] = w;
      phase.idle[w] = phase.idle[r];
      phase.items[w++] = b;
    }
    phase.items.resize(w);
    phase.idle.resize(w);
    phase.holes = 0;
  }
  activeDirty_ = holesLeft;
}

void World::WakeOrEnable(Behaviour* b) {
  GameObject* go = b->gameObject_;
  if (constructionDepth_ > 0) {
    if (std::find(constructionPending_.begin(), constructionPending_.end(), b) ==
        constructionPending_.end())
      constructionPending_.push_back(b);
    return;
  }
  if (!b->IsAlive() || !go->activeInHierarchy_) return;
  if (!b->awoken_) {
    b->awoken_ = true;
    b->Awake();
    if (!b->IsAlive() || b->IsDestroying() || !go->activeInHierarchy_) return;
  }
  if (b->enabled_ && !b->inActiveList_) {
    AddActive(b);
    if (!b->started_ && !b->pendingStart_) {
      b->pendingStart_ = true;
      pendingStart_.push_back(b);
    }
    b->OnEnable();
  }
}

void World::OnAttached(Behaviour* b) {
  if (b->gameObject_->activeInHierarchy_) WakeOrEnable(b);
}

void World::Activate(GameObject* go) {
  DepthGuard busy(lifecycleDepth_);
  go->activeInHierarchy_ = true;
  for (size_t i = 0; i < go->components_.size(); ++i) {
    if (!go->activeInHierarchy_) return;  // a callback switched the object off again
    if (auto* b = ComponentCast<Behaviour>(go->components_[i].get())) WakeOrEnable(b);
  }
  const ChildrenCopy children(childrenScratch_, go->transform_->children_);
  for (size_t i = children.from; i < children.to; ++i) {
    if (!go->activeInHierarchy_) return;
    Transform* c = childrenScratch_[i];
    GameObject* cg = c->gameObject_;
    if (cg->IsAlive() && c->parent_ == go->transform_ && cg->activeSelf_ &&
        !cg->activeInHierarchy_)
      Activate(cg);
  }
}

void World::Deactivate(GameObject* go) {
  DepthGuard busy(lifecycleDepth_);
  go->activeInHierarchy_ = false;
  // A callback may switch the object on again (SetActive(true) from OnDisable); that activation
  // has then run in full, and going on here would leave the rest switched off under an active
  // object. A behaviour's coroutines stop before its OnDisable, so those that its OnEnable
  // starts on such a return are kept.
  for (size_t i = 0; i < go->components_.size(); ++i) {
    if (go->activeInHierarchy_) return;
    if (auto* b = ComponentCast<Behaviour>(go->components_[i].get())) {
      CoroutineScheduler::Get().StopAll(b);
      if (b->inActiveList_) {
        RemoveActive(b);
        b->OnDisable();
      }
    }
  }
  const ChildrenCopy children(childrenScratch_, go->transform_->children_);
  for (size_t i = children.from; i < children.to; ++i) {
    if (go->activeInHierarchy_) return;
    Transform* c = childrenScratch_[i];
    GameObject* cg = c->gameObject_;
    if (cg->IsAlive() && c->parent_ == go->transform_ && cg->activeInHierarchy_) Deactivate(cg);
  }
}

void World::EnableBehaviour(Behaviour* b) {
  if (b->gameObject_->activeInHierarchy_) WakeOrEnable(b);
}

void World::DisableBehaviour(Behaviour* b) {
  if (b->inActiveList_) {
    RemoveActive(b);
    b->OnDisable();
  }
}

void World::OpenConstruction() { ++constructionDepth_; }

void World::CloseConstruction() {
  if (--constructionDepth_ > 0) return;
  // Wake in creation order. Callbacks may create more objects; those wake at once.
  auto pending = std::move(constructionPending_);
  constructionPending_.clear();
  for (Behaviour* b : pending)
    if (b->IsAlive()) WakeOrEnable(b);
}

ConstructionScope::ConstructionScope() { World::Get().OpenConstruction(); }
ConstructionScope::~ConstructionScope() { World::Get().CloseConstruction(); }

// ---------------------------------------------------------------- frame phases

void World::RunStarts() {
  while (!pendingStart_.empty()) {
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (Behaviour* b : pending) {
      if (!b->IsAlive()) continue;
      b->pendingStart_ = false;
      if (!b->started_ && b->inActiveList_) {
        b->started_ = true;
        b->runs_ = true;
        b->Start();
      }
    }
  }
}

template <class Call>
void World::RunPhase(int phase, Call call) {
  if (iterating_++ == 0 && ++walk_ == 0) walk_ = 1;  // 0 stands for no walk
  // Behaviours enabled meanwhile wait for the next time; the list only grows at its end (those
  // switched off and on again meanwhile keep their places, see AddActive).
  const size_t n = phases_[phase].items.size();
  for (size_t i = 0; i < n; ++i) {
    if (phases_[phase].idle[i]) continue;
    Behaviour* b = phases_[phase].items[i];
    if (b && b->runs_) call(b);
  }
  --iterating_;
  CompactActive();
}

void World::RunFixedUpdate() {
  RunPhase(kFixedPhase, [](Behaviour* b) { b->FixedUpdate(); });
}
void World::RunUpdate() {
  RunPhase(kUpdatePhase, [](Behaviour* b) { b->Update(); });
}
void World::RunLateUpdate() {
  RunPhase(kLatePhase, [](Behaviour* b) { b->LateUpdate(); });
}

// ---------------------------------------------------------------- scenes

Scene* World::CreateScene(std::string name, int buildIndex) {
  auto s = std::make_unique<Scene>();
  s->name_ = std::move(name);
  s->buildIndex_ = buildIndex;
  Scene* raw = s.get();
  scenes_.push_back(std::move(s));
  return raw;
}

Scene* World::ActiveScene() {
  if (!active_) active_ = CreateScene("Untitled", -1);
  return active_;
}

Scene* World::PersistentScene() {
  if (!persistent_) persistent_ = CreateScene("DontDestroyOnLoad", -1);
  return persistent_;
}

void World::UnloadScene(Scene* scene) {
  while (!scene->roots_.empty()) DestroyNow(scene->roots_.back());
  scene->loaded_ = false;
  if (active_ == scene) active_ = nullptr;
  if (persistent_ == scene) persistent_ = nullptr;
  std::erase_if(scenes_, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
}

void World::Reset() {
  for (auto& s : scenes_)
    while (!s->roots_.empty()) DestroyNow(s->roots_.back());
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  FlushDestroyed();
  CoroutineScheduler::Get().Clear();
  scenes_.clear();
  active_ = nullptr;
  persistent_ = nullptr;
  for (PhaseList& phase : phases_) {
    phase.items.clear();
    phase.idle.clear();
    phase.holes = 0;
  }
  activeDirty_ = false;
  pendingStart_.clear();
  constructionPending_.clear();
  constructionDepth_ = 0;
  lifecycleDepth_ = 0;
  objects_.clear();
  graveyard_.clear();
  componentGraveyard_.clear();
}

size_t World::ObjectCount() const { return objects_.size(); }

// ---------------------------------------------------------------- free functions

void Destroy(GameObject* object) { World::Get().QueueDestroy(object); }
void Destroy(Component* component) { World::Get().QueueDestroy(component); }
void DestroyImmediate(GameObject* object) { World::Get().DestroyNow(object); }

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object->transform()->root()->gameObject();
  World::Get().MoveToScene(root, World::Get().PersistentScene());
}

}  // namespace engine
