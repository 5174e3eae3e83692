/*
 * Keeps a shared list of enabled cameras and maps points between world, screen and viewport space
 * for an orthographic view. OnEnable and OnDisable maintain the list, and main and allCameras
 * prune empty references before reading it. Mapping to the screen goes through a Projection, a
 * snapshot of camera and screen, while ScreenToWorldPoint reads both directly.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"

namespace engine {
namespace {
struct Registry {
  std::vector<Ref<Camera>> cameras;
  uint64_t serial = 0;
};
Registry& R() {
  static Registry r;
  return r;
}
void Prune() {
  auto& v = R().cameras;
  v.erase(std::remove_if(v.begin(), v.end(), [](const Ref<Camera>& c) { return !c; }), v.end());
}
}  // namespace

void Camera::OnEnable() {
  Graphics::EnsureInstalled();
  Prune();
  // A camera enabled again gets a higher serial, so it moves behind others of equal depth.
  enableSerial_ = ++R().serial;
  R().cameras.emplace_back(this);
}

void Camera::OnDisable() {
  auto& v = R().cameras;
  // Empty references go in the same pass, so the list needs no separate Prune here.
  v.erase(std::remove_if(v.begin(), v.end(),
                         [this](const Ref<Camera>& c) { return !c || c.get() == this; }),
          v.end());
}

std::vector<Camera*> Camera::allCameras() {
  Prune();
  std::vector<Camera*> out;
  for (auto& c : R().cameras)
    if (c->isActiveAndEnabled()) out.push_back(c.get());
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    if (a->depth_ != b->depth_) return a->depth_ < b->depth_;
    return a->enableSerial_ < b->enableSerial_;
  });
  return out;
}

Camera* Camera::main() {
  Prune();
  Camera* fallback = nullptr;
  // The list is in enabling order, so depth plays no part in the choice.
  for (auto& c : R().cameras) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->CompareTag("MainCamera")) return c.get();
    if (!fallback) fallback = c.get();
  }
  return fallback;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::aspect() const {
  int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

float Camera::worldUnitsPerPixel() const {
  int h = pixelHeight();
  // The view is 2 * orthographicSize_ units high: size 5 on 1000 pixels gives 0.01 units per
  // pixel. A screen without height gives 0, which the mappings must cope with.
  return h > 0 ? 2.0f * orthographicSize_ / static_cast<float>(h) : 0.0f;
}

Camera::Projection Camera::ProjectionOf(const Camera* camera) {
  Projection p;
  if (!camera) return p;
  p.hasCamera = true;
  p.position = camera->transform()->position();
  p.unitsPerPixel = camera->worldUnitsPerPixel();
  p.halfWidth = camera->pixelWidth() * 0.5f;
  p.halfHeight = camera->pixelHeight() * 0.5f;
  return p;
}

Vector3 Camera::Projection::WorldToScreenPoint(Vector3 world) const {
  const Vector3& c = position;
  // Guards the division below; a zero orthographic size or screen height ends up here.
  if (unitsPerPixel <= 0.0f) return {0, 0, world.z - c.z};
  // With 0.01 units per pixel and a 2000 pixel wide screen, a point 1 unit right of the camera
  // lands at x = 1 / 0.01 + 1000 = 1100.
  return {(world.x - c.x) / unitsPerPixel + halfWidth, (world.y - c.y) / unitsPerPixel + halfHeight,
          world.z - c.z};
}

Vector2 Camera::Projection::ToScreen(Vector3 world) const {
  if (!hasCamera) return {world.x, world.y};
  Vector3 s = WorldToScreenPoint(world);
  return {s.x, s.y};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ProjectionOf(this).WorldToScreenPoint(world);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Vector3 c = transform()->position();
  float upp = worldUnitsPerPixel();
  // Inverse of WorldToScreenPoint while units per pixel is positive; at 0 every screen point falls
  // on the camera's own x and y.
  return {c.x + (screen.x - pixelWidth() * 0.5f) * upp, c.y + (screen.y - pixelHeight() * 0.5f) * upp,
          c.z + screen.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 s = WorldToScreenPoint(world);
  // At least 1, so a screen of no size doesn't cause a division by zero.
  float w = static_cast<float>(std::max(1, pixelWidth()));
  float h = static_cast<float>(std::max(1, pixelHeight()));
  return {s.x / w, s.y / h, s.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  return ScreenToWorldPoint({v.x * pixelWidth(), v.y * pixelHeight(), v.z});
}

}  // namespace engine
