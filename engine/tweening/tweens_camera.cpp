// The camera's tweens.
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/tweening/tweens.h"

namespace engine {

Tween Tweens::OrthographicSizeTo(Camera* target, float size, float duration) {
  return Start(
      target, Vector3(size, 0.0f, 0.0f), duration,
      [](const Object* o) {
        return Vector3(static_cast<const Camera*>(o)->orthographicSize(), 0.0f, 0.0f);
      },
      [](Object* o, const Vector3& v) { static_cast<Camera*>(o)->SetOrthographicSize(v.x); });
}

}  // namespace engine
