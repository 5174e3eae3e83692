/*
 * Computes the colour a graphic is drawn with and runs timed fades of its tint and renderer alpha.
 * A fade records its start and end values and wakes Update, which advances both fades each frame
 * and goes idle again once neither is active.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return ComponentCast<RectTransform>(transform()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

Color Graphic::DrawColor(float groupAlpha) const {
  Color c = color_ * tint_;
  c.a *= rendererAlpha_ * groupAlpha;
  return c;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale) {
  if (duration <= 0.0f) {
    tint_ = target;
    tintFade_.active = false;
    return;
  }
  // Starting from the current tint lets a new fade take over a running one without a jump.
  tintFade_ = {true, ignoreTimeScale, duration, 0.0f, tint_, target, 1.0f, 1.0f};
  SetUpdateIdle(false);
}

void Graphic::CrossFadeAlpha(float target, float duration, bool ignoreTimeScale) {
  if (duration <= 0.0f) {
    rendererAlpha_ = target;
    alphaFade_.active = false;
    return;
  }
  alphaFade_ = {true, ignoreTimeScale, duration, 0.0f, {}, {}, rendererAlpha_, target};
  SetUpdateIdle(false);
}

void Graphic::Update() {
  auto step = [](Fade& f) {
    f.elapsed += f.unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    float t = f.duration > 0.0f ? f.elapsed / f.duration : 1.0f;
    // The cap stops a long frame from overshooting: with duration 0.2 and elapsed 0.23, t is 1.15
    // and becomes 1.
    if (t >= 1.0f) {
      f.active = false;
      t = 1.0f;
    }
    return t;
  };
  if (tintFade_.active) tint_ = Color::Lerp(tintFade_.fromColor, tintFade_.toColor, step(tintFade_));
  if (alphaFade_.active) {
    float t = step(alphaFade_);
    rendererAlpha_ = alphaFade_.fromAlpha + (alphaFade_.toAlpha - alphaFade_.fromAlpha) * t;
  }
  // Most graphics never fade: the frame walk passes them by until the next fade begins.
  if (!tintFade_.active && !alphaFade_.active) SetUpdateIdle(true);
}

}  // namespace engine
