#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {

class Canvas;
class RectTransform;
class UIDrawContext;

// Base of the interface's drawable elements (Image, Text, UIMesh). The drawn colour is
// color × the control tint (set by a Selectable's colour transition) with alpha further
// multiplied by the renderer alpha (SetAlpha) and the opacity groups above. A graphic with
// raycastTarget takes pointer hits inside its rectangle.
class Graphic : public Behaviour {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // The renderer's own opacity, apart from color.a (what opacity tweens on a graphic without an
  // opacity group animate).
  float alpha() const { return rendererAlpha_; }
  void SetAlpha(float a) { rendererAlpha_ = a; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }

  // The tint of the owning control's state (normal, highlighted, pressed, disabled).
  Color tint() const { return tint_; }
  // Starts fading the tint towards `target` over `duration` seconds (0: at once), on unscaled
  // time when ignoreTimeScale.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale);
  // Fades the renderer alpha towards `target`.
  void CrossFadeAlpha(float target, float duration, bool ignoreTimeScale);

  // The element's rectangle (null until the game object has a RectTransform).
  RectTransform* rectTransform() const;
  // The nearest canvas above (or on) this object.
  Canvas* canvas() const;

  // The colour to draw with: color × tint, alpha × renderer alpha × group alpha.
  Color DrawColor(float groupAlpha) const;

  // Whether a screen point hits this graphic, given that it is inside the rectangle.
  virtual bool Raycast(Vector2 screenPoint) const { return (void)screenPoint, true; }
  // Draws the graphic (the canvas pass calls this).
  virtual void Draw(UIDrawContext& ctx) = 0;

 protected:
  Graphic() { SetUpdateIdle(true); }
  void Update() override;

 private:
  Color color_ = Color::white();
  Color tint_ = Color::white();
  float rendererAlpha_ = 1.0f;
  bool raycastTarget_ = true;

  struct Fade {
    bool active = false;
    bool unscaled = true;
    float duration = 0.0f;
    float elapsed = 0.0f;
    Color fromColor, toColor;
    float fromAlpha = 1.0f, toAlpha = 1.0f;
  };
  Fade tintFade_;
  Fade alphaFade_;
};

}  // namespace engine
