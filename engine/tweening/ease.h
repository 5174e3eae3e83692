#pragma once

#include <cstdint>

namespace engine {

// The standard ease curves of the platform's tweens. Each maps progress t in 0..1 to an eased
// progress that is 0 at t = 0 and 1 at t = 1; the back and elastic curves overshoot in between.
enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,   // pulls back below 0 first (overshoot 1.70158)
  OutBack,  // overshoots 1, then settles
  InOutBack,
  InElastic,
  OutElastic,  // springs past 1 and rings down (period 0.3 of the tween)
  OutBounce,
};

// The ease a tween has when none is set: a gentle deceleration.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress at t; t is clamped to 0..1.
float ApplyEase(Ease ease, float t);

}  // namespace engine
