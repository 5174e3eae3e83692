// The interface layer's tweens: anchored position and opacity.
#include "engine/core/object.h"
#include "engine/tweening/tween_property.h"
#include "engine/tweening/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {
using tween_property::OneAxis;
using tween_property::Scalar;
using tween_property::Whole;
using Anchored = Whole<RectTransform, Vector2, &RectTransform::anchoredPosition,
                       &RectTransform::SetAnchoredPosition>;
// Axis picks the component to move: AnchoredMoveXTo passes 0 and AnchoredMoveYTo passes 1.
template <int Axis>
using AnchoredAxis = OneAxis<RectTransform, Vector2, &RectTransform::anchoredPosition,
                             &RectTransform::SetAnchoredPosition, Axis>;
using GroupAlpha = Scalar<CanvasGroup, &CanvasGroup::alpha, &CanvasGroup::SetAlpha>;

// Images and texts fade by their colour's alpha.
struct GraphicAlpha {
  static Vector3 Read(const Object* o) {
    // The cast is unchecked, so this adapter may only be started on a Graphic; the Image and Text
    // overloads of FadeTo are its users here.
    return {static_cast<const Graphic*>(o)->color().a, 0.0f, 0.0f};
  }
  static void Apply(Object* o, const Vector3& v) {
    auto* g = static_cast<Graphic*>(o);
    // Starts from the colour the graphic has now and replaces only its alpha, so a tint changed
    // while the fade runs is kept.
    g->SetColor(g->color().WithAlpha(v.x));
  }
};
}  // namespace

Tween Tweens::AnchoredMoveTo(RectTransform* target, Vector2 position, float duration) {
  return Start<Anchored>(target, Vector3(position), duration);
}

Tween Tweens::AnchoredMoveXTo(RectTransform* target, float x, float duration) {
  return Start<AnchoredAxis<0>>(target, Vector3(x, 0.0f, 0.0f), duration);
}

Tween Tweens::AnchoredMoveYTo(RectTransform* target, float y, float duration) {
  // The target y travels in the vector's x, like every one-value tween here; the template argument
  // 1, not the place in the vector, selects the vertical axis.
  return Start<AnchoredAxis<1>>(target, Vector3(y, 0.0f, 0.0f), duration);
}

Tween Tweens::FadeTo(CanvasGroup* target, float alpha, float duration) {
  return Start<GroupAlpha>(target, Vector3(alpha, 0.0f, 0.0f), duration);
}

Tween Tweens::FadeTo(Image* target, float alpha, float duration) {
  return Start<GraphicAlpha>(target, Vector3(alpha, 0.0f, 0.0f), duration);
}

Tween Tweens::FadeTo(Text* target, float alpha, float duration) {
  // Shares GraphicAlpha with the Image overload, whose Read and Apply use x alone.
  return Start<GraphicAlpha>(target, Vector3(alpha, 0.0f, 0.0f), duration);
}

}  // namespace engine
