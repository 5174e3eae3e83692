/*
 * Keeps one shared component registered: Get creates it on demand, Awake claims the slot and
 * OnDestroy gives it up.
 */
#include "game/app/coroutine_helper.h"

#include "engine/core/game_object.h"

CoroutineHelper* CoroutineHelper::Get() {
  if (instance_) return instance_;
  engine::GameObject* go = engine::GameObject::Create("CoroutineHelper");
  engine::DontDestroyOnLoad(go);
  auto* helper = go->AddComponent<CoroutineHelper>();
  instance_ = helper;  // also when the build around us delays Awake
  return helper;
}

void CoroutineHelper::Awake() { instance_ = this; }

void CoroutineHelper::Update() {
  // Walks backwards so that erasing a run does not shift those still to be visited.
  for (size_t i = runs.size(); i-- > 0;)
    if (runs[i]->isDone) runs.erase(runs.begin() + static_cast<long>(i));
}

void CoroutineHelper::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}
