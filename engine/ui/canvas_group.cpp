/*
 * Combines the canvas groups on an object and its ancestors into one opacity, raycast or
 * interaction answer. The three queries share the upward walk in WalkGroups and start from 1 or
 * true, the result when no group applies.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace engine {
namespace {
template <class F>
void WalkGroups(const GameObject* go, F&& f) {
  for (const GameObject* g = go; g;) {
    bool stop = false;
    for (auto& c : g->components()) {
      auto* cg = ComponentCast<CanvasGroup>(c.get());
      if (!cg || !cg->enabled() || cg->IsDestroying()) continue;
      f(*cg);
      // Only marks the stop: the object's remaining groups are still visited before the climb
      // ends.
      if (cg->ignoreParentGroups()) stop = true;
    }
    if (stop) return;
    Transform* p = g->transform()->parent();
    g = p ? p->gameObject() : nullptr;
  }
}
}  // namespace

float CanvasGroup::CombinedAlpha(const GameObject* go) {
  float a = 1.0f;
  WalkGroups(go, [&](const CanvasGroup& g) { a *= g.alpha(); });
  return a;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
  bool ok = true;
  WalkGroups(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts(); });
  return ok;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
  bool ok = true;
  WalkGroups(go, [&](const CanvasGroup& g) { ok = ok && g.interactable(); });
  return ok;
}

}  // namespace engine
