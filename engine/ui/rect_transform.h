#pragma once

#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/render/rect.h"

namespace engine {

class Camera;

// The rectangle of an interface element, placed inside its parent's rectangle.
//
// The anchors (anchorMin, anchorMax, 0..1 of the parent's rectangle) mark a reference area in
// the parent; the element's size is that area's size plus sizeDelta. The pivot (0..1 of the
// element's own rectangle) is the point the element turns and scales about, and
// anchoredPosition is the pivot's offset from the anchor reference point (the anchor area
// interpolated at the pivot). A parent that is not a RectTransform counts as a zero-size
// rectangle at its origin.
//
// The position lives in the inherited localPosition, so code that moves the plain transform
// moves the rectangle too. The anchored position is remembered as well: when a parent's
// rectangle changes, or the element is moved under another parent without keeping its world
// position, it keeps its anchored position; when the plain transform was moved (including a
// re-parenting that keeps the world position), the anchored position follows the transform.
class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  // Its transformKind().
  static constexpr int kKind = 1;

  RectTransform() { SetTransformKind(kKind); }
  // The transform as a rectangle, or null: a cast by kind.
  static RectTransform* Of(Transform* t) {
    return t && t->transformKind() == kKind ? static_cast<RectTransform*>(t) : nullptr;
  }

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v);
  // Both anchors at once (one relayout).
  void SetAnchors(Vector2 min, Vector2 max);
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 v);
  Vector3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(Vector3 v);

  // The lower-left corner's offset from the lower-left anchor, and the upper-right corner's
  // from the upper-right anchor.
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 v);

  // The rectangle in the element's own space: (−pivot × size, size).
  Rect rect() const;
  Vector2 size() const { return rect().size(); }
  // Corners in the order bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vector3 corners[4]) const;
  void GetWorldCorners(Vector3 corners[4]) const;

  // Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors the element to one parent edge at `inset` from it with the given size.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The parent's rectangle in the parent's space (zero when the parent has none).
  Rect parentRect() const;

  // Brings the position up to date with the parent's rectangle (see above). Every query does
  // this itself; the canvases do it for whole trees each frame, so the plain transform's world
  // position is current for the frame's code. Only rectangles that something touched since
  // their last settled sync do any work: a move through the plain transform, a change of their
  // own anchors or pivot, or a change of a rectangle above them (its size, anchors, pivot or
  // parent).
  void SyncLayout() const;
  // SyncLayout for every rectangle under this one.
  void SyncChildren() const;

 protected:
  void OnLocalPositionChanged() override;
  void OnParentChanged() override;

 private:
  Vector2 anchorReference(const Rect& parent) const;
  RectTransform* parentRectTransform() const;
  void ApplyAnchored();
  // New anchors and pivot: the anchored position stays, the rectangle and its children follow.
  void Reanchor(Vector2 min, Vector2 max, Vector2 pivot);
  // One sync of this rectangle alone (its parents are in sync).
  void SyncSelf() const;
  // Brings the dirty rectangles below this one up to date, in the order and number of syncs
  // that a full walk gives each of them.
  void SyncDirtyBelow() const;
  bool HasRectChild() const;
  // This rectangle's sync may change something: flag it, and flag the way up for SyncChildren.
  void MarkLayoutDirty() const;
  // The own rectangle changed (its size, anchors or pivot, or the parent's rectangle): every
  // rectangle below takes a new anchor reference.
  void RectChanged() const;
  // The own anchor reference and rectangle may have moved (new anchors or pivot, another
  // parent or parent rectangle).
  void AnchoringChanged() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  // The anchored position last applied, and the local position it gave. A local position that
  // differs from lastLocal_ was set through the plain transform.
  mutable Vector2 anchored_;
  mutable Vector3 lastLocal_;
  // Set while a sync may still change the position; cleared by a sync that finds it settled.
  mutable bool layoutDirty_ = true;
  // Set when a rectangle below (through rectangles only) may be dirty.
  mutable bool dirtyBelow_ = false;
  // The rectangle as last computed; when valid, so are the parents'.
  mutable bool rectValid_ = false;
  mutable Rect rect_;
};

// Conversions between screen points and interface rectangles. The camera is the canvas's
// event camera: null for overlay canvases (whose world space is the screen).
class RectTransformUtility {
 public:
  static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                 const Camera* camera, Vector3& world);
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                 const Camera* camera, Vector2& local);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen,
                                           const Camera* camera);
};

}  // namespace engine
