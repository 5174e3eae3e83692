#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Nothing };

// An orthographic camera looking along +z: its object's x and y are the centre of the view,
// orthographicSize is half the view's height in world units, and the width follows the screen's
// aspect. Cameras draw in ascending depth; each clears (SolidColor) and then draws the world
// renderers whose game object layer is in its cullingMask.
class Camera : public Behaviour {
 public:
  // The first enabled camera tagged "MainCamera", else the first enabled camera, else null.
  static Camera* main();
  // Enabled cameras in ascending depth (ties in the order they were enabled).
  static std::vector<Camera*> allCameras();

  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float s) { orthographicSize_ = s; }
  bool orthographic() const { return true; }
  float depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color c) { backgroundColor_ = c; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
  int cullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }

  // The screen this camera draws to, in pixels.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // World units per screen pixel.
  float worldUnitsPerPixel() const;

  // What the mapping of world points to the screen reads from a camera and the screen, taken
  // once for many points. The default one (no camera) keeps a point's x and y as its screen
  // position.
  struct Projection {
    bool hasCamera = false;
    Vector3 position;
    float unitsPerPixel = 0.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;

    // The camera's WorldToScreenPoint (with a camera only).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The screen point's x and y through the camera, or the world point's own without one.
    Vector2 ToScreen(Vector3 world) const;
  };
  // The projection of `camera` as it stands now; null: the identity.
  static Projection ProjectionOf(const Camera* camera);
  // Screen x and y of a world point through `camera`, or the point's own x and y without one.
  static Vector2 ToScreen(const Camera* camera, Vector3 world) {
    return ProjectionOf(camera).ToScreen(world);
  }

  // Screen points are pixels with the origin bottom-left; z carries the distance along the
  // view axis (world z minus camera z) both ways.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // Viewport points run 0..1 across the view.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float orthographicSize_ = 5.0f;
  float depth_ = 0.0f;
  Color backgroundColor_ = Color::FromHex(0x314D79);
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  int cullingMask_ = -1;
  uint64_t enableSerial_ = 0;
};

}  // namespace engine
