/*
 * Keeps a table of scene builders and turns load requests into one pending index. A request only
 * records that index and hands out a shared flag, so the active scene stays until
 * ProcessPendingLoad swaps it, runs the builder, sets the flag and calls the callbacks. The shared
 * state has no lock.
 */
#include "engine/core/scene_manager.h"

#include <map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {
namespace {
struct Registered {
  std::string name;
  SceneManager::Builder builder;
};
struct SceneState {
  std::vector<Registered> scenes;
  // -1 when no load waits, else a valid index into scenes: ClearRegistry, which empties the list,
  // resets this too.
  int pending = -1;
  std::shared_ptr<bool> pendingOp;
  std::map<int, std::function<void(Scene&)>> loaded;
  int nextCallback = 1;
};
SceneState& S() {
  static SceneState s;
  return s;
}
}  // namespace

// A known name keeps its index and gets the new builder: with A at 0 and B at 1, registering A
// again answers 0.
int SceneManager::RegisterScene(std::string name, Builder builder) {
  auto& s = S();
  for (size_t i = 0; i < s.scenes.size(); ++i)
    if (s.scenes[i].name == name) {
      s.scenes[i].builder = std::move(builder);
      return static_cast<int>(i);
    }
  s.scenes.push_back({std::move(name), std::move(builder)});
  return static_cast<int>(s.scenes.size() - 1);
}

// The callback counter runs on, so an id from before the clear cannot remove a later callback.
void SceneManager::ClearRegistry() {
  auto& s = S();
  s.scenes.clear();
  s.pending = -1;
  s.pendingOp.reset();
  s.loaded.clear();
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().scenes.size()); }

bool SceneManager::HasScene(std::string_view name) {
  for (auto& r : S().scenes)
    if (r.name == name) return true;
  return false;
}

AsyncOperation SceneManager::LoadScene(std::string_view name) {
  auto& s = S();
  for (size_t i = 0; i < s.scenes.size(); ++i)
    if (s.scenes[i].name == name) return LoadScene(static_cast<int>(i));
  Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build", name);
  // Starts out done, so a caller waiting on a failed request is not held forever.
  AsyncOperation op;
  op.state_ = std::make_shared<bool>(true);
  return op;
}

AsyncOperation SceneManager::LoadScene(int buildIndex) {
  auto& s = S();
  AsyncOperation op;
  if (buildIndex < 0 || buildIndex >= static_cast<int>(s.scenes.size())) {
    Log::Error("Scene with build index {} couldn't be loaded: the build has {} scenes", buildIndex,
               s.scenes.size());
    op.state_ = std::make_shared<bool>(true);
    return op;
  }
  // A second request in the same frame replaces the first; the earlier operation still ends.
  if (s.pendingOp) *s.pendingOp = true;
  s.pending = buildIndex;
  s.pendingOp = std::make_shared<bool>(false);
  op.state_ = s.pendingOp;
  return op;
}

Scene& SceneManager::GetActiveScene() { return *World::Get().ActiveScene(); }
Scene& SceneManager::GetPersistentScene() { return *World::Get().PersistentScene(); }
bool SceneManager::IsLoadPending() { return S().pending >= 0; }

int SceneManager::AddSceneLoaded(std::function<void(Scene&)> callback) {
  auto& s = S();
  int id = s.nextCallback++;
  s.loaded.emplace(id, std::move(callback));
  return id;
}

void SceneManager::RemoveSceneLoaded(int id) { S().loaded.erase(id); }

void SceneManager::ProcessPendingLoad() {
  auto& s = S();
  if (s.pending < 0) return;
  // Taken out of the shared state first, so a LoadScene made by the builder or a callback stays
  // pending for the next call and does not end this operation early.
  int index = s.pending;
  auto op = std::move(s.pendingOp);
  s.pending = -1;
  s.pendingOp.reset();
  World& w = World::Get();
  Scene* old = w.ActiveScene();
  Scene* fresh = w.CreateScene(s.scenes[static_cast<size_t>(index)].name, index);
  w.UnloadScene(old);
  w.SetActiveScene(fresh);
  w.FlushDestroyed();
  {
    ConstructionScope scope;
    Builder builder = s.scenes[static_cast<size_t>(index)].builder;  // copy: may re-register
    if (builder) builder();
  }
  if (op) *op = true;
  // A copy lets callbacks add or remove others; one removed during this pass still runs.
  auto callbacks = s.loaded;
  for (auto& [id, cb] : callbacks) cb(*fresh);
}

}  // namespace engine
