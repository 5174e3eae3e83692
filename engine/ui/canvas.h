#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode {
  // Drawn over everything; its world space is the screen (1 unit = 1 screen pixel).
  ScreenSpaceOverlay,
  // Placed in front of worldCamera so that it fills the camera's view: its elements live in
  // the camera's world space, so world objects and interface elements share positions.
  ScreenSpaceCamera,
  // Placed by its own transform in the world, seen through worldCamera (or the main camera).
  WorldSpace,
};

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The root of an interface tree. A root canvas sizes its RectTransform to the screen in
// reference units: with ScaleWithScreenSize (the default) a 1920 × 1080 reference layout is
// scaled to the screen, blending the width and height ratios by matchWidthOrHeight (0 width,
// 1 height) on a log scale. Canvases draw after the world: camera canvases ordered by their
// camera's depth, then overlay canvases; within each, by sortingOrder, then hierarchy order.
// A nested canvas with overrideSorting is ordered as a root; without it, it draws with its
// parent.
class Canvas : public Behaviour {
 public:
  Canvas();
  ~Canvas() override;

  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode m);
  Camera* worldCamera() const { return worldCamera_.get(); }
  void SetWorldCamera(Camera* c);
  // Distance in front of the camera, in world units (camera canvases).
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d) { planeDistance_ = d; }

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int o) { sortingOrder_ = o; }
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool v) { overrideSorting_ = v; }

  CanvasScaleMode scaleMode() const { return scaleMode_; }
  void SetScaleMode(CanvasScaleMode m);
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 r);
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m);
  // Screen pixels per reference unit (the root canvas's).
  float scaleFactor() const;

  bool isRootCanvas() const;
  // The outermost canvas above (or this one).
  Canvas* rootCanvas() const;
  // Whether this canvas draws and sorts as its own root.
  bool sortsAsRoot() const { return isRootCanvas() || overrideSorting_; }
  // The camera that turns screen points into this canvas's space: null for overlay canvases
  // (and for camera canvases without a camera, which then behave as overlays).
  Camera* eventCamera() const;
  // The event camera of the nearest canvas above (or on) a component; null without one.
  static Camera* EventCameraOf(const Component& c);

  // Screen pixels (origin bottom-left) of a point in the canvas's world space.
  Vector2 WorldToScreen(Vector3 world) const;

  // Fits this root canvas's rectangle to the screen and its camera now.
  void UpdateRootRect();
  // Fits every root canvas (the event system and the renderer call this each frame).
  static void ForceUpdateCanvases();
  // Active, enabled canvases that sort as roots, in draw order (bottom first).
  static std::vector<Canvas*> CanvasesInDrawOrder();
  // The same canvases in hierarchy order (scenes in load order, then depth first), into `out`.
  static void ActiveRootCanvases(std::vector<Canvas*>& out);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100.0f;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution_{1920.0f, 1080.0f};
  float match_ = 0.5f;
};

}  // namespace engine
