#pragma once

// The rules for one object of a canvas tree, shared by drawing and pointer raycasts so that
// both walk the same graphics in the same order. Internal to the interface layer.

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"

namespace engine::canvas_walk {

// What an object's components say about its place in the walk.
struct Node {
  // A nested canvas that sorts on its own: the walk does not enter it.
  bool nestedCanvas = false;
  // The object's enabled Mask, if any.
  const Mask* mask = nullptr;
  // An enabled Mask or RectMask2D clips the subtree to the object's rectangle.
  bool clips = false;
};

// Reads an object's components, skipping those being destroyed, and hands each enabled
// CanvasGroup to `onGroup` in component order. Below the walk's root, a canvas with
// overrideSorting ends the reading: the object belongs to that canvas.
template <class OnGroup>
Node ScanNode(const GameObject& go, bool isRoot, OnGroup&& onGroup) {
  Node node;
  for (auto& c : go.components()) {
    Component* k = c.get();
    if (k->IsDestroying()) continue;
    if (!isRoot)
      if (auto* cv = ComponentCast<Canvas>(k); cv && cv->enabled() && cv->overrideSorting()) {
        node.nestedCanvas = true;
        return node;
      }
    if (auto* g = ComponentCast<CanvasGroup>(k); g && g->enabled()) onGroup(*g);
    if (auto* m = ComponentCast<Mask>(k); m && m->enabled()) node.mask = m, node.clips = true;
    if (auto* m = ComponentCast<RectMask2D>(k); m && m->enabled()) node.clips = true;
  }
  return node;
}

// Calls `visit` for each graphic of the object that takes part (active, enabled and not being
// destroyed), in component order.
template <class Visit>
void ForEachGraphic(const GameObject& go, Visit&& visit) {
  for (auto& c : go.components())
    if (auto* g = ComponentCast<Graphic>(c.get());
        g && g->isActiveAndEnabled() && !g->IsDestroying())
      visit(*g);
}

}  // namespace engine::canvas_walk
