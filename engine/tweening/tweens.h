#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/vector.h"
#include "engine/tweening/ease.h"

namespace engine {

class Camera;
class CanvasGroup;
class Image;
class Object;
class RectTransform;
class Text;
class Transform;

// A handle to one running tween of the platform library. Settings are chained right after the
// tween is made:
//   Tweens::FadeTo(group, 1.0f, 0.3f).SetIgnoreTimeScale().OnComplete([this] { Shown(); });
// Once the tween has ended (completed, killed, or its target destroyed) every call on the
// handle does nothing, so handles may be kept without care.
class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  // Runs on unscaled time, ignoring the game speed and pauses by a zero time scale.
  Tween& SetIgnoreTimeScale(bool ignore = true);
  // Called once, after the end value was applied, when the tween completes (also through
  // Complete or a Kill that completes). Not called when the tween is killed or its target is
  // destroyed.
  Tween& OnComplete(std::function<void()> callback);

  bool IsActive() const;
  // Stops the tween where it is; with complete, jumps to the end value and completes it.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

  bool operator==(const Tween&) const = default;

 private:
  friend class Tweens;
  Tween(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0: no tween
};

// The platform's tween library: opacity, scale, movement, anchored movement and camera size,
// eased, on scaled or unscaled time, with completion callbacks and kill by target.
//
// Tweens advance once per frame in the PostUpdate phase (after Update and the per-frame
// coroutines), by the frame's scaled time, or its unscaled time with SetIgnoreTimeScale. A
// tween starts from the value its target has when the tween is made and does not advance in
// the frame it was made in, so its duration counts from the moment it was made. A duration of
// 0 or less completes at the next advance. The end value is applied exactly on completion.
//
// Targets are held by Ref: a tween whose target is destroyed ends quietly, without its
// callback. Tween records are pooled; running tweens allocate nothing per frame.
class Tweens {
 public:
  // Transform: local scale, world position, local x.
  static Tween ScaleTo(Transform* target, Vector3 scale, float duration);
  static Tween ScaleTo(Transform* target, float uniformScale, float duration);
  static Tween ScaleXTo(Transform* target, float x, float duration);
  static Tween ScaleYTo(Transform* target, float y, float duration);
  static Tween MoveTo(Transform* target, Vector3 position, float duration);
  static Tween MoveYTo(Transform* target, float y, float duration);
  static Tween LocalMoveXTo(Transform* target, float x, float duration);

  // Interface layer: anchored position of a rectangle, opacity of an opacity group, an image
  // or a text.
  static Tween AnchoredMoveTo(RectTransform* target, Vector2 position, float duration);
  static Tween AnchoredMoveXTo(RectTransform* target, float x, float duration);
  static Tween AnchoredMoveYTo(RectTransform* target, float y, float duration);
  static Tween FadeTo(CanvasGroup* target, float alpha, float duration);
  static Tween FadeTo(Image* target, float alpha, float duration);
  static Tween FadeTo(Text* target, float alpha, float duration);

  // Camera: orthographic size.
  static Tween OrthographicSizeTo(Camera* target, float size, float duration);

  // Ends every tween of target; a game object also stands for all of its components (so
  // killing a game object's tweens stops those on its transform, images and texts). With
  // complete, each jumps to its end value and completes, in the order the tweens were made.
  // Answers how many tweens ended.
  static int Kill(const Object* target, bool complete = false);
  static int KillAll(bool complete = false);

  // Running tweens, of one target (as Kill counts them) or of all.
  static int ActiveCount(const Object* target);
  static int ActiveCount();
  // Tween records the pool holds, running or free.
  static int PoolSize();
  // Makes room for that many tweens at once without allocating later.
  static void Reserve(int count);

 private:
  friend class Tween;
  using Read = Vector3 (*)(const Object* target);
  using Apply = void (*)(Object* target, const Vector3& value);
  static Tween Start(Object* target, Vector3 to, float duration, Read read, Apply apply);
  // Start with the read and apply functions of a property adapter (tween_property.h).
  template <class Property>
  static Tween Start(Object* target, Vector3 to, float duration) {
    return Start(target, to, duration, &Property::Read, &Property::Apply);
  }
  static void Update();
};

}  // namespace engine
