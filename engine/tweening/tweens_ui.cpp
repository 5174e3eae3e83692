// The interface layer's tweens: anchored position and opacity.
#include "engine/core/object.h"
#include "engine/tweening/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {
RectTransform* AsRect(Object* o) { return static_cast<RectTransform*>(o); }
const RectTransform* AsRect(const Object* o) { return static_cast<const RectTransform*>(o); }

// Images and texts fade by their colour's alpha.
Vector3 ReadGraphicAlpha(const Object* o) {
  return {static_cast<const Graphic*>(o)->color().a, 0.0f, 0.0f};
}
void ApplyGraphicAlpha(Object* o, const Vector3& v) {
  auto* g = static_cast<Graphic*>(o);
  g->SetColor(g->color().WithAlpha(v.x));
}
}  // namespace

Tween Tweens::AnchoredMoveTo(RectTransform* target, Vector2 position, float duration) {
  return Start(
      target, Vector3(position), duration,
      [](const Object* o) { return Vector3(AsRect(o)->anchoredPosition()); },
      [](Object* o, const Vector3& v) { AsRect(o)->SetAnchoredPosition(Vector2(v)); });
}

Tween Tweens::AnchoredMoveXTo(RectTransform* target, float x, float duration) {
  return Start(
      target, Vector3(x, 0.0f, 0.0f), duration,
      [](const Object* o) { return Vector3(AsRect(o)->anchoredPosition().x, 0.0f, 0.0f); },
      [](Object* o, const Vector3& v) {
        RectTransform* r = AsRect(o);
        Vector2 p = r->anchoredPosition();
        p.x = v.x;
        r->SetAnchoredPosition(p);
      });
}

Tween Tweens::AnchoredMoveYTo(RectTransform* target, float y, float duration) {
  return Start(
      target, Vector3(y, 0.0f, 0.0f), duration,
      [](const Object* o) { return Vector3(AsRect(o)->anchoredPosition().y, 0.0f, 0.0f); },
      [](Object* o, const Vector3& v) {
        RectTransform* r = AsRect(o);
        Vector2 p = r->anchoredPosition();
        p.y = v.x;
        r->SetAnchoredPosition(p);
      });
}

Tween Tweens::FadeTo(CanvasGroup* target, float alpha, float duration) {
  return Start(
      target, Vector3(alpha, 0.0f, 0.0f), duration,
      [](const Object* o) {
        return Vector3(static_cast<const CanvasGroup*>(o)->alpha(), 0.0f, 0.0f);
      },
      [](Object* o, const Vector3& v) { static_cast<CanvasGroup*>(o)->SetAlpha(v.x); });
}

Tween Tweens::FadeTo(Image* target, float alpha, float duration) {
  return Start(target, Vector3(alpha, 0.0f, 0.0f), duration, &ReadGraphicAlpha,
               &ApplyGraphicAlpha);
}

Tween Tweens::FadeTo(Text* target, float alpha, float duration) {
  return Start(target, Vector3(alpha, 0.0f, 0.0f), duration, &ReadGraphicAlpha,
               &ApplyGraphicAlpha);
}

}  // namespace engine
