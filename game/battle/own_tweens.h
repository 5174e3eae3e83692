#pragma once

#include <array>
#include <cstddef>

#include "engine/tweening/tweens.h"

// The tweens an object starts on its own components, kept in the order they were made (each
// slot is filled after the slots before it). When no other code tweens the object, ending the
// kept ones that still run, in that order, frees what Tweens::Kill(object) would free and in
// the same order, without that kill's walk over every running tween.
template <size_t N>
class OwnTweens {
 public:
  engine::Tween& operator[](size_t i) { return tweens_[i]; }
  bool AnyRunning() const {
    for (const engine::Tween& t : tweens_)
      if (t.IsActive()) return true;
    return false;
  }
  // Ends every kept tween that still runs (an ended handle does nothing).
  void EndAll() {
    for (engine::Tween& t : tweens_) t.Kill();
  }

 private:
  std::array<engine::Tween, N> tweens_{};
};
