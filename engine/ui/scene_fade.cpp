/*
 * Hides a scene change behind a coloured cover. Fade builds a canvas object that survives scene
 * loads and registers it in g_current; Start then launches Run, which raises the cover's alpha,
 * requests the load, waits for it, lowers the alpha and destroys the object. loadRequested_ splits
 * the two halves: before it is set, a new request can still redirect the running fade.
 */
#include "engine/ui/scene_fade.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
SceneFade* g_current = nullptr;
}

SceneFade* SceneFade::Current() {
  return g_current;
}

SceneFade* SceneFade::Fade(std::string sceneName, Color color, float duration) {
  // Only the scene name is replaced here; the running fade keeps its colour and duration. Once the
  // load has been requested, a new fade object is built and takes over g_current.
  if (g_current && !g_current->loadRequested_) {
    g_current->sceneName_ = std::move(sceneName);
    return g_current;
  }
  GameObject* go = GameObject::Create("SceneFade");
  DontDestroyOnLoad(go);
  go->AddComponent<RectTransform>();
  auto* canvas = go->AddComponent<Canvas>();
  canvas->SetSortingOrder(SORTING_ORDER);
  GameObject* coverGo = GameObject::Create("Cover", go->transform());
  auto* rt = coverGo->AddComponent<RectTransform>();
  rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rt->SetSizeDelta({0.0f, 0.0f});
  auto* fade = go->AddComponent<SceneFade>();
  fade->cover_ = coverGo->AddComponent<Image>();
  fade->color_ = color;
  fade->cover_->SetColor(Color(color.r, color.g, color.b, 0.0f));
  fade->cover_->SetRaycastTarget(true);
  fade->sceneName_ = std::move(sceneName);
  fade->duration_ = duration;
  g_current = fade;
  return fade;
}

void SceneFade::Start() {
  StartCoroutine(Run());
}

void SceneFade::OnDestroy() {
  // A newer fade may already have replaced this one in g_current, so only its own entry is
  // cleared.
  if (g_current == this) g_current = nullptr;
}

Coroutine SceneFade::Run() {
  auto show = [this](float a) {
    cover_->SetColor(Color(color_.r, color_.g, color_.b, color_.a * a));
  };
  float t = 0.0f;
  while (t < duration_) {
    co_await WaitForNextFrame{};
    t += Time::unscaledDeltaTime();
    // With a duration of 0.2 and t at 0.05, the cover shows a quarter of the colour's own alpha.
    show(duration_ > 0.0f ? std::min(1.0f, t / duration_) : 1.0f);
  }
  // A zero duration skips the loop above, so this line is what brings the cover up.
  show(1.0f);
  loadRequested_ = true;
  AsyncOperation op = SceneManager::LoadScene(sceneName_);
  // A plain pointer in the condition: g++ 12 destroys a co_await temporary twice, which a
  // captured shared state would not survive.
  AsyncOperation* pending = &op;
  co_await WaitUntil{[pending] { return pending->isDone(); }};
  t = 0.0f;
  while (t < duration_) {
    co_await WaitForNextFrame{};
    t += Time::unscaledDeltaTime();
    show(duration_ > 0.0f ? 1.0f - std::min(1.0f, t / duration_) : 0.0f);
  }
  if (g_current == this) g_current = nullptr;
  Destroy(gameObject());
}

}  // namespace engine
