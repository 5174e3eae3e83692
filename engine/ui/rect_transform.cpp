/*
 * Places interface rectangles within their parents and converts screen points into their space.
 * Sizes are computed on demand and cached, while positions are written to the inherited local
 * position by a sync that runs from the topmost rectangle down. Changes set dirty flags on the
 * rectangle and on the way up to the root, so a later walk visits only the branches that need
 * work. The setters sync first, then change their value, then bring the rectangles below up to
 * date.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_context.h"

namespace engine {

RectTransform* RectTransform::parentRectTransform() const {
  return Of(parent());
}

Rect RectTransform::parentRect() const {
  const RectTransform* p = parentRectTransform();
  return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
  if (!rectValid_) {
    Rect pr = parentRect();
    // A parent 400 wide with anchors 0.25 and 0.75 and a sizeDelta of 20 gives 400 * 0.5 + 20 =
    // 220; with pivot 0.5 the rectangle starts at -110. Asking for the parent's rectangle
    // validates the parents as well, which RectChanged relies on.
    Vector2 size{pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                 pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    rectValid_ = true;
  }
  return rect_;
}

Vector2 RectTransform::anchorReference(const Rect& pr) const {
  // In a parent from -200 to 200, anchors 0.25 and 0.75 span -100 to 100; pivot 0.5 picks 0 and
  // pivot 0 picks -100.
  float x0 = pr.x + pr.width * anchorMin_.x, x1 = pr.x + pr.width * anchorMax_.x;
  float y0 = pr.y + pr.height * anchorMin_.y, y1 = pr.y + pr.height * anchorMax_.y;
  return {x0 + (x1 - x0) * pivot_.x, y0 + (y1 - y0) * pivot_.y};
}

void RectTransform::MarkLayoutDirty() const {
  layoutDirty_ = true;
  // The climb can stop at a rectangle that is already flagged, since those above it are flagged
  // too.
  for (RectTransform* p = parentRectTransform(); p && !p->dirtyBelow_; p = p->parentRectTransform())
    p->dirtyBelow_ = true;
}

void RectTransform::RectChanged() const {
  // A stale rectangle's children were told when it went stale, and none has synced since:
  // that would have computed it again.
  if (!rectValid_) return;
  rectValid_ = false;
  // This recurses through AnchoringChanged. It ends at a plain transform, because a rectangle
  // under one sees a zero-size parent whatever happens above.
  for (Transform* c : children())
    if (auto* rt = Of(c)) rt->AnchoringChanged();
}

void RectTransform::AnchoringChanged() const {
  MarkLayoutDirty();
  RectChanged();
}

// A move changes no size, so the cached rectangles here and below stay valid.
void RectTransform::OnLocalPositionChanged() { MarkLayoutDirty(); }
void RectTransform::OnParentChanged() { AnchoringChanged(); }

void RectTransform::SyncLayout() const {
  if (RectTransform* p = parentRectTransform()) p->SyncLayout();
  SyncSelf();
}

void RectTransform::SyncSelf() const {
  // A settled rectangle whose inputs are untouched would come out the same.
  if (!layoutDirty_) return;
  Vector2 ref = anchorReference(parentRect());
  Vector3 lp = localPosition();
  bool settled = false;
  // An unchanged local position means the anchored position rules: with anchored 20, a reference
  // going from 100 to 150 moves the element from 120 to 170. A changed one was set from outside
  // and rules instead: local 130 at reference 100 makes the anchored position 30, and the flag
  // stays up for one more sync.
  if (lp == lastLocal_) {
    Vector3 want{ref.x + anchored_.x, ref.y + anchored_.y, lp.z};
    if (!(want == lp)) const_cast<RectTransform*>(this)->SetLocalPosition(want);
    settled = true;
  } else {
    // The anchored position follows the plain transform; the next sync puts the position
    // back on it, which may differ in the last bit.
    anchored_ = {lp.x - ref.x, lp.y - ref.y};
  }
  lastLocal_ = localPosition();
  // Cleared last, because moving the transform above can raise the flag again through
  // OnLocalPositionChanged.
  if (settled) layoutDirty_ = false;
}

bool RectTransform::HasRectChild() const {
  for (Transform* c : children())
    if (Of(c)) return true;
  return false;
}

void RectTransform::SyncChildren() const {
  // A full walk syncs each rectangle below, and each of those syncs first brings every
  // rectangle above it up to date: this one and its parents get one sync per rectangle below,
  // of which only the first two can change anything.
  int below = 0;
  const RectTransform* only = nullptr;
  for (Transform* c : children())
    if (auto* rt = Of(c)) {
      only = rt;
      if (++below == 2) break;
    }
  if (below == 0) return;
  // An only child with rectangles of its own counts as two, since their syncs would reach this one
  // again.
  if (below == 1 && only->HasRectChild()) below = 2;
  SyncLayout();
  // The first sync may only take over a plain move; the second settles it.
  if (below == 2) SyncLayout();
  SyncDirtyBelow();
}

void RectTransform::SyncDirtyBelow() const {
  if (!dirtyBelow_) return;
  bool stillDirty = false;
  for (Transform* c : children()) {
    auto* rt = Of(c);
    if (!rt) continue;
    if (rt->layoutDirty_) {
      rt->SyncSelf();
      // Its own children's syncs sync it again.
      if (rt->layoutDirty_ && rt->HasRectChild()) rt->SyncSelf();
    }
    rt->SyncDirtyBelow();
    // A leaf that was just moved from outside is still dirty after its single sync, so the flag
    // stays and the next walk comes back to it.
    stillDirty = stillDirty || rt->layoutDirty_ || rt->dirtyBelow_;
  }
  dirtyBelow_ = stillDirty;
}

void RectTransform::ApplyAnchored() {
  Vector2 ref = anchorReference(parentRect());
  Vector3 lp = localPosition();
  SetLocalPosition({ref.x + anchored_.x, ref.y + anchored_.y, lp.z});
  // Recording the result keeps the next sync from mistaking it for an outside move.
  lastLocal_ = localPosition();
}

void RectTransform::Reanchor(Vector2 min, Vector2 max, Vector2 pivot) {
  // Takes a pending plain move into the anchored position under the old anchors; ApplyAnchored
  // would otherwise overwrite it.
  SyncLayout();
  anchorMin_ = min;
  anchorMax_ = max;
  pivot_ = pivot;
  AnchoringChanged();
  // The anchored position is kept, so a new pivot shifts the rectangle: at width 100 and point
  // anchors, pivot 0.5 to 0 turns -50..50 about the same point into 0..100.
  ApplyAnchored();
  SyncChildren();
}

void RectTransform::SetAnchorMin(Vector2 v) {
  if (v == anchorMin_) return;
  Reanchor(v, anchorMax_, pivot_);
}

void RectTransform::SetAnchorMax(Vector2 v) {
  if (v == anchorMax_) return;
  Reanchor(anchorMin_, v, pivot_);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  Reanchor(min, max, pivot_);
}

void RectTransform::SetPivot(Vector2 v) {
  if (v == pivot_) return;
  Reanchor(anchorMin_, anchorMax_, v);
}

void RectTransform::SetSizeDelta(Vector2 v) {
  if (v == sizeDelta_) return;
  SyncLayout();
  sizeDelta_ = v;
  // The anchor reference does not depend on the own size, so this element's position need not be
  // flagged, only the rectangles below.
  RectChanged();
  SyncChildren();
}

Vector2 RectTransform::anchoredPosition() const {
  SyncLayout();
  return anchored_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  SyncLayout();
  anchored_ = v;
  ApplyAnchored();
}

Vector3 RectTransform::anchoredPosition3D() const {
  SyncLayout();
  return {anchored_.x, anchored_.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
  SyncLayout();
  anchored_ = {v.x, v.y};
  Vector3 lp = localPosition();
  // Only z is set here; ApplyAnchored then replaces x and y and keeps this z.
  SetLocalPosition({lp.x, lp.y, v.z});
  ApplyAnchored();
}

Vector2 RectTransform::offsetMin() const {
  Vector2 a = anchoredPosition();
  // With anchored position 10, sizeDelta 100 and pivot 0.5 this gives -40, and offsetMax gives 60.
  return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
  Vector2 a = anchoredPosition();
  return {a.x + sizeDelta_.x * (1.0f - pivot_.x), a.y + sizeDelta_.y * (1.0f - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 d = v - offsetMin();
  Vector2 a = anchoredPosition();
  SetSizeDelta(sizeDelta_ - d);
  // The opposite corner stays put. Going from -40 to -20 in that example, d is 20, the size drops
  // to 80 and the position becomes 20, which leaves offsetMax at 60.
  SetAnchoredPosition({a.x + d.x * (1.0f - pivot_.x), a.y + d.y * (1.0f - pivot_.y)});
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 d = v - offsetMax();
  Vector2 a = anchoredPosition();
  SetSizeDelta(sizeDelta_ + d);
  // The mirror case: raising offsetMax from 60 to 80 makes the size 120 and the position 20, and
  // offsetMin stays -40.
  SetAnchoredPosition({a.x + d.x * pivot_.x, a.y + d.y * pivot_.y});
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
  Rect r = rect();
  corners[0] = {r.xMin(), r.yMin(), 0};
  corners[1] = {r.xMin(), r.yMax(), 0};
  corners[2] = {r.xMax(), r.yMax(), 0};
  corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  // TransformPoint uses the local position, which must be current first.
  SyncLayout();
  GetLocalCorners(corners);
  for (int i = 0; i < 4; ++i) corners[i] = TransformPoint(corners[i]);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int a = static_cast<int>(axis);
  Rect pr = parentRect();
  // Solves the size formula of rect() for sizeDelta: for a size of 250 with half of a 400 wide
  // parent spanned, it is 50.
  Vector2 sd = sizeDelta_;
  if (a == 0)
    sd.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
  else
    sd.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  bool vertical = edge == Edge::Top || edge == Edge::Bottom;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float anchor = end ? 1.0f : 0.0f;
  Vector2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_;
  Vector2 ap = anchoredPosition();
  if (vertical) {
    amin.y = amax.y = anchor;
    sd.y = size;
    // The pivot's distance from the edge, negative when measured from the top or right. For inset
    // 10, size 100 and pivot 0.5 it is 60 from the bottom and -60 from the top.
    ap.y = end ? -inset - size * (1.0f - pivot_.y) : inset + size * pivot_.y;
  } else {
    amin.x = amax.x = anchor;
    sd.x = size;
    ap.x = end ? -inset - size * (1.0f - pivot_.x) : inset + size * pivot_.x;
  }
  SetAnchors(amin, amax);
  SetSizeDelta(sd);
  SetAnchoredPosition(ap);
}

// --- RectTransformUtility

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
  return Camera::ToScreen(camera, world);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect,
                                                              Vector2 screen, const Camera* camera,
                                                              Vector3& world) {
  if (!rect) return false;
  rect->SyncLayout();
  Vector3 origin = rect->TransformPoint({0, 0, 0});
  // Without a camera, screen coordinates are world coordinates; either way the depth is that of
  // the rectangle's origin.
  if (!camera) {
    world = {screen.x, screen.y, origin.z};
    return true;
  }
  Vector3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  world = {w.x, w.y, origin.z};
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              Vector2 screen, const Camera* camera,
                                                              Vector2& local) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
  // The element's plane may be turned about x or y; project the view ray onto it by solving
  // in the rectangle's own frame (the view looks along z).
  const LocalFrame f(*rect);
  // Cramer's rule for the two local coordinates. With axes (2, 0) and (0, 2) and an offset of (60,
  // 20), det is 4 and the result is (30, 10). A zero det, as for a rectangle seen edge-on or
  // scaled flat, has no single answer and returns false with local untouched.
  float det = f.ax.x * f.ay.y - f.ax.y * f.ay.x;
  if (det == 0.0f) return false;
  float dx = world.x - f.o.x, dy = world.y - f.o.y;
  local = {(dx * f.ay.y - dy * f.ay.x) / det, (f.ax.x * dy - f.ax.y * dx) / det};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen,
                                                        const Camera* camera) {
  Vector2 local;
  // A null rectangle already fails here, so the dereference below is not reached with one.
  if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
  return rect->rect().Contains(local);
}

}  // namespace engine
