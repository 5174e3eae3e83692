// The camera's tweens.
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/tweening/tween_property.h"
#include "engine/tweening/tweens.h"

namespace engine {

// A tween carries its end value as a Vector3, so the single size goes in x while y and z stay
// zero.
Tween Tweens::OrthographicSizeTo(Camera* target, float size, float duration) {
  using Size =
      tween_property::Scalar<Camera, &Camera::orthographicSize, &Camera::SetOrthographicSize>;
  return Start<Size>(target, Vector3(size, 0.0f, 0.0f), duration);
}

}  // namespace engine
