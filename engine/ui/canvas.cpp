/*
 * Fits screen-space root canvases to the screen or their camera and draws the interface trees.
 * Constructor and destructor maintain a registry, from which the draw pass collects the canvases
 * that sort as roots, puts them in hierarchy order, fits them and then sorts them for drawing.
 * DrawTree walks each canvas's objects depth first, carrying opacity and clipping down. Fitting
 * has to precede drawing, because sizes and positions follow the current screen and camera. A
 * waking canvas makes sure that the draw pass, input and the event system are installed.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_context.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/interface_layer.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_context.h"

namespace engine {
namespace {

// Screen bounds of a rectangle, for clipping.
Rect ScreenBounds(const UIDrawContext& ctx, const RectTransform& rt) {
  Vector3 w[4];
  rt.GetWorldCorners(w);
  const Vector2 s[4] = {ctx.ToScreen(w[0]), ctx.ToScreen(w[1]), ctx.ToScreen(w[2]),
                        ctx.ToScreen(w[3])};
  return Rect::Bounds(s);
}

// Draws an object's own graphics, then its children in sibling order, so children appear on top.
// alpha is passed by value: a group changes it for this subtree only, and siblings start again
// from their parent's value.
void DrawTree(GameObject* go, UIDrawContext& ctx, float alpha, bool isRoot) {
  if (!go->activeInHierarchy()) return;
  const canvas_walk::Node node = canvas_walk::ScanNode(*go, isRoot, [&](const CanvasGroup& g) {
    // With 0.5 from above and a group of 0.4, the subtree draws at 0.2; if the group ignores its
    // parents, at 0.4.
    alpha = g.ignoreParentGroups() ? g.alpha() : alpha * g.alpha();
  });
  // Leaves before any clip is pushed, which keeps PushClip and PopClip paired.
  if (node.nestedCanvas || alpha <= 0.0f) return;
  auto* rt = ComponentCast<RectTransform>(go->transform());
  const bool clips = node.clips && rt;
  if (clips) ctx.render().PushClip(ScreenBounds(ctx, *rt));
  if (ctx.render().clipVisible()) {
    // Set again for each object because the context is shared by the whole walk and a previous
    // sibling's subtree may have left another alpha in it.
    ctx.SetGroupAlpha(alpha);
    // A mask that hides its graphic suppresses only this object's own drawing; the children are
    // still drawn, clipped to its rectangle.
    if (!node.mask || node.mask->showMaskGraphic())
      canvas_walk::ForEachGraphic(*go, [&](Graphic& g) { g.Draw(ctx); });
    for (Transform* child : go->transform()->children())
      DrawTree(child->gameObject(), ctx, alpha, false);
  }
  if (clips) ctx.render().PopClip();
}

// Fits the active root canvases, listed into `list` in hierarchy order.
void FitRootCanvases(std::vector<Canvas*>& list) {
  Canvas::ActiveRootCanvases(list);
  for (Canvas* c : list) c->UpdateRootRect();
}

// Root canvases from hierarchy order into draw order: camera canvases by their camera's depth,
// then overlay canvases; within each by sortingOrder, then hierarchy order.
void SortForDrawing(std::vector<Canvas*>& canvases) {
  struct Key {
    Canvas* c;
    int group;
    float depth;
    int order;
    size_t seq;
  };
  std::vector<Key> keys;
  keys.reserve(canvases.size());
  for (size_t i = 0; i < canvases.size(); ++i) {
    Canvas* c = canvases[i];
    Camera* cam = c->eventCamera();
    // A canvas without an event camera goes into group 1 with the overlays, so a screen-space
    // camera canvas whose camera is unset is sorted among them.
    keys.push_back({c, cam ? 0 : 1, cam ? cam->depth() : 0.0f, c->sortingOrder(), i});
  }
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.depth != b.depth) return a.depth < b.depth;
    if (a.order != b.order) return a.order < b.order;
    // seq is the position in the incoming hierarchy order and settles full ties.
    return a.seq < b.seq;
  });
  for (size_t i = 0; i < keys.size(); ++i) canvases[i] = keys[i].c;
}

void DrawCanvases(RenderContext& render) {
  // Fitting moves rectangles, never which canvases are active: one list serves both.
  std::vector<Canvas*> canvases;
  FitRootCanvases(canvases);
  SortForDrawing(canvases);
  for (Canvas* c : canvases) {
    UIDrawContext ctx(render, *c);
    // Groups above a nested canvas still apply to it.
    float alpha = 1.0f;
    // The walk starts at the canvas itself, so opacity from groups on its ancestors has to be
    // gathered beforehand; a canvas at the top of its scene starts from 1.
    if (Transform* p = c->transform()->parent()) alpha = CanvasGroup::CombinedAlpha(p->gameObject());
    DrawTree(c->gameObject(), ctx, alpha, true);
  }
}

// Every waking canvas calls the installer; without this guard each would add another overlay pass
// and the interface would be drawn repeatedly.
bool g_installed = false;

// Every canvas in existence, in creation order. The frame's canvas queries read this list
// instead of walking the scenes.
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> all;
  return all;
}

// Whether a walk of the scenes that descends only into active objects would reach the canvas.
bool Reachable(const Canvas* c) {
  if (!c->IsAlive()) return false;
  const GameObject* go = c->gameObject();
  if (!go || !go->IsAlive()) return false;
  for (const Transform* t = go->transform(); t; t = t->parent())
    if (!t->gameObject()->activeInHierarchy()) return false;
  return true;
}

// The place of a canvas in a depth-first walk of the scenes: the scene's index, the sibling
// index of each object from the root down, then the canvas's index among its components.
std::vector<int> HierarchyPath(const Canvas* c) {
  // Filled from the component up to the scene, then reversed. Component 3 on child 1 of root
  // object 2 in scene 0 is pushed as 3, 1, 2, 0 and returned as {0, 2, 1, 3}.
  std::vector<int> path;
  const GameObject* go = c->gameObject();
  const auto& comps = go->components();
  int comp = 0;
  while (comp < static_cast<int>(comps.size()) && comps[static_cast<size_t>(comp)].get() != c) ++comp;
  path.push_back(comp);
  for (const Transform* t = go->transform(); t; t = t->parent()) path.push_back(t->GetSiblingIndex());
  const auto& scenes = World::Get().scenes();
  int scene = 0;
  while (scene < static_cast<int>(scenes.size()) && scenes[static_cast<size_t>(scene)].get() != go->scene()) ++scene;
  path.push_back(scene);
  std::reverse(path.begin(), path.end());
  return path;
}

// Depth-first order: a parent's canvases come before its children's, siblings in order.
bool WalkOrder(const std::vector<int>& a, const std::vector<int>& b) {
  // The last entry is the component index; the rest is the object's path.
  const size_t na = a.size() - 1, nb = b.size() - 1;
  const size_t n = std::min(na, nb);
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return a[i] < b[i];
  // One object is an ancestor of the other here, and the shorter path is the ancestor. {0, 2, 3}
  // comes before {0, 2, 1, 0}: the 3 is a component index and must not be compared with the child
  // index 1.
  if (na != nb) return na < nb;
  return a[na] < b[nb];
}
}  // namespace

void InstallInterfaceLayer() {
  if (g_installed) return;
  g_installed = true;
  Input::EnsureInstalled();
  EventSystem::EnsureInstalled();
  Graphics::EnsureInstalled();
  Graphics::AddOverlayPass(0, DrawCanvases);
}

Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Canvas::Awake() {
  InstallInterfaceLayer();
  // UpdateRootRect does nothing without a RectTransform, so one is added when the object lacks it.
  if (!ComponentCast<RectTransform>(transform())) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() { UpdateRootRect(); }

void Canvas::SetRenderMode(RenderMode m) {
  renderMode_ = m;
  UpdateRootRect();
}

void Canvas::SetWorldCamera(Camera* c) {
  worldCamera_ = c;
  UpdateRootRect();
}

void Canvas::SetScaleMode(CanvasScaleMode m) {
  scaleMode_ = m;
  UpdateRootRect();
}

void Canvas::SetReferenceResolution(Vector2 r) {
  // At least 1 on each axis, because scaleFactor divides by both.
  referenceResolution_ = {std::max(1.0f, r.x), std::max(1.0f, r.y)};
  UpdateRootRect();
}

void Canvas::SetMatchWidthOrHeight(float m) {
  match_ = std::clamp(m, 0.0f, 1.0f);
  UpdateRootRect();
}

// Only enabled canvases above count, so disabling a parent canvas can turn this one into a root.
bool Canvas::isRootCanvas() const {
  for (Transform* p = transform()->parent(); p; p = p->parent())
    for (auto& c : p->gameObject()->components())
      if (auto* cv = ComponentCast<Canvas>(c.get()); cv && cv->enabled()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (Transform* p = transform()->parent(); p; p = p->parent())
    for (auto& c : p->gameObject()->components())
      if (auto* cv = ComponentCast<Canvas>(c.get()); cv && cv->enabled()) root = cv;
  // The climb overwrites root at each enabled canvas it meets, so the last one found, the
  // outermost, wins.
  return root;
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root != this) return root->scaleFactor();
  if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) return 1.0f;
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // A screen without area would give a logarithm of zero, and UpdateRootRect divides by the
  // result.
  if (w <= 0 || h <= 0) return 1.0f;
  float lw = std::log2(w / referenceResolution_.x), lh = std::log2(h / referenceResolution_.y);
  // For a 3840 × 1080 screen and a 1920 × 1080 reference, lw is 1 and lh is 0; a match of 0.5
  // gives 2^0.5, about 1.41, between the ratios 2 and 1.
  return std::exp2(lw + (lh - lw) * match_);
}

Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  switch (root->renderMode_) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return root->worldCamera_.get();
    case RenderMode::WorldSpace:
      return root->worldCamera_ ? root->worldCamera_.get() : Camera::main();
  }
  return nullptr;
}

Camera* Canvas::EventCameraOf(const Component& c) {
  Canvas* cv = c.GetComponentInParent<Canvas>();
  return cv ? cv->eventCamera() : nullptr;
}

Vector2 Canvas::WorldToScreen(Vector3 world) const {
  return Camera::ToScreen(eventCamera(), world);
}

void Canvas::UpdateRootRect() {
  auto* rt = ComponentCast<RectTransform>(transform());
  if (!rt || !isRootCanvas()) return;
  if (renderMode_ == RenderMode::WorldSpace) {
    rt->SyncChildren();
    return;
  }
  float scale = scaleFactor();
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0.5f, 0.5f});
  // Size times scale covers the screen: at 3840 × 2160 with scale 2 the rectangle is 1920 × 1080
  // units.
  rt->SetSizeDelta({w / scale, h / scale});
  Camera* cam = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.get() : nullptr;
  if (cam) {
    float upp = cam->worldUnitsPerPixel();
    Vector3 cp = cam->transform()->position();
    // Converts reference units to world units: with scale 2 and 0.005 world units per pixel, one
    // reference unit spans 0.01.
    rt->SetLocalScale({scale * upp, scale * upp, scale * upp});
    rt->SetRotation(Quaternion::identity());
    // The plane distance is read here only, so SetPlaneDistance shows its effect at the next fit.
    rt->SetPosition({cp.x, cp.y, cp.z + planeDistance_});
  } else {
    rt->SetLocalScale({scale, scale, 1.0f});
    rt->SetRotation(Quaternion::identity());
    // The pivot is the centre, so half the screen size puts the lower-left corner at the origin.
    rt->SetPosition({w * 0.5f, h * 0.5f, 0.0f});
  }
  rt->SyncLayout();
  rt->SyncChildren();
}

void Canvas::ActiveRootCanvases(std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : Registry())
    if (c->enabled() && !c->IsDestroying() && Reachable(c) && c->sortsAsRoot()) out.push_back(c);
  if (out.size() < 2) return;
  // Each path is built once up front, so the sort's comparisons need not climb the hierarchy
  // again.
  std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
  keyed.reserve(out.size());
  for (Canvas* c : out) keyed.emplace_back(HierarchyPath(c), c);
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return WalkOrder(a.first, b.first); });
  for (size_t i = 0; i < out.size(); ++i) out[i] = keyed[i].second;
}

void Canvas::ForceUpdateCanvases() {
  // Runs every frame: the list is kept between calls (a nested call gets its own).
  static std::vector<Canvas*> scratch;
  static bool busy = false;
  std::vector<Canvas*> nested;
  // ActiveRootCanvases clears the list it is given, so a nested call reusing scratch would break
  // the outer call's loop. Only the outer call resets busy.
  const bool outer = !busy;
  std::vector<Canvas*>& list = outer ? scratch : nested;
  busy = true;
  FitRootCanvases(list);
  if (outer) busy = false;
}

std::vector<Canvas*> Canvas::CanvasesInDrawOrder() {
  std::vector<Canvas*> all;
  ActiveRootCanvases(all);
  SortForDrawing(all);
  return all;
}

}  // namespace engine
